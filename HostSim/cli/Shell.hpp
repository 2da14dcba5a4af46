#pragma once
// The shell: the same host session driven line by line (from a terminal or a script), printing what
// changed after each line.

#include "cli/CliSession.hpp"

#include <istream>
#include <ostream>

namespace HostSim {

// Runs until "quit" or the end of the input. Answers 0.
int RunShell(CliSession& session, std::istream& in, std::ostream& out, bool interactive);

}  // namespace HostSim
