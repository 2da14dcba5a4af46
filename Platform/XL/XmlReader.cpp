#include "XL/XmlReader.hpp"

#include "XL/ZipPackage.hpp"

#include <expat.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <new>

namespace XL {

namespace {

struct ParseState {
    XML_Parser parser;
    XmlHandler* handler;
    // expat is C: an exception must not unwind through it, so it waits here until XML_Parse returns.
    std::exception_ptr raised;
};

template <typename Call>
void Deliver(void* data, Call call)
{
    auto& state = *static_cast<ParseState*>(data);
    if (state.raised) return;
    try {
        call(*state.handler);
    } catch (...) {
        state.raised = std::current_exception();
        XML_StopParser(state.parser, XML_FALSE);
        return;
    }
    if (!state.handler->Failure().empty()) XML_StopParser(state.parser, XML_FALSE);
}

void OnStart(void* data, const XML_Char* name, const XML_Char** attributes)
{
    Deliver(data, [&](XmlHandler& handler) { handler.StartElement(LocalName(name), attributes); });
}

void OnEnd(void* data, const XML_Char* name)
{
    Deliver(data, [&](XmlHandler& handler) { handler.EndElement(LocalName(name)); });
}

void OnText(void* data, const XML_Char* text, int length)
{
    Deliver(data, [&](XmlHandler& handler) { handler.Text(std::string_view(text, static_cast<std::size_t>(length))); });
}

// One expat parser over a document that arrives in pieces.
class PieceParser {
public:
    PieceParser(const std::string& partName, XmlHandler& handler) : partName_(partName), handler_(handler)
    {
        parser_ = XML_ParserCreate("UTF-8");
        if (parser_ == nullptr) throw std::bad_alloc();
        state_ = ParseState{parser_, &handler_, nullptr};
        XML_SetUserData(parser_, &state_);
        XML_SetElementHandler(parser_, OnStart, OnEnd);
        XML_SetCharacterDataHandler(parser_, OnText);
    }
    ~PieceParser() { XML_ParserFree(parser_); }
    PieceParser(const PieceParser&) = delete;
    PieceParser& operator=(const PieceParser&) = delete;

    // False once the document is known to be bad; Finish then says why.
    bool Feed(std::string_view piece, bool last)
    {
        // expat takes int lengths: feed large pieces in slices.
        constexpr std::size_t slice = 16 * 1024 * 1024;
        do {
            const std::size_t length = std::min(slice, piece.size());
            const bool final = last && length == piece.size();
            if (XML_Parse(parser_, piece.data(), static_cast<int>(length), final ? XML_TRUE : XML_FALSE) !=
                XML_STATUS_OK) {
                if (state_.raised) std::rethrow_exception(state_.raised);
                wellFormed_ = false;
                return false;
            }
            piece.remove_prefix(length);
        } while (!piece.empty());
        return true;
    }

    bool Finish(bool fed, std::string& error)
    {
        if (fed && wellFormed_ && !Feed(std::string_view(), true)) fed = false;
        if (!handler_.Failure().empty()) {
            error = partName_ + ": " + handler_.Failure();
            return false;
        }
        if (!wellFormed_) {
            error = partName_ + " is not well-formed XML (line " + std::to_string(XML_GetCurrentLineNumber64(parser_)) +
                    "): " + XML_ErrorString(XML_GetErrorCode(parser_));
            return false;
        }
        return fed;
    }

private:
    const std::string& partName_;
    XmlHandler& handler_;
    XML_Parser parser_ = nullptr;
    ParseState state_{};
    bool wellFormed_ = true;
};

}  // namespace

std::string_view LocalName(const char* qualifiedName)
{
    const char* colon = std::strrchr(qualifiedName, ':');
    return colon != nullptr ? std::string_view(colon + 1) : std::string_view(qualifiedName);
}

const char* FindAttribute(const char** attributes, std::string_view localName)
{
    for (const char** at = attributes; at != nullptr && *at != nullptr; at += 2) {
        if (LocalName(at[0]) == localName) return at[1];
    }
    return nullptr;
}

bool ParseXml(const std::string& document, const std::string& partName, XmlHandler& handler, std::string& error)
{
    PieceParser parser(partName, handler);
    const bool fed = parser.Feed(document, false);
    return parser.Finish(fed, error);
}

bool ParseXmlPart(ZipPackage& package, const std::string& partName, XmlHandler& handler, std::string& error)
{
    PieceParser parser(partName, handler);
    error.clear();
    if (package.Stream(partName, [&](std::string_view piece) { return parser.Feed(piece, false); }, error)) {
        return parser.Finish(true, error);
    }
    // The package's own reason (a missing part, a limit) stands; else the parser stopped and says why.
    if (error.empty()) parser.Finish(false, error);
    return false;
}

}  // namespace XL
