#pragma once
// How the host prints a session-report line: printf conversions over typed values. A value is never read
// as a format; a conversion without a fitting value is a fault of the caller.

#include "SDK/HostReportValue.hpp"

#include <cstddef>
#include <string>
#include <vector>

namespace HostSim {

// Conversions: d i u x X o c (numbers, 32-bit unless an 'l' length is given), s (texts), %%. Every
// mismatch (a missing, surplus or wrongly kinded value, an unknown conversion) appends one text to faults.
std::string FormatReportLine(const char* format, const HostReportValue* values, std::size_t count,
                             std::vector<std::string>& faults);

}  // namespace HostSim
