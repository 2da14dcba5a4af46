#pragma once
// The readable text form shared by the dialog (BVTQ) and help (DLGH) resources: one record field per
// line, made of bare words and double-quoted UTF-8 texts (\" and \\ inside quotes); blank lines and lines
// starting with '#' are comments.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace TQ {

struct ResourceToken {
    std::string text;
    bool quoted = false;
};

class ResourceLine {
public:
    ResourceLine(std::string source, int number, std::vector<ResourceToken> tokens);

    int Number() const { return number_; }
    std::size_t Count() const { return tokens_.size(); }
    const std::string& Key() const { return tokens_.front().text; }

    // Throws a std::runtime_error naming the resource and the line.
    [[noreturn]] void Fail(std::string_view message) const;
    void ExpectCount(std::size_t count) const;
    int Integer(std::size_t index) const;
    const std::string& Word(std::size_t index) const;
    const std::string& Quoted(std::size_t index) const;

private:
    std::string source_;
    int number_;
    std::vector<ResourceToken> tokens_;
};

// source names the resource in error messages, for example "BVTQ 32600".
std::vector<ResourceLine> SplitResourceText(std::string_view text, const std::string& source);

}  // namespace TQ
