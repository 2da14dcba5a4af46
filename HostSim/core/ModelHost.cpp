/*
 * Serves a loaded HostModel through the Host operations: element lists, IFC export translators and
 * their containment relations, view-map navigator items, the export copy and the data folder. The
 * constructor indexes the view map by GUID once, registers each GlobalId with the object accessor,
 * then applies the injected failures, so an unknown operation name stops construction. Translators
 * are handed out as memory handles holding their index, which FindTranslator reads back on later
 * calls. Questions the model cannot answer fall through to the base Host.
 */
#include "core/ModelHost.hpp"

#include "BM/MemoryHandle.hpp"
#include "BV/Guid.hpp"
#include "FW/Location.hpp"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <unordered_map>
#include <vector>

namespace HostSim {

namespace {

// Every item of the map by its GUID, the first in depth-first order where two share one, as a walk from
// the root would find it.
std::unordered_map<BV::Guid, const ViewMapItem*> IndexViewItems(const ViewMapItem& root)
{
    std::unordered_map<BV::Guid, const ViewMapItem*> items;
    // Iterative preorder walk: children are pushed in reverse so the first child is popped next.
    // For example, root with children A and B pushes B then A, and A is visited before B.
    std::vector<const ViewMapItem*> stack{&root};
    while (!stack.empty()) {
        const ViewMapItem* item = stack.back();
        stack.pop_back();
        // emplace leaves an existing key untouched, so where two items share a GUID the earlier
        // one in the walk is kept.
        items.emplace(BV::Guid::FromBytes(item->guid), item);
        for (auto child = item->children.rbegin(); child != item->children.rend(); ++child) stack.push_back(&*child);
    }
    return items;
}

}  // namespace

API_Guid ModelHost::ToAPIGuid(const GuidBytes& bytes) { return GuidToAPIGuid(BV::Guid::FromBytes(bytes)); }

API_NavigatorItem MakeNavigatorItem(const ViewMapItem& item, std::int32_t mapId)
{
    API_NavigatorItem record{};
    const std::u16string name(BV::UniString(item.name).Units());
    // The record is value-initialised, and copying at most capacity minus one units leaves a
    // terminating zero even when a long name is cut.
    const std::size_t nameLength = std::min(name.size(), std::size(record.uName) - 1);
    std::copy_n(name.begin(), nameLength, record.uName);
    const std::size_t idLength = std::min(item.id.size(), sizeof record.uiId - 1);
    std::memcpy(record.uiId, item.id.data(), idLength);
    record.guid = ModelHost::ToAPIGuid(item.guid);
    record.mapId = mapId;
    // The item's type number is cast as it stands, without checking.
    record.itemType = static_cast<API_NavigatorItemTypeID>(item.type);
    return record;
}

// model_ is declared before viewItems_, so the index is built over the member's own view map and
// not over the moved-from argument.
ModelHost::ModelHost(HostModel model) : model_(std::move(model)), viewItems_(IndexViewItems(model_.viewMapRoot))
{
    // The object accessor finds the model's elements by GlobalId.
    for (std::size_t i = 0; i < model_.elements.size() && i < model_.globalIds.size(); ++i)
        Model().elementsByGlobalId.emplace(model_.globalIds[i], ToAPIGuid(model_.elements[i]));
    // failures is a std::map, so failures are applied in name order.
    for (const auto& [name, failure] : model_.failures) {
        const auto operation = HostOperationFromName(name);
        if (!operation) throw std::invalid_argument("no host operation is named \"" + name + "\"");
        if (failure.emptySlot)
            EmptySlot(*operation);
        else
            FailOperation(*operation, failure.code);
    }
}

std::optional<API_Guid> ModelHost::ElementOfGlobalId(const std::string& globalId) const
{
    const auto& elements = Model().elementsByGlobalId;
    const auto found = elements.find(globalId);
    if (found == elements.end()) return std::nullopt;
    return found->second;
}

const ExportTranslator* ModelHost::FindTranslator(const API_IFCTranslatorIdentifier& translator) const
{
    // The handle holds the translator's index, as this host handed it out.
    if (translator.innerReference == nullptr || BMGetHandleSize(translator.innerReference) != sizeof(std::size_t)) return nullptr;
    std::size_t index = 0;
    std::memcpy(&index, *translator.innerReference, sizeof index);
    // An index past the current translator list also gives nullptr.
    return index < model_.translators.size() ? &model_.translators[index] : nullptr;
}

HostErrorCode ModelHost::GetElementList(const API_ElemType&, BV::Array<API_Guid>& elements)
{
    // The element type is ignored: every element is appended after whatever the array already
    // holds.
    for (const GuidBytes& element : model_.elements) elements.Push(ToAPIGuid(element));
    return NoError;
}

HostErrorCode ModelHost::GetIFCExportTranslators(BV::Array<API_IFCTranslatorIdentifier>& translators)
{
    for (std::size_t i = 0; i < model_.translators.size(); ++i) {
        API_IFCTranslatorIdentifier translator;
        // Each call allocates a fresh handle for each translator, holding its position in
        // model_.translators.
        translator.innerReference = BMAllocateHandle(sizeof i);
        std::memcpy(*translator.innerReference, &i, sizeof i);
        translator.name = BV::UniString(model_.translators[i].name);
        translators.Push(translator);
    }
    return NoError;
}

HostErrorCode ModelHost::GetTranslatorRelations(const API_IFCTranslatorIdentifier& translator, TranslatorRelations& relations)
{
    // The name is recorded before the lookup, so requests for unknown translators also appear in
    // RelationRequests.
    relationRequests_.push_back(translator.name.ToCStr());
    if (FindTranslator(translator) == nullptr) return UnknownTranslator;
    // Keyed as the add-on writes an element's GUID; an element's first container is its container.
    for (const auto& [element, container] : model_.containment)
        relations.containment.Add(BV::Guid::FromBytes(element).ToUniString(), BV::Guid::FromBytes(container).ToUniString());
    return NoError;
}

HostErrorCode ModelHost::GetNavigatorSet(NavigatorSetRecord& set)
{
    set.rootGuid = ToAPIGuid(model_.viewMapRoot.guid);
    return NoError;
}

HostErrorCode ModelHost::GetNavigatorChildItems(const API_NavigatorItem& parent, BV::Array<API_NavigatorItem>& children)
{
    const auto found = viewItems_.find(APIGuidToGuid(parent.guid));
    // An unknown parent is not an error; the call answers NoError and leaves children unchanged.
    if (found == viewItems_.end()) return NoError;
    const ViewMapItem* item = found->second;
    // A navigator record is 3,384 bytes: growing the array one doubling at a time would copy and fault in
    // as much again for a folder of thousands of storeys.
    children.EnsureCapacity(children.GetSize() + item->children.size());
    // Every child is tagged ViewMapId, whichever map the parent record named.
    for (const ViewMapItem& child : item->children) children.Push(MakeNavigatorItem(child, ViewMapId));
    return NoError;
}

HostErrorCode ModelHost::ExportModelToFile(const FileSaveRecord& save, const IFCSaveParameters& parameters)
{
    // The base host's handling runs first, whatever the outcome below.
    Host::ExportModelToFile(save, parameters);
    const ExportTranslator* translator = FindTranslator(parameters.translator);
    if (translator == nullptr || save.targetLocation == nullptr || save.targetLocation->IsEmpty()) return ExportFailed;
    std::error_code error;
    // The error_code overload reports failure through error instead of throwing, and any existing
    // target is replaced.
    std::filesystem::copy_file(translator->ifcFile, save.targetLocation->ToNativePath(),
                               std::filesystem::copy_options::overwrite_existing, error);
    return error ? ExportFailed : NoError;
}

HostErrorCode ModelHost::GetSpecialFolder(std::int32_t folder, FW::Location& location)
{
    // Only folder 4 with a configured data folder is answered here; every other request goes to
    // the base host.
    if (folder != 4 || model_.dataFolder.empty()) return Host::GetSpecialFolder(folder, location);
    location = FW::Location(BV::UniString(model_.dataFolder));
    return NoError;
}

}  // namespace HostSim
