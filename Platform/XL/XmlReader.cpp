#include "XL/XmlReader.hpp"

#include <expat.h>

#include <algorithm>
#include <cstring>

namespace XL {

namespace {

struct ParseState {
    XML_Parser parser;
    XmlHandler* handler;
};

void StopOnFailure(ParseState& state)
{
    if (!state.handler->Failure().empty()) XML_StopParser(state.parser, XML_FALSE);
}

void OnStart(void* data, const XML_Char* name, const XML_Char** attributes)
{
    auto& state = *static_cast<ParseState*>(data);
    state.handler->StartElement(LocalName(name), attributes);
    StopOnFailure(state);
}

void OnEnd(void* data, const XML_Char* name)
{
    auto& state = *static_cast<ParseState*>(data);
    state.handler->EndElement(LocalName(name));
    StopOnFailure(state);
}

void OnText(void* data, const XML_Char* text, int length)
{
    auto& state = *static_cast<ParseState*>(data);
    state.handler->Text(std::string_view(text, static_cast<std::size_t>(length)));
    StopOnFailure(state);
}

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
    XML_Parser parser = XML_ParserCreate("UTF-8");
    if (parser == nullptr) {
        error = "out of memory while reading " + partName;
        return false;
    }
    ParseState state{parser, &handler};
    XML_SetUserData(parser, &state);
    XML_SetElementHandler(parser, OnStart, OnEnd);
    XML_SetCharacterDataHandler(parser, OnText);

    // expat takes int lengths: feed large parts in slices.
    constexpr std::size_t slice = 16 * 1024 * 1024;
    bool ok = true;
    std::size_t offset = 0;
    do {
        const std::size_t length = std::min(slice, document.size() - offset);
        const bool last = offset + length == document.size();
        if (XML_Parse(parser, document.data() + offset, static_cast<int>(length), last ? XML_TRUE : XML_FALSE) !=
            XML_STATUS_OK) {
            ok = false;
            break;
        }
        offset += length;
    } while (offset < document.size());

    if (!handler.Failure().empty()) {
        error = partName + ": " + handler.Failure();
        ok = false;
    } else if (!ok) {
        error = partName + " is not well-formed XML (line " +
                std::to_string(XML_GetCurrentLineNumber64(parser)) + "): " +
                XML_ErrorString(XML_GetErrorCode(parser));
    }
    XML_ParserFree(parser);
    return ok;
}

}  // namespace XL
