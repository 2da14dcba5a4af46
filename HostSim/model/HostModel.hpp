#pragma once
// What the simulated host knows of the open model: its elements (from the IFC file), their containment,
// the IFC export translators, the view map, the data folder and the failures a test asks for.
// Loaded from an IFC file plus an optional JSON description of what IFC does not hold.

#include "model/IfcGuid.hpp"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace HostSim {

struct ViewMapItem {
    std::string name;  // UTF-8
    std::string id;
    GuidBytes guid{};
    std::int32_t type = 0;
    std::vector<ViewMapItem> children;
};

struct ExportTranslator {
    std::string name;     // UTF-8
    std::string ifcFile;  // the file this translator writes, native path
};

// A host operation made to fail: either it answers `code`, or its slot is left empty.
struct InjectedFailure {
    bool emptySlot = false;
    std::int32_t code = 0;
};

struct HostModel {
    std::string ifcPath;
    std::vector<GuidBytes> elements;                      // every product, in file order
    std::vector<std::string> globalIds;                   // the same products' GlobalIds
    std::vector<std::pair<GuidBytes, GuidBytes>> containment;  // element -> its container
    std::vector<ExportTranslator> translators;
    ViewMapItem viewMapRoot;                              // its first child is the map's top item
    std::string dataFolder;                               // special folder 4; empty: the host's default
    std::map<std::string, InjectedFailure> failures;      // by operation name, e.g. "SAVE"
};

// Throws std::runtime_error with a message for the user when the IFC file or the description cannot be
// read. Relative paths in the description are taken from the description's folder.
HostModel LoadHostModel(const std::string& ifcPath, const std::string& descriptionPath = "");

}  // namespace HostSim
