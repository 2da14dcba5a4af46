#include "StepStructure/StepStructure.hpp"

#include <cstdio>
#include <memory>
#include <string_view>

namespace StepStructure {

namespace {

constexpr std::size_t ChunkSize = 1 << 16;
// Longer than every section keyword; a longer first word is no keyword anyway.
constexpr std::size_t KeywordCapacity = 24;

bool IsKeywordChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

// A UTF-8 byte order mark may open the file.
std::size_t BomLength(std::string_view start)
{
    return start.starts_with("\xEF\xBB\xBF") ? 3 : 0;
}

bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

bool BeginsValue(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '$' || c == '*' ||
           c == '\'' || c == '"' || c == '.' || c == '#' || c == '(' || c == '+' || c == '-';
}

class Scanner {
public:
    explicit Scanner(std::size_t deepest) : deepest_(deepest) {}

    // False once the verdict is known before the end (too deep).
    bool Feed(const char* data, std::size_t size)
    {
        for (std::size_t i = 0; i < size; ++i) {
            const char c = data[i];
            if (c == '\n') ++line_;
            // The parser ends a text at a NUL byte and reads the rest of it as instances.
            if (c == '\0') {
                nulByte_ = true;
                return false;
            }
            switch (state_) {
                case State::Text:
                    if (!Text(c)) return false;
                    break;
                case State::String:
                    if (c == '\'') state_ = State::StringQuote;
                    break;
                case State::StringQuote:
                    // Two quotes stand for one inside the string.
                    if (c == '\'') {
                        state_ = State::String;
                    } else {
                        state_ = State::Text;
                        if (!Text(c)) return false;
                    }
                    break;
                case State::Binary:
                    if (c == '"') {
                        state_ = State::Text;
                    } else if (!IsHexDigit(c)) {
                        badBinary_ = true;
                        return false;
                    }
                    break;
                case State::Enumeration:
                    if (c == '.' && enumerationLength_ > 0) {
                        state_ = State::Text;
                        afterDigit_ = false;
                    } else if (IsKeywordChar(c) && c != '-') {
                        ++enumerationLength_;
                    } else {
                        badEnumeration_ = true;
                        return false;
                    }
                    break;
                case State::Slash:
                    // The parser reads the opening star as one that may close the comment too ("/*/"),
                    // so what it reads after that is checked as well.
                    if (c == '*') {
                        state_ = State::CommentStar;
                    } else if (depth_ > 0) {
                        // A slash that opens no comment begins no value either.
                        badValue_ = true;
                        return false;
                    } else {
                        state_ = State::Text;
                        if (!Text(c)) return false;
                    }
                    break;
                case State::Comment:
                    if (c == '*') state_ = State::CommentStar;
                    break;
                case State::CommentStar:
                    if (c == '/') state_ = State::Text;
                    else if (c != '*') state_ = State::Comment;
                    break;
            }
        }
        return true;
    }

    Scan Finish() const
    {
        Scan scan;
        scan.line = line_;
        if (tooDeep_) scan.verdict = Scan::Verdict::TooDeep;
        else if (unnamed_) scan.verdict = Scan::Verdict::UnnamedInstance;
        else if (bare_) scan.verdict = Scan::Verdict::BareInstance;
        else if (badBinary_ || state_ == State::Binary) scan.verdict = Scan::Verdict::BadBinary;
        else if (nulByte_) scan.verdict = Scan::Verdict::NulByte;
        else if (strayByte_) scan.verdict = Scan::Verdict::StrayByte;
        else if (badEnumeration_ || state_ == State::Enumeration) scan.verdict = Scan::Verdict::BadEnumeration;
        else if (bareWord_) scan.verdict = Scan::Verdict::BareWord;
        else if (badStatement_) scan.verdict = Scan::Verdict::BadStatement;
        else if (badValue_) scan.verdict = Scan::Verdict::BadValue;
        else if (inData_ || dataOpenAtEnd_) scan.verdict = Scan::Verdict::DataNotClosed;
        else if (!endSeen_) scan.verdict = Scan::Verdict::NoEnd;
        else scan.verdict = Scan::Verdict::Whole;
        return scan;
    }

private:
    enum class State { Text, String, StringQuote, Binary, Enumeration, Slash, Comment, CommentStar };

