// Differential check of the element check on models made to repeat and share: walls related to property
// sets by relations that list them more than once, sets shared by walls, sets of one name, sets that list
// a property more than once, properties of one name, empty and filled values. The rows the check writes
// must be the rows of a plain reading of the rules, in which every element reads each distinct set it is
// related to once and each set reads each distinct property once; a difference is a finding.

#include "validation/ElementCheck.hpp"
#include "validation/RequirementTable.hpp"

#include "IfcParseLog/IfcParseLog.hpp"
#include "LibraryLeaks.hpp"

#include <ifcparse/Ifc4.h>
#include <ifcparse/IfcFile.h>

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Holds exact, space-padded and differently cased copies of one name, plus "Other", which lacks
// both prefixes; requirement sets and generated sets draw from the same pool, so some names match
// only after trimming and some never match.
const char* const SetNames[] = {"Pset_A", "Pset_B", "SGPset_C", " Pset_A ", "pset_A", "Other"};
const char* const PropertyNames[] = {"p", "q", "r", "p "};
const char* const Values[] = {"IFCLABEL('')", "IFCLABEL('x')", "IFCBOOLEAN(.T.)", "$", "IFCINTEGER(0)"};
// Parallel to Values, index for index: an empty label, "$" and integer zero all count as empty;
// the two other values count as filled.
constexpr bool EmptyValue[] = {true, false, false, true, true};

using Requirement = std::vector<std::pair<std::string, std::vector<std::string>>>;  // in order

struct Generated {
    std::string text;
    Requirement requirement;
    // Only single-value properties get an entry, so a lookup that misses means an enumerated
    // property, which is never treated as empty.
    std::map<unsigned int, bool> emptyById;  // single-value properties: whether the value is empty
};

template <typename T, std::size_t N>
const T& Pick(FuzzedDataProvider& data, const T (&items)[N])
{
    // Draws an index across the whole array, so every entry, including the odd names, can be
    // picked.
    return items[data.ConsumeIntegralInRange<std::size_t>(0, N - 1)];
}

std::string IdList(const std::vector<unsigned int>& ids)
{
    std::string text = "(";
    // Example: ids {3,5} give "(#3,#5)"; an empty list gives "()".
    for (std::size_t i = 0; i < ids.size(); ++i) text += (i ? ",#" : "#") + std::to_string(ids[i]);
    return text + ")";
}

