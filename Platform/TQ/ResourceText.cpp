/*
 * Turns the text form of a resource into numbered lines of tokens from which a reader picks typed
 * values. SplitResourceText cuts the text at newlines, drops blank and comment lines, and builds
 * one ResourceLine per remaining line, keeping its line number and the source name. A reader
 * checks the token count with ExpectCount, then fetches Integer, Word or Quoted values by index,
 * with index 0 being the key. Every failure goes through Fail, so each message names the resource
 * and the line.
 */
#include "TQ/ResourceText.hpp"

#include <charconv>
#include <stdexcept>

namespace TQ {

ResourceLine::ResourceLine(std::string source, int number, std::vector<ResourceToken> tokens)
    : source_(std::move(source)), number_(number), tokens_(std::move(tokens))
{
}

void ResourceLine::Fail(std::string_view message) const
{
    throw std::runtime_error(source_ + " line " + std::to_string(number_) + ": " + std::string(message));
}

void ResourceLine::ExpectCount(std::size_t count) const
{
    // The count includes the key, so a line expected to hold 3 tokens is reported as taking 2
    // values.
    if (tokens_.size() != count)
        Fail("'" + Key() + "' takes " + std::to_string(count - 1) + " value(s)");
}

int ResourceLine::Integer(std::size_t index) const
{
    if (index >= tokens_.size() || tokens_[index].quoted) Fail("number expected");
    const std::string& t = tokens_[index].text;
    int value = 0;
    const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), value);
    // from_chars must consume the whole token and fit an int, so "12x", "+3" and out-of-range
    // figures all fail. Quoted digits were already refused above.
    if (error != std::errc() || end != t.data() + t.size()) Fail("'" + t + "' is not a number");
    return value;
}

const std::string& ResourceLine::Word(std::size_t index) const
{
    if (index >= tokens_.size() || tokens_[index].quoted) Fail("word expected");
    return tokens_[index].text;
}

const std::string& ResourceLine::Quoted(std::size_t index) const
{
    if (index >= tokens_.size() || !tokens_[index].quoted) Fail("quoted text expected");
    return tokens_[index].text;
}

std::vector<ResourceLine> SplitResourceText(std::string_view text, const std::string& source)
{
    std::vector<ResourceLine> lines;
    int number = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // The line is counted before blank and comment lines are skipped, so numbers match the
        // lines of the text.
        ++number;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        std::vector<ResourceToken> tokens;
        std::size_t i = 0;
        while (i < line.size()) {
            const char c = line[i];
            if (c == ' ' || c == '\t') { ++i; continue; }
            // '#' starts a comment only before the first token; later on a line it is part of a
            // bare word.
            if (tokens.empty() && c == '#') break;
            ResourceToken token;
            if (c == '"') {
                token.quoted = true;
                ++i;
                bool closed = false;
                while (i < line.size()) {
                    char d = line[i++];
                    if (d == '"') { closed = true; break; }
                    // A backslash takes the next character as it stands. A backslash at the end of
                    // the line stays in the text, and the quote is then left open.
                    if (d == '\\' && i < line.size()) d = line[i++];
                    token.text.push_back(d);
                }
                if (!closed)
                    throw std::runtime_error(source + " line " + std::to_string(number) + ": unterminated text");
            } else {
                while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '"') token.text.push_back(line[i++]);
            }
            tokens.push_back(std::move(token));
        }
        if (tokens.empty()) continue;
        if (tokens.front().quoted)
            throw std::runtime_error(source + " line " + std::to_string(number) + ": a line starts with a key");
        lines.emplace_back(source, number, std::move(tokens));
    }
    return lines;
}

}  // namespace TQ