    bool Text(char c)
    {
        // Outside texts and comments a file holds printable ASCII and line breaks only; the parser
        // miscounts a token that holds anything else.
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\t' && c != '\r' && c != '\n') || byte >= 0x7F) {
            strayByte_ = true;
            return false;
        }
        // Outside texts a "#" names an instance, or refers to one, by the number right behind it.
        if (afterHash_) {
            afterHash_ = false;
            if (c < '0' || c > '9') {
                unnamed_ = true;
                return false;
            }
        }
        if (!WordInList(c)) {
            bareWord_ = true;
            return false;
        }
        if (!StatementShape(c)) {
            badStatement_ = true;
            return false;
        }
        if ((depth_ > 0 || c == '(') && !ValueInList(c)) {
            badValue_ = true;
            return false;
        }
        // Only what begins a value fills a list: the parser passes over other bytes and is then left with
        // an instance without attributes.
        if (emptyListOpen_ && BeginsValue(c)) emptyListOpen_ = false;
        if (c == '#') afterHash_ = true;
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != ';' && c != '/') content_ = true;
        // A dot behind a digit belongs to a real; any other opens an enumeration (.T., .SOLIDWALL.).
        const bool opensEnumeration = c == '.' && !afterDigit_;
        afterDigit_ = c >= '0' && c <= '9';
        if (opensEnumeration) {
            state_ = State::Enumeration;
            enumerationLength_ = 0;
            keywordDone_ = true;
        } else if (c == '\'') {
            state_ = State::String;
            keywordDone_ = true;
        } else if (c == '"') {
            // A binary value: hexadecimal digits up to the closing quote.
            state_ = State::Binary;
            keywordDone_ = true;
        } else if (c == '/') {
            state_ = State::Slash;
        } else if (c == '(') {
            keywordDone_ = true;
            listSeen_ = true;
            if (depth_ == 0) emptyListOpen_ = true;
            if (++depth_ > deepest_) {
                tooDeep_ = true;
                return false;
            }
        } else if (c == ')') {
            keywordDone_ = true;
            if (depth_ > 0) --depth_;
            if (depth_ == 0 && emptyListOpen_) {
                bare_ = true;
                return false;
            }
        } else if (c == ';') {
            // Every statement of the DATA section but the ends is an instance with a list of attributes.
            if (depth_ == 0 && inData_ && content_ && !listSeen_ && keyword_ != "ENDSEC" && keyword_ != "END-ISO-10303-21") {
                bare_ = true;
                return false;
            }
            if (depth_ == 0) EndStatement();
            keyword_.clear();
            keywordDone_ = false;
            content_ = false;
            listSeen_ = false;
        } else if (IsKeywordChar(c)) {
            if (!keywordDone_) {
                if (keyword_.size() < KeywordCapacity) keyword_ += c;
                else keywordDone_ = true;
            }
        } else if (!keyword_.empty()) {
            keywordDone_ = true;
        } else if (c != ' ' && c != '\t' && c != '\r' && c != '\n') {
            keywordDone_ = true;
        }
        return true;
    }

    // Inside a list values are separated by single commas, and each begins with a byte that can begin one;
    // the parser crashes on an empty value ("(,,:1)").
    bool ValueInList(char c)
    {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '/') return true;
        const char last = lastInList_;
        lastInList_ = c;
        if (c == ',') return last != '(' && last != ',';
        if (c == ')') return last != ',';
        return BeginsValue(c) || c == '_';
    }

    // Inside a list a word only names the type of a typed value ("IFCLABEL('a')"); the parser crashes on
    // one standing alone ("IFCDOOR(C)"). The letters of a real ("1.E-5") belong to its number.
    bool WordInList(char c)
    {
        const bool blank = c == ' ' || c == '\t' || c == '\r' || c == '\n';
        const bool digit = c >= '0' && c <= '9';
        if (numberOpen_) {
            numberOpen_ = digit || c == '.' || c == 'E' || c == 'e' || c == '+' || c == '-';
            if (numberOpen_) return true;
        }
        if (wordOpen_) {
            if (c == '(') {
                wordOpen_ = false;
                return true;
            }
            // A comment may stand between the type and its value.
            if (c == '/') return true;
            if (blank) {
                wordBlank_ = true;
                return true;
            }
            return IsKeywordChar(c) && !wordBlank_;
        }
        if (depth_ > 0 && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_')) {
            wordOpen_ = true;
            wordBlank_ = false;
        } else if (digit || c == '+' || c == '-') {
            numberOpen_ = true;
        }
        return true;
    }

    // A statement is "#N=TYPE(...);" or "#N=(...);": one "=" outside its lists, no parenthesis that closes
    // none and nothing but its end after its list. The parser crashes on a second "=" ("#1=IFCA=IFCB('a');").
    bool StatementShape(char c)
    {
        // A parenthesis that closes no list.
        if (c == ')' && depth_ == 0) return false;
        if (c == '=') {
            if (depth_ > 0 || equalsSeen_) return false;
            equalsSeen_ = true;
        } else if (depth_ == 0 && listClosed_ && c != ';' && c != '/' && c != ' ' && c != '\t' && c != '\r' &&
                   c != '\n') {
            return false;
        }
        if (c == ')' && depth_ == 1) listClosed_ = true;
        if (c == ';' && depth_ == 0) {
            equalsSeen_ = false;
            listClosed_ = false;
        }
        return true;
    }

    void EndStatement()
    {
        // A first word cut at the capacity is longer than every keyword and equals none.
        const std::string_view word = keyword_;
        if (word == "DATA") {
            inData_ = true;
        } else if (word == "ENDSEC") {
            inData_ = false;
        } else if (word == "END-ISO-10303-21") {
            endSeen_ = true;
            if (inData_) dataOpenAtEnd_ = true;
        }
    }

    std::size_t deepest_;
    State state_ = State::Text;
    std::size_t depth_ = 0;
    std::size_t line_ = 1;
    std::string keyword_;
    bool keywordDone_ = false;
    bool inData_ = false;
    bool dataOpenAtEnd_ = false;
    bool endSeen_ = false;
    bool tooDeep_ = false;
    bool afterHash_ = false;
    bool unnamed_ = false;
    bool content_ = false;         // the statement holds more than blanks and comments
    bool listSeen_ = false;        // the statement has opened a list
    bool emptyListOpen_ = false;   // a statement's outermost list is open and holds nothing yet
    bool bare_ = false;
    bool badBinary_ = false;
    bool strayByte_ = false;
    bool nulByte_ = false;
    bool afterDigit_ = false;  // the last byte outside texts was a digit
    std::size_t enumerationLength_ = 0;
    bool badEnumeration_ = false;
    bool numberOpen_ = false;  // within a number, its exponent included
    bool wordOpen_ = false;    // a word inside a list waits for the list of its typed value
    bool wordBlank_ = false;   // blanks followed that word
    bool bareWord_ = false;
    bool equalsSeen_ = false;  // the statement's "=" outside its lists
    bool listClosed_ = false;  // the statement's outermost list has closed
    bool badStatement_ = false;
    char lastInList_ = '(';    // the last byte inside a list but blanks and comments
    bool badValue_ = false;
};

