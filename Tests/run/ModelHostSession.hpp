#pragma once
// A model host whose function table the add-on's host layer holds, as the module holds it once loaded:
// the validation code under test calls the host exactly as it does inside the module. Special folder 4 is
// a fresh temporary folder.

#include "core/ModelHost.hpp"
#include "host/HostFunctionTable.hpp"
#include "model/HostModel.hpp"
#include "model/IfcGuid.hpp"
#include "support/TempFolder.hpp"
#include "validation/ResultFilePath.hpp"

#include "BV/Guid.hpp"
#include "TQ/Driver.hpp"

#include <string>
#include <vector>

namespace GridmarkTest {

inline const std::string CheckedHouse = std::string(GRIDMARK_FIXTURES_DIR) + "/run/checked-house.ifc";
inline const std::string SmallHouse = std::string(GRIDMARK_FIXTURES_DIR) + "/hostsim/small-house.ifc";
inline const std::string OtherSchema = std::string(GRIDMARK_FIXTURES_DIR) + "/ifc/other_schema.ifc";

// The host's GUID text of an IFC GlobalId.
inline std::string GuidTextOf(const std::string& globalId)
{
    HostSim::GuidBytes bytes{};
    HostSim::ExpandIfcGuid(globalId, bytes);
    return BV::Guid::FromBytes(bytes).ToString();
}

class ModelHostSession {
public:
    explicit ModelHostSession(HostSim::HostModel model) : host(std::move(model))
    {
        host.SetDataFolder(data.Path().string());
        HandOver();
        Gridmark::ResultFilePath.Clear();
        TQ::Driver::ClearAlerts();
    }
    ~ModelHostSession()
    {
        Gridmark::SetHostFunctionTable(nullptr);
        Gridmark::RegistrationToken = nullptr;
        Gridmark::AddOnToken = nullptr;
        Gridmark::ResultFilePath.Clear();
        TQ::Driver::ClearAlerts();
    }
    ModelHostSession(const ModelHostSession&) = delete;
    ModelHostSession& operator=(const ModelHostSession&) = delete;

    // Hands the table over again: empty slots take effect with it.
    void HandOver()
    {
        Gridmark::SetHostFunctionTable(host.BuildFunctionTable());
        Gridmark::RegistrationToken = host.RegistrationTokenValue();
        Gridmark::AddOnToken = host.AddOnTokenValue();
    }

    // The work folder of a model whose containment chain ends at topGlobalId.
    std::filesystem::path WorkFolder(const std::string& topGlobalId) const
    {
        return data.Path() / "Gridmark Validator" / GuidTextOf(topGlobalId);
    }

    static std::vector<std::string> AlertTexts()
    {
        std::vector<std::string> texts;
        for (const TQ::AlertRecord& alert : TQ::Driver::Alerts()) texts.push_back(alert.texts[0]);
        return texts;
    }

    TempFolder data;
    HostSim::ModelHost host;
};

}  // namespace GridmarkTest
