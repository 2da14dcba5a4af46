#pragma once
// Writes a large synthetic IFC4 model as STEP text: spatial structure, building elements of several
// classes with property sets (some sets or properties left out, some values empty), quantity sets and
// systems. Deterministic for a given seed.

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace GridmarkBench {

struct ModelOptions {
    std::size_t elementCount = 1000;  // building elements (walls, slabs, doors, ...)
    std::uint64_t seed = 20250924;
};

struct ModelSummary {
    std::size_t elements = 0;      // building elements written
    std::size_t systems = 0;       // distribution and building systems
    std::size_t storeys = 0;
    std::size_t propertySets = 0;  // property sets and quantity sets, all owners
    std::size_t properties = 0;    // properties and quantities
    std::size_t instances = 0;     // STEP instances in the file
    std::uintmax_t bytes = 0;
};

// Throws std::runtime_error when the file cannot be written.
ModelSummary WriteSyntheticModel(const std::filesystem::path& ifcPath, const ModelOptions& options);

// The 22-character IFC GlobalId text of a 128-bit value (high and low halves).
void EncodeGlobalId(std::uint64_t high, std::uint64_t low, char out[22]);

}  // namespace GridmarkBench