struct FileClose {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

Scan ScanFile(const std::string& path, std::size_t deepest)
{
    const std::unique_ptr<std::FILE, FileClose> file(std::fopen(path.c_str(), "rb"));
    if (!file) return Scan{};
    Scanner scanner(deepest);
    const std::unique_ptr<char[]> buffer(new char[ChunkSize]);
    for (bool first = true;; first = false) {
        const std::size_t read = std::fread(buffer.get(), 1, ChunkSize, file.get());
        const std::size_t skip = first ? BomLength(std::string_view(buffer.get(), read)) : 0;
        if (read > skip && !scanner.Feed(buffer.get() + skip, read - skip)) break;
        if (read < ChunkSize) {
            if (std::ferror(file.get())) return Scan{};
            break;
        }
    }
    return scanner.Finish();
}

Scan ScanText(const std::string& text, std::size_t deepest)
{
    Scanner scanner(deepest);
    const std::size_t skip = BomLength(text);
    scanner.Feed(text.data() + skip, text.size() - skip);
    return scanner.Finish();
}

std::string Describe(const Scan& scan, std::size_t deepest)
{
    switch (scan.verdict) {
        case Scan::Verdict::Whole: return "it is whole";
        case Scan::Verdict::Unopened: return "the file cannot be opened for reading";
        case Scan::Verdict::TooDeep:
            return "it is nested deeper than " + std::to_string(deepest) + " levels of parentheses (line " +
                   std::to_string(scan.line) + ")";
        case Scan::Verdict::UnnamedInstance:
            return "a \"#\" in it is not followed by an instance number (line " + std::to_string(scan.line) + ")";
        case Scan::Verdict::BareInstance:
            return "an instance in it has no attributes (line " + std::to_string(scan.line) + ")";
        case Scan::Verdict::BadBinary:
            return "a binary value in it holds more than hexadecimal digits or does not end (line " +
                   std::to_string(scan.line) + ")";
        case Scan::Verdict::BadEnumeration:
            return "an enumeration value in it is empty, holds other bytes than letters, digits and \"_\" or does not end "
                   "(line " + std::to_string(scan.line) + ")";
        case Scan::Verdict::BareWord:
            return "a word in it stands where a value belongs (line " + std::to_string(scan.line) + ")";
        case Scan::Verdict::BadStatement:
            return "a statement in it is not of the form #N=TYPE(...); (line " + std::to_string(scan.line) + ")";
        case Scan::Verdict::BadValue:
            return "a list in it holds an empty value or a byte that begins none (line " + std::to_string(scan.line) + ")";
        case Scan::Verdict::NulByte: return "it holds a NUL byte (line " + std::to_string(scan.line) + ")";
        case Scan::Verdict::StrayByte:
            return "it holds a control character or a non-ASCII byte outside its texts (line " + std::to_string(scan.line) +
                   ")";
        case Scan::Verdict::DataNotClosed: return "it ends inside its DATA section (no ENDSEC;), so it was cut short";
        case Scan::Verdict::NoEnd: return "it ends without END-ISO-10303-21;, so it was cut short";
    }
    return std::string();
}

}  // namespace StepStructure
