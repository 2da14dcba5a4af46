#pragma once
// The simulated host over a model: the element list, containment, IFC export translators, view map and
// data folder of a HostModel, with the failures its description injects. What the model does not hold
// (issues, selection, menus) stays with the recording host.

#include "core/Host.hpp"
#include "model/HostModel.hpp"

#include "BV/Guid.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace HostSim {

class ModelHost : public Host {
public:
    // What the simulator answers when an export cannot be written (unknown translator, no target, a file
    // that cannot be copied).
    static constexpr HostErrorCode ExportFailed = static_cast<HostErrorCode>(0x81060100u);
    // What it answers for a translator it did not hand out.
    static constexpr HostErrorCode UnknownTranslator = static_cast<HostErrorCode>(0x81060101u);
    // The navigator map the view map is.
    static constexpr std::int32_t ViewMapId = 2;

    // Throws std::invalid_argument when a failure names no host operation.
    explicit ModelHost(HostModel model);

    const HostModel& LoadedModel() const { return model_; }
    // Special folder 4; an empty folder leaves the question to the recording host.
    void SetDataFolder(const std::string& folder) { model_.dataFolder = folder; }
    // Which file a translator writes (by its index in the host's order).
    void SetTranslatorFile(std::size_t index, const std::string& ifcFile) { model_.translators.at(index).ifcFile = ifcFile; }

    // The host element of an IFC GlobalId of the model (also what the object accessor answers from).
    std::optional<API_Guid> ElementOfGlobalId(const std::string& globalId) const;

    static API_Guid ToAPIGuid(const GuidBytes& bytes);

    // The names of the translators whose relations were asked for, in the order asked.
    const std::vector<std::string>& RelationRequests() const { return relationRequests_; }

protected:
    HostErrorCode GetElementList(const API_ElemType& type, BV::Array<API_Guid>& elements) override;
    HostErrorCode GetIFCExportTranslators(BV::Array<API_IFCTranslatorIdentifier>& translators) override;
    HostErrorCode GetTranslatorRelations(const API_IFCTranslatorIdentifier& translator, TranslatorRelations& relations) override;
    HostErrorCode GetNavigatorSet(NavigatorSetRecord& set) override;
    HostErrorCode GetNavigatorChildItems(const API_NavigatorItem& parent, BV::Array<API_NavigatorItem>& children) override;
    HostErrorCode ExportModelToFile(const FileSaveRecord& save, const IFCSaveParameters& parameters) override;
    HostErrorCode GetSpecialFolder(std::int32_t folder, FW::Location& location) override;

private:
    const ExportTranslator* FindTranslator(const API_IFCTranslatorIdentifier& translator) const;

    HostModel model_;
    std::unordered_map<BV::Guid, const ViewMapItem*> viewItems_;  // into model_, whose view map stays as loaded
    std::vector<std::string> relationRequests_;
};

// The host's record of one view-map item.
API_NavigatorItem MakeNavigatorItem(const ViewMapItem& item, std::int32_t mapId);

}  // namespace HostSim
