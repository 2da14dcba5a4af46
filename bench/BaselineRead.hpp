#pragma once
// The benchmark's yardstick: what any reader of an IFC file's properties does with IfcOpenShell alone.
// Walks every product's property sets and reads each property's name and, for single values, its value.

#include <cstddef>

namespace IfcParse {
class IfcFile;
}

namespace GridmarkBench {

struct BaselineTally {
    std::size_t products = 0;
    std::size_t propertySets = 0;
    std::size_t properties = 0;
    std::size_t valuesSet = 0;   // single values whose NominalValue is set
    std::size_t nameBytes = 0;   // keeps the reads from being optimised away
};

BaselineTally ReadAllProductProperties(IfcParse::IfcFile& file);

}  // namespace GridmarkBench
