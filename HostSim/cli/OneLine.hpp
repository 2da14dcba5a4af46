#pragma once
// A text from the add-on or the model as the command line prints it: on one line, whatever it holds.

#include <string>

namespace HostSim {

// Line breaks, tabs and other control characters are shown escaped ("\n", "\t", "\r", "\x1B"), and so are
// the C1 controls a terminal may act on ("\u009B"); every other byte stays as it is.
std::string OneLine(const std::string& text);

}  // namespace HostSim