Generated Generate(FuzzedDataProvider& data)
{
    Generated model;
    // A repeated set name extends its existing entry rather than adding a second, and names within
    // an entry may repeat. For example, picking Pset_A with p, then Pset_A with p again, leaves
    // one entry listing p twice.
    const std::size_t requiredSets = data.ConsumeIntegralInRange<std::size_t>(1, 3);
    for (std::size_t s = 0; s < requiredSets; ++s) {
        std::string name = Pick(data, SetNames);
        const auto known = std::find_if(model.requirement.begin(), model.requirement.end(),
                                        [&](const auto& entry) { return entry.first == name; });
        auto& list = known != model.requirement.end() ? known->second : model.requirement.emplace_back(name, std::vector<std::string>()).second;
        const std::size_t count = data.ConsumeIntegralInRange<std::size_t>(1, 4);
        for (std::size_t p = 0; p < count; ++p) list.emplace_back(Pick(data, PropertyNames));
    }

    std::ostringstream out;
    out << "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((''),'2;1');\nFILE_NAME('','',(''),(''),'','','');\n"
           "FILE_SCHEMA(('IFC4'));\nENDSEC;\nDATA;\n";
    // Instance ids run from 1 upward in the order written, so walls come first, then properties,
    // sets and relations.
    unsigned int next = 1;
    std::vector<unsigned int> walls;
    const std::size_t wallCount = data.ConsumeIntegralInRange<std::size_t>(1, 4);
    for (std::size_t w = 0; w < wallCount; ++w) {
        walls.push_back(next);
        out << "#" << next++ << "=IFCWALL('Wall" << w << "',$,'W" << w << "',$,$,$,$,$,.STANDARD.);\n";
    }
    std::vector<unsigned int> properties;
    const std::size_t propertyCount = data.ConsumeIntegralInRange<std::size_t>(1, 8);
    for (std::size_t p = 0; p < propertyCount; ++p) {
        const unsigned int id = next++;
        properties.push_back(id);
        const char* name = Pick(data, PropertyNames);
        // About one property in six is enumerated; those are written but left out of emptyById.
        if (data.ConsumeIntegralInRange<int>(0, 5) == 0) {
            out << "#" << id << "=IFCPROPERTYENUMERATEDVALUE('" << name << "',$,(IFCLABEL('a')),$);\n";
        } else {
            const std::size_t value = data.ConsumeIntegralInRange<std::size_t>(0, std::size(Values) - 1);
            model.emptyById[id] = EmptyValue[value];
            out << "#" << id << "=IFCPROPERTYSINGLEVALUE('" << name << "',$," << Values[value] << ",$);\n";
        }
    }
    std::vector<unsigned int> sets;
    const std::size_t setCount = data.ConsumeIntegralInRange<std::size_t>(1, 5);
    for (std::size_t s = 0; s < setCount; ++s) {
        std::vector<unsigned int> listed;
        const std::size_t count = data.ConsumeIntegralInRange<std::size_t>(1, 6);
        // The same property may be listed several times in one set and shared by several sets.
        for (std::size_t p = 0; p < count; ++p)
            listed.push_back(properties[data.ConsumeIntegralInRange<std::size_t>(0, properties.size() - 1)]);
        sets.push_back(next);
        // Each set's name is drawn on its own, so several sets can carry one name.
        out << "#" << next++ << "=IFCPROPERTYSET('Set" << s << "',$,'" << Pick(data, SetNames) << "',$,"
            << IdList(listed) << ");\n";
    }
    const std::size_t relationCount = data.ConsumeIntegralInRange<std::size_t>(1, 6);
    for (std::size_t r = 0; r < relationCount; ++r) {
        std::vector<unsigned int> related;
        const std::size_t count = data.ConsumeIntegralInRange<std::size_t>(1, 5);
        for (std::size_t w = 0; w < count; ++w)
            related.push_back(walls[data.ConsumeIntegralInRange<std::size_t>(0, walls.size() - 1)]);
        out << "#" << next++ << "=IFCRELDEFINESBYPROPERTIES('Rel" << r << "',$,$,$," << IdList(related) << ",#"
            << sets[data.ConsumeIntegralInRange<std::size_t>(0, sets.size() - 1)] << ");\n";
    }
    out << "ENDSEC;\nEND-ISO-10303-21;\n";
    model.text = out.str();
    return model;
}

