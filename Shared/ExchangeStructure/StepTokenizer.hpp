#pragma once
// The tokens of a STEP physical file (ISO 10303-21, the edition IFC files use), cut from a text held in
// memory. Blanks, line ends and comments between tokens are passed over; a token that the standard does
// not define ends the reading with what is wrong with it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ExchangeStructure {

struct Token {
    enum class Kind {
        End,           // no more text
        Keyword,       // IFCWALL, FILE_NAME, ISO-10303-21, END-ISO-10303-21
        UserKeyword,   // !NAME
        InstanceName,  // #12
        Integer,
        Real,
        String,
        Binary,
        Enumeration,  // .T.
        Dollar,
        Star,
        Open,
        Close,
        Comma,
        Semicolon,
        Equals,
        Error  // text holds what is wrong
    };
    Kind kind = Kind::End;
    std::string_view text;     // the token as written (for a string: with its quotes)
    std::uint64_t number = 0;  // InstanceName: the instance number
    std::size_t line = 1;      // the line the token starts on
};

// The largest instance number and the largest magnitude of an integer the IFC library keeps (a 32-bit int).
inline constexpr std::uint64_t LargestInstanceNumber = 2147483647;
inline constexpr std::uint64_t LargestInteger = 2147483647;

class StepTokenizer {
public:
    explicit StepTokenizer(std::string_view text);

    Token Next();

    // What the last Error token says is wrong, in words: "a text in it holds a malformed escape".
    const std::string& Problem() const { return problem_; }
    // The same without its line, and the line.
    const std::string& BareProblem() const { return bareProblem_; }
    std::size_t ProblemLine() const { return problemLine_; }
    // Whether the text ended inside a string, a binary or a comment (then also the last token was an Error).
    bool EndedInsideToken() const { return endedInside_; }
    std::size_t Line() const { return line_; }

private:
    bool SkipBlanksAndComments();
    // The "/" at `at` or after nothing but line ends from there, or null.
    const char* SlashAfterLineEnds(const char* at) const;
    // Ends the reading: the problem (given its line) and an Error token.
    Token Fail(std::string problem, std::size_t line);
    // The Error token after a problem was recorded.
    Token Failed() const;
    // The token from start to end; reading goes on after it.
    Token Take(Token::Kind kind, const char* start, const char* end, std::uint64_t number = 0);
    Token Word(const char* start);
    Token Number(const char* start);
    Token Name(const char* start);
    Token Enumeration(const char* start);
    Token Binary(const char* start);
    Token String(const char* start);
    // What a text's escapes have set so far.
    struct TextState {
        int codePage = 1;  // \PA\: ISO 8859-1, where every text starts
        bool escapedBeyondAscii = false;
    };
    bool Escape(const char*& at, std::size_t line, TextState& state);
    bool NulEscape(std::size_t line);
    // Whether the library reads the real (its digits from start to end) as 0 or infinity though it is neither.
    bool ReadAsZeroOrInfinity(const char* start, const char* end) const;
    void CountLineEnd(const char* at);

    const char* at_;
    const char* end_;
    std::size_t line_ = 1;
    std::string problem_;
    std::string bareProblem_;
    std::size_t problemLine_ = 0;
    bool endedInside_ = false;
};

}  // namespace ExchangeStructure
