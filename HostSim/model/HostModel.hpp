#pragma once
// What the simulated host knows of the open model: its elements (from the IFC file), their containment,
// the IFC export translators, the view map, the data folder and the failures a test asks for.
// Loaded from an IFC file plus an optional JSON description of what IFC does not hold.

#include "model/IfcGuid.hpp"

#include <cstdint>
#include <map>
#include <stdexcept>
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

// The IFC file cannot be read; what() says why in plain words, without the file's name.
class ModelReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The model description cannot be read or is not as expected; what() names the description.
class ModelDescriptionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws ModelReadError when the IFC file cannot be read, ModelDescriptionError when the description
// cannot. Relative paths in the description are taken from the description's folder.
HostModel LoadHostModel(const std::string& ifcPath, const std::string& descriptionPath = "");

}  // namespace HostSim
