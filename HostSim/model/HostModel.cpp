/*
 * Builds a HostModel from an IFC file. The exchange-structure reader reads the file and passes its
 * bytes to IfcOpenShell. Every IfcProduct then becomes an element, in instance-number order, and
 * the containment and aggregation relations become element-container pairs. All GUIDs come from
 * one InstanceGuids, so an instance has the same GUID in the element list, the containment and the
 * storeys of the view map. Default translators and a storey-based view map are set next, and an
 * optional JSON description then overrides translators, view map, data folder and failures.
 * Failures are thrown as ModelReadError or ModelDescriptionError.
 */
#include "model/HostModel.hpp"

#include "ExchangeStructure/ExchangeStructureReader.hpp"
#include "IfcParseLog/ParseInFull.hpp"

#include <ifcparse/IfcFile.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace HostSim {

namespace {

using Entity = IfcUtil::IfcBaseEntity;

std::string TextAttribute(const Entity& entity, const char* name)
{
    // A missing attribute throws and an unset one is null; both become an empty string, so callers
    // treat absent and empty alike.
    try {
        const auto value = entity.get(name);
        return value.isNull() ? std::string() : static_cast<std::string>(value);
    } catch (const std::exception&) {
        return std::string();
    }
}

std::uint64_t Mix(std::uint64_t x)
{
    // Each xor-shift and odd multiplication is invertible on 64 bits, so distinct inputs give
    // distinct outputs.
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// The host's GUID of an instance: its GlobalId expanded, or, as the host gives every element a GUID of its
// own, one derived from the model file and the instance number where the GlobalId is not usable. Two
// models never share one, so they never share a work folder.
class InstanceGuids {
public:
    explicit InstanceGuids(const std::string& modelPath)
    {
        std::error_code error;
        // The file is resolved to a canonical absolute path so that two spellings of the same file
        // hash alike; on error, the path is used as given.
        const std::string file = std::filesystem::weakly_canonical(std::filesystem::absolute(modelPath), error).string();
        const std::string& key = error ? modelPath : file;
        std::uint64_t hash = 0xCBF29CE484222325ull;
        // A byte-wise hash of the path text, mixed once more, seeds every derived GUID of this
        // file.
        for (const char c : key) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001B3ull;
        fileHash_ = Mix(hash);
    }

    GuidBytes Of(const IfcUtil::IfcBaseClass& instance) const
    {
        GuidBytes guid{};
        const auto* entity = dynamic_cast<const Entity*>(&instance);
        // A GlobalId that ExpandIfcGuid accepts is used directly; otherwise the GUID is derived
        // from the file hash and the instance number.
        if (entity != nullptr && ExpandIfcGuid(TextAttribute(*entity, "GlobalId"), guid)) return guid;
        const std::uint64_t high = Mix(fileHash_ ^ Mix(instance.id()));
        const std::uint64_t low = Mix(high ^ fileHash_ ^ 0x9E3779B97F4A7C15ull);
        for (std::size_t i = 0; i < 8; ++i) {
            // high fills bytes 0 to 7 and low fills bytes 8 to 15, most significant byte first.
            guid[i] = static_cast<std::uint8_t>(high >> (56 - 8 * i));
            guid[8 + i] = static_cast<std::uint8_t>(low >> (56 - 8 * i));
        }
        return guid;
    }

private:
    std::uint64_t fileHash_ = 0;
};

// Guid made from a readable seed, for view-map items the description gives no GUID for.
GuidBytes SeededGuid(std::uint64_t seed)
{
    GuidBytes guid{};
    // Each byte is the top byte of the next state; the same seed always gives the same GUID.
    std::uint64_t x = seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull;
    for (auto& byte : guid) {
        x ^= x >> 29;
        x *= 0xBF58476D1CE4E5B9ull;
        byte = static_cast<std::uint8_t>(x >> 56);
    }
    return guid;
}

void ReadRelations(HostModel& model, IfcParse::IfcFile& file, const InstanceGuids& guids, const char* relationClass,
                   const char* relatingName, const char* relatedName)
{
    aggregate_of_instance::ptr relations;
    try {
        // A relation class the schema does not know throws, and no relations are read.
        relations = file.instances_by_type(relationClass);
    } catch (const std::exception&) {
        return;
    }
    if (!relations) return;
    for (auto* instance : *relations) {
        const auto* relation = dynamic_cast<const Entity*>(instance);
        if (relation == nullptr) continue;
        const IfcUtil::IfcBaseClass* relating = relation->get(relatingName);
        const aggregate_of_instance::ptr related = relation->get(relatedName);
        // A relation missing either side is skipped.
        if (relating == nullptr || !related) continue;
        const GuidBytes container = guids.Of(*relating);
        // One pair is added per related element; an element named by several relations gets
        // several pairs, in reading order.
        for (auto* element : *related) model.containment.emplace_back(guids.Of(*element), container);
    }
}

ViewMapItem DefaultViewMap(IfcParse::IfcFile& file, const InstanceGuids& guids, const std::string& modelName)
{
    // Seeds 1 to 4 are fixed, so the root, model, "Storeys" and perspective items get the same
    // GUIDs in every model; only storeys take instance GUIDs.
    std::uint64_t seed = 1;
    ViewMapItem root;
    root.guid = SeededGuid(seed++);
    ViewMapItem top{modelName, "", SeededGuid(seed++), 24, {}};
    // The storeys seed is consumed even when the folder is later dropped, so the perspective item
    // always gets seed 4.
    ViewMapItem storeys{"Storeys", "", SeededGuid(seed++), 24, {}};
    aggregate_of_instance::ptr storeyList;
    try {
        storeyList = file.instances_by_type("IfcBuildingStorey");
    } catch (const std::exception&) {
    }
    if (storeyList) {
        for (auto* instance : *storeyList) {
            const auto* storey = dynamic_cast<const Entity*>(instance);
            if (storey == nullptr) continue;
            std::string name = TextAttribute(*storey, "Name");
            if (name.empty()) name = "Storey";
            storeys.children.push_back(
                ViewMapItem{name, std::to_string(storeys.children.size()), guids.Of(*instance), 2, {}});
        }
    }
    // A model without storeys gets no "Storeys" folder.
    if (!storeys.children.empty()) top.children.push_back(std::move(storeys));
    top.children.push_back(ViewMapItem{"Generic Perspective", "", SeededGuid(seed++), 6, {}});
    root.children.push_back(std::move(top));
    return root;
}

ViewMapItem ParseViewItem(const nlohmann::json& json, std::uint64_t& seed)
{
    ViewMapItem item;
    item.name = json.value("name", "");
    item.id = json.value("id", "");
    item.type = json.value("type", 24);
    const std::string guidText = json.value("guid", "");
    // The seed advances for every item in preorder, whether or not it has a GUID, so a generated
    // GUID depends only on position. For example, with the root at 1000, the first top-level item
    // gets 1001 and its first child 1002.
    if (guidText.empty() || !ExpandIfcGuid(guidText, item.guid)) item.guid = SeededGuid(seed);
    ++seed;
    if (json.contains("children")) {
        for (const auto& child : json.at("children")) item.children.push_back(ParseViewItem(child, seed));
    }
    return item;
}

std::string ResolveAgainst(const std::filesystem::path& folder, const std::string& path)
{
    // Empty and absolute paths pass unchanged; for example, "out/a.ifc" beside a description in
    // "tests" becomes "tests/out/a.ifc".
    if (path.empty() || std::filesystem::path(path).is_absolute()) return path;
    return (folder / path).lexically_normal().string();
}

void ApplyDescription(HostModel& model, const std::string& descriptionPath)
{
    std::ifstream in(descriptionPath);
    if (!in) throw ModelDescriptionError("cannot read the model description " + descriptionPath);
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(in);
    } catch (const std::exception& error) {
        throw ModelDescriptionError("the model description " + descriptionPath + " is not valid JSON: " + error.what());
    }
    const auto folder = std::filesystem::path(descriptionPath).parent_path();
    try {
        if (json.contains("translators")) {
            // The listed translators replace the defaults; "name" is required, and an entry
            // without "ifc" writes the model's own IFC file.
            model.translators.clear();
            for (const auto& t : json.at("translators")) {
                const std::string file = t.value("ifc", "");
                model.translators.push_back({t.at("name").get<std::string>(),
                                             file.empty() ? model.ifcPath : ResolveAgainst(folder, file)});
            }
        }
        if (json.contains("viewMap")) {
            std::uint64_t seed = 1000;
            // The description's map replaces the whole default map, including its root.
            model.viewMapRoot = ViewMapItem{};
            model.viewMapRoot.guid = SeededGuid(seed++);
            for (const auto& item : json.at("viewMap")) model.viewMapRoot.children.push_back(ParseViewItem(item, seed));
        }
        if (json.contains("dataFolder")) model.dataFolder = ResolveAgainst(folder, json.at("dataFolder").get<std::string>());
        if (json.contains("failures")) {
            // Entries are merged over any earlier ones by name, and names are not checked until
            // ModelHost is constructed. "empty" empties the slot; any other value must be an
            // integer, so another string throws and is reported as ModelDescriptionError.
            for (const auto& [operation, value] : json.at("failures").items()) {
                InjectedFailure failure;
                if (value.is_string() && value.get<std::string>() == "empty") failure.emptySlot = true;
                else failure.code = value.get<std::int32_t>();
                model.failures[operation] = failure;
            }
        }
    } catch (const nlohmann::json::exception& error) {
        throw ModelDescriptionError("the model description " + descriptionPath + " is not as expected: " + error.what());
    }
}

// The mandatory attributes the loader reads: unset, the library cannot answer them.
constexpr ExchangeStructure::ReadAttribute LoadedAttributes[] = {
    {"IfcRoot", "GlobalId"},
    {"IfcRelContainedInSpatialStructure", "RelatedElements"},
    {"IfcRelContainedInSpatialStructure", "RelatingStructure"},
    {"IfcRelAggregates", "RelatingObject"},
    {"IfcRelAggregates", "RelatedObjects"},
};

std::unique_ptr<IfcParse::IfcFile> OpenIfcFile(const std::string& ifcPath)
{
    // IfcOpenShell's parser sees only what the reader found whole and as its schema declares it: the very
    // bytes the reader read.
    ExchangeStructure::FileBytes bytes;
    const ExchangeStructure::Reading reading = ExchangeStructure::ReadFile(ifcPath, bytes, LoadedAttributes);
    // Any outcome other than a full read is reported in the reader's own words.
    if (reading.outcome != ExchangeStructure::Reading::Outcome::Read)
        throw ModelReadError(ExchangeStructure::Describe(reading));
    IfcParseLog::ParsedInFull parsed;
    try {
        parsed = IfcParseLog::ParseInFull(std::move(bytes));
    } catch (const std::exception& error) {
        throw ModelReadError(std::string("IfcOpenShell stopped reading it: ") + error.what());
    }
    // A parse that returns no file is reported with its stated problem.
    if (parsed.file == nullptr) throw ModelReadError(parsed.problem);
    return std::move(parsed.file);
}

}  // namespace

