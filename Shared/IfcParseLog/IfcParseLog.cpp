/*
 * Collects what the IFC library logs during a parse and sums it up for the user. Capture points
 * the library's Logger at its own string stream while it lives, so a caller keeps one alive across
 * the parse and reads Text before it goes. FindUnreadableInstances then counts the [Error] and
 * [Warning] lines of that text and keeps the first few in plain words, and Describe turns the
 * result into one sentence.
 */
#include "IfcParseLog/IfcParseLog.hpp"

#include <ifcparse/IfcLogger.h>

#include <string_view>

namespace IfcParseLog {

Capture::Capture()
{
    Logger::SetOutput(static_cast<std::ostream*>(nullptr), &log_);
}

Capture::~Capture()
{
    // Both outputs are reset to null, so the Logger is left pointing at nothing once log_ is
    // destroyed.
    Logger::SetOutput(static_cast<std::ostream*>(nullptr), static_cast<std::ostream*>(nullptr));
}

namespace {

// "[Warning] [2026-12-17 04:20:21] Expected ..." -> "Expected ..."; the level and stamp end at "] ".
std::string_view MessageOf(std::string_view line)
{
    std::size_t at = 0;
    // Each bracketed group is skipped in turn, with the spaces behind it; an unclosed "[" stops
    // the skipping and keeps the rest as it is.
    while (at < line.size() && line[at] == '[') {
        const std::size_t close = line.find(']', at);
        if (close == std::string_view::npos) break;
        at = close + 1;
        while (at < line.size() && line[at] == ' ') ++at;
    }
    return line.substr(at);
}

std::string_view DigitsAt(std::string_view text, std::size_t at)
{
    std::size_t end = at;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    // The result is empty when no digit stands at at, which InWords takes as a message of another
    // shape.
    return text.substr(at, end - at);
}

// "Instance reference #99 used by instance #15 at attribute index 4 not found" says in plain words
// "#15 refers to #99, which is not in the file", a GlobalId met twice says so; other messages stay as the
// library wrote them.
std::string InWords(std::string_view message)
{
    constexpr std::string_view reference = "Instance reference #";
    constexpr std::string_view usedBy = " used by instance #";
    if (message.starts_with(reference) && message.ends_with(" not found")) {
        // Example: behind the 20-character prefix, "99" is read; " used by instance #" must follow
        // at index 22, and "15" after it gives "#15 refers to #99, which is not in the file".
        const std::string_view missing = DigitsAt(message, reference.size());
        const std::size_t user = reference.size() + missing.size();
        if (!missing.empty() && message.substr(user).starts_with(usedBy)) {
            const std::string_view referrer = DigitsAt(message, user + usedBy.size());
            if (!referrer.empty())
                return "#" + std::string(referrer) + " refers to #" + std::string(missing) + ", which is not in the file";
        }
    }
    constexpr std::string_view nonUnique = "Instance encountered with non-unique GlobalId ";
    if (message.starts_with(nonUnique))
        return "the GlobalId " + std::string(message.substr(nonUnique.size())) + " is given to two instances";
    return std::string(message);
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
        // Only lines opening with one of these two levels count; every other line is passed over.
        if (line.starts_with("[Error]") || line.starts_with("[Warning]")) {
            // Every such line adds to count, but only the first NamedUnreadableInstances are kept
            // in words, so count may exceed first.size().
            if (found.first.size() < NamedUnreadableInstances) found.first.push_back(InWords(MessageOf(line)));
            ++found.count;
        }
        // After the last line, end + 1 passes the size and ends the loop, so a final line without
        // '\n' is read too.
        start = end + 1;
    }
    return found;
}

std::string Describe(const UnreadableInstances& unreadable)
{
    std::string text = "IfcOpenShell could not read " + std::to_string(unreadable.count) +
                       (unreadable.count == 1 ? " instance" : " instances") + " of it in full: ";
    // The messages are joined with "; ", with nothing before the first.
    for (std::size_t i = 0; i < unreadable.first.size(); ++i) text += (i == 0 ? "" : "; ") + unreadable.first[i];
    return text;
}

}  // namespace IfcParseLog
