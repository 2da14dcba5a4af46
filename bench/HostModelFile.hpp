#pragma once
// The simulated host's model kept in a small text file: a benchmark's run child takes the host's open
// model from it instead of parsing the IFC file once more, so the run starts with a heap that no
// earlier parse has grown (a real host keeps its model in its own structures, not in an IFC parse).
// GUIDs are written as IFC GlobalIds; texts must hold no tab or line break.

#include "model/HostModel.hpp"

#include <filesystem>

namespace GridmarkBench {

// Throws std::runtime_error when the file cannot be written.
void WriteHostModelFile(const HostSim::HostModel& model, const std::filesystem::path& path);
// Throws std::runtime_error when the file cannot be read or is not such a file.
HostSim::HostModel ReadHostModelFile(const std::filesystem::path& path);

}  // namespace GridmarkBench