HostModel LoadHostModel(const std::string& ifcPath, const std::string& descriptionPath)
{
    HostModel model;
    model.ifcPath = ifcPath;
    const std::unique_ptr<IfcParse::IfcFile> opened = OpenIfcFile(ifcPath);
    IfcParse::IfcFile& file = *opened;

    aggregate_of_instance::ptr products = file.instances_by_type("IfcProduct");
    std::vector<IfcUtil::IfcBaseClass*> ordered;
    if (products) ordered.assign(products->begin(), products->end());
    // Sorting by instance number makes the element order independent of the order the library
    // returns instances in.
    std::sort(ordered.begin(), ordered.end(), [](auto* a, auto* b) { return a->id() < b->id(); });
    const InstanceGuids guids(ifcPath);
    for (auto* product : ordered) {
        model.elements.push_back(guids.Of(*product));
        const auto* entity = dynamic_cast<const Entity*>(product);
        model.globalIds.push_back(entity != nullptr ? TextAttribute(*entity, "GlobalId") : std::string());
    }
    ReadRelations(model, file, guids, "IfcRelContainedInSpatialStructure", "RelatingStructure", "RelatedElements");
    ReadRelations(model, file, guids, "IfcRelAggregates", "RelatingObject", "RelatedObjects");

    const std::string modelName = std::filesystem::path(ifcPath).stem().string();
    // Both default translators write the input file itself.
    model.translators = {{"IFC+SG Translator (IFC4)", ifcPath}, {"General Translator", ifcPath}};
    model.viewMapRoot = DefaultViewMap(file, guids, modelName);
    // The description is applied last, so its entries override the defaults set above.
    if (!descriptionPath.empty()) ApplyDescription(model, descriptionPath);
    return model;
}

}  // namespace HostSim
