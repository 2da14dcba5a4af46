#pragma once
// What IfcOpenShell says while it parses a file. It does not stop for an instance it cannot read: it logs
// it (an unknown entity name, a wrong count of attributes, a reference to an instance the file lacks) and
// goes on, so the log is the only place that tells what the parsed file is missing.

#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

namespace Gridmark {

// Takes the IFC library's log for its lifetime; the log goes nowhere again afterwards.
class IfcParseLogCapture {
public:
    IfcParseLogCapture();
    ~IfcParseLogCapture();
    IfcParseLogCapture(const IfcParseLogCapture&) = delete;
    IfcParseLogCapture& operator=(const IfcParseLogCapture&) = delete;

    std::string Text() const { return log_.str(); }

private:
    std::ostringstream log_;
};

// The warnings and errors of a parse log: how many, and the first few messages without their level and
// time stamp ("Expected 9 attribute values, found 3 for instance #41").
struct UnreadableInstances {
    std::size_t count = 0;
    std::vector<std::string> first;
};

inline constexpr std::size_t NamedUnreadableInstances = 3;

UnreadableInstances FindUnreadableInstances(const std::string& log);

}  // namespace Gridmark
