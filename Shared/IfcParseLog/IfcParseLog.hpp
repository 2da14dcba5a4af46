#pragma once
// What IfcOpenShell says while it parses a file. It does not stop for an instance it cannot read: it logs
// it (a wrong count of attributes, a reference to an instance the file lacks) and goes on, so its log is
// the only place that tells what the parsed file is missing.

#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

namespace IfcParseLog {

// Takes the IFC library's log for its lifetime; the log goes nowhere again afterwards.
class Capture {
public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    std::string Text() const { return log_.str(); }

private:
    std::ostringstream log_;
};

// The warnings and errors of a parse log: how many, and the first few in words ("Expected 9 attribute
// values, found 3 for instance #41", "#15 refers to #99, which is not in the file").
struct UnreadableInstances {
    std::size_t count = 0;
    std::vector<std::string> first;
};

inline constexpr std::size_t NamedUnreadableInstances = 3;

UnreadableInstances FindUnreadableInstances(const std::string& log);

// "IfcOpenShell could not read 4 instances of it in full: ...; ...; ..."
std::string Describe(const UnreadableInstances& unreadable);

}  // namespace IfcParseLog
