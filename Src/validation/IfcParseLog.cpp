/*
 * Sends IfcOpenShell's log into a string stream for as long as an IfcParseLogCapture lives, then
 * counts the warning and error lines of that text and keeps the first NamedUnreadableInstances of
 * their messages with the bracketed level and stamp removed.
 */
#include "validation/IfcParseLog.hpp"

#include <ifcparse/IfcLogger.h>

#include <string_view>

namespace Gridmark {

IfcParseLogCapture::IfcParseLogCapture()
{
    Logger::SetOutput(static_cast<std::ostream*>(nullptr), &log_);
}

IfcParseLogCapture::~IfcParseLogCapture()
{
    // Reset in the destructor body, before log_ is destroyed, so the library is not left holding a
    // pointer to a freed stream.
    Logger::SetOutput(static_cast<std::ostream*>(nullptr), static_cast<std::ostream*>(nullptr));
}

namespace {

// "[Warning] [2026-12-17 04:20:21] Expected ..." -> "Expected ..."; the level and stamp end at "] ".
std::string_view MessageOf(std::string_view line)
{
    std::size_t at = 0;
    while (at < line.size() && line[at] == '[') {
        const std::size_t close = line.find(']', at);
        // An unclosed '[' ends the stripping and the rest of the line is kept whole.
        if (close == std::string_view::npos) break;
        at = close + 1;
        while (at < line.size() && line[at] == ' ') ++at;
    }
    return line.substr(at);
}

}  // namespace

UnreadableInstances FindUnreadableInstances(const std::string& log)
{
    UnreadableInstances found;
    const std::string_view text = log;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        // Lines of any other level are neither counted nor kept.
        if (line.starts_with("[Error]") || line.starts_with("[Warning]")) {
            // Every matching line is counted, but only the first three messages are stored.
            if (found.first.size() < NamedUnreadableInstances) found.first.emplace_back(MessageOf(line));
            ++found.count;
        }
        // Skips the newline; after the last line start passes the end and the loop stops.
        start = end + 1;
    }
    return found;
}

}  // namespace Gridmark
