#pragma once
// A text from the add-on or the model as the command line prints it: on one line, whatever it holds.

#include <string>

namespace HostSim {

// Whether a backslash of the text is doubled. The rows table doubles it, so that a name holding the two
// characters "\n" is not shown as one holding a line break; report lines keep it, as they show Windows paths.
enum class Backslashes { Keep, Double };

// Line breaks, tabs and other control characters are shown escaped ("\n", "\t", "\r", "\x1B"), and so are
// the C1 controls a terminal may act on ("\u009B") and the line and paragraph separators ("\u2028",
// "\u2029"); every other byte stays as it is.
std::string OneLine(const std::string& text, Backslashes backslashes = Backslashes::Keep);

}  // namespace HostSim
