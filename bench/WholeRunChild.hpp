#pragma once
// The user's whole validation run as a benchmark child measures it: the real module in the simulated
// host, menu "Gridmark Validator...", the setup dialog driven to edition 1, the discipline and the first
// view, "Check", and everything up to the result palette in front. The host's model comes from a host
// model file, so no run starts with a heap an earlier parse has grown.

#include <string>

namespace GridmarkBench {

// Child, once: the host's model of the IFC file (HostSim::LoadHostModel) written to hostModelPath. The
// report's detail says how many elements the host holds and how long the loader alone took.
int WriteHostModel(const std::string& ifcPath, const std::string& hostModelPath, int reportFd);

// Child: the whole run, timed from the click. The report's detail ends with " save=SECONDS" (the host's
// SAVE copy); before it, "N rows listed (phases)".
int RunWholeRun(const std::string& hostModelPath, const std::string& xlsxPath, const std::string& discipline,
                const std::string& dataDir, int reportFd);

// The SAVE seconds at the end of a whole run's detail (0 when absent), and the detail without them.
double SaveSecondsOf(const std::string& detail);
std::string WithoutSaveSeconds(const std::string& detail);

}  // namespace GridmarkBench