std::string Trimmed(const std::string& text)
{
    // Example: " Pset_A " gives "Pset_A"; text that is only whitespace gives an empty string.
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

using Findings = std::vector<std::pair<std::string, std::vector<std::string>>>;  // in insertion order

std::vector<std::string>* EntryOf(Findings& findings, const std::string& set)
{
    // Linear search by set name, so findings stay in the order sets were first recorded.
    for (auto& entry : findings)
        if (entry.first == set) return &entry.second;
    return nullptr;
}

std::string ListText(const Findings& findings)
{
    std::string text;
    for (const auto& [set, names] : findings) {
        if (!text.empty()) text += ">";
        text += set + ":";
        for (const std::string& name : names) text += name + ";";
    }
    if (!text.empty()) text.pop_back();
    return text;
}

// The rows by the rules, read plainly.
std::string ExpectedRows(IfcParse::IfcFile& file, const Generated& model)
{
    std::string rows;
    // The generated walls are the model's only products, so this visits each wall once.
    const auto walls = file.instances_by_type<Ifc4::IfcProduct>();
    for (const Ifc4::IfcProduct* wall : *walls) {
        Findings missingProperties;
        Findings missingValues;
        std::set<std::string> found;
        // A set reached through several relations, or listed twice in one relation, is read only
        // the first time.
        std::set<unsigned int> setsRead;
        const auto relations = wall->IsDefinedBy();
        for (const Ifc4::IfcRelDefinesByProperties* relation : *relations) {
            const auto* set = relation->RelatingPropertyDefinition()->as<Ifc4::IfcPropertySet>();
            if (set == nullptr || !setsRead.insert(set->id()).second) continue;
            const std::string name = Trimmed(*set->Name());
            // The prefix test is case-sensitive and runs after trimming: " Pset_A " passes, while
            // "pset_A" and "Other" are skipped.
            if (name.rfind("Pset_", 0) != 0 && name.rfind("SGPset_", 0) != 0) continue;
            const auto required = std::find_if(model.requirement.begin(), model.requirement.end(),
                                               [&](const auto& entry) { return entry.first == name; });
            if (required == model.requirement.end()) continue;
            // A set counts as found even when it lacks required properties; those are reported
            // below as pending.
            found.insert(name);
            // Each matching property removes one occurrence from this copy. With p required twice
            // and a single p property in the set, one p stays pending.
            std::vector<std::string> pending = required->second;
            std::set<unsigned int> propertiesRead;
            const auto properties = set->HasProperties();
            for (const Ifc4::IfcProperty* property : *properties) {
                // The same property listed twice counts once, but two distinct properties that
                // share a name each remove one occurrence.
                if (!propertiesRead.insert(property->id()).second) continue;
                // The name must match exactly, so a property named "p " never satisfies a
                // requirement for p.
                const auto at = std::find(pending.begin(), pending.end(), property->Name());
                if (at == pending.end()) continue;
                const auto empty = model.emptyById.find(property->id());
                if (empty != model.emptyById.end() && empty->second) {
                    // A property with an empty value still leaves pending, so it is reported under
                    // missing values only. Reports from several sets of one name pile up in a
                    // single entry.
                    if (std::vector<std::string>* list = EntryOf(missingValues, name)) list->push_back(property->Name());
                    else missingValues.emplace_back(name, std::vector<std::string>{property->Name()});
                }
                pending.erase(at);
            }
            // When several sets share a name, only the first with pending properties is recorded;
            // later sets of that name add nothing here.
            if (!pending.empty() && EntryOf(missingProperties, name) == nullptr) missingProperties.emplace_back(name, pending);
        }
        for (const auto& [name, list] : model.requirement) {
            // Required sets never found come after the incomplete ones, in requirement order, each
            // with its full list.
            if (found.count(name) == 0 && EntryOf(missingProperties, name) == nullptr) missingProperties.emplace_back(name, list);
        }
        if (missingProperties.empty() && missingValues.empty()) continue;
        // One row per wall that has findings: GlobalId, name, the fixed class, both finding lists,
        // then two constant zero columns.
        rows += wall->GlobalId() + "," + *wall->Name() + ",IfcWall," + ListText(missingProperties) + "," +
                ListText(missingValues) + ",0,0\n";
    }
    return rows;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzSupport::AllowForLibraryLeaks(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    FuzzedDataProvider data(bytes, size);
    const Generated model = Generate(data);

    Gridmark::RequirementTable table;
    for (const auto& [set, names] : model.requirement) {
        // The key matches the .STANDARD. predefined type every generated wall carries; operator[]
        // creates the entries as needed.
        Gridmark::PropertyNameList& list = table["IfcWall:STANDARD"][set.c_str()];
        for (const std::string& name : names) list.Push(name.c_str());
    }

    const IfcParseLog::Capture quiet;
    // The in-memory stream takes the buffer and frees it with delete[].
    char* buffer = new char[model.text.size()];
    std::memcpy(buffer, model.text.data(), model.text.size());
    // The size is cast to int, which a generated model stays far below.
    IfcParse::IfcFile file(buffer, static_cast<int>(model.text.size()));
    // A generated model is meant to be valid, so a refusal aborts with the model text instead of
    // being skipped.
    if (!file.good()) {
        std::fprintf(stderr, "element_check: the library refused a generated model:\n%s", model.text.c_str());
        std::abort();
    }
    std::ostringstream written;
    Gridmark::CheckModelElements(file, table, written);
    const std::string expected = ExpectedRows(file, model);
    // Compared as whole strings, so rows must match in order as well as in content.
    if (written.str() != expected) {
        std::fprintf(stderr, "element_check: rows differ\nmodel:\n%s\nwritten:\n%s\nexpected:\n%s", model.text.c_str(),
                     written.str().c_str(), expected.c_str());
        std::abort();
    }
    return 0;
}
