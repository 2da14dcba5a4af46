#pragma once
// The simulated host application: loads an add-on module, hands it the host function table, runs its
// entry points in the host's order, delivers menu commands and unloads it. Every host operation is a
// virtual member with a simple recording implementation; a subclass (or a later host model) overrides
// what it needs. Any operation can be made to answer an error code, or its slot left empty.

#include "core/HostOperation.hpp"

#include "BV/Array.hpp"
#include "BV/UniString.hpp"
#include "KM/MemoryResourceModule.hpp"
#include "OLX/ElementLookup.hpp"
#include "PLAPI/Result.hpp"
#include "SDK/API_Guid.hpp"
#include "SDK/API_IFCTranslatorIdentifier.hpp"
#include "SDK/API_NavigatorItem.hpp"
#include "SDK/API_Neig.hpp"
#include "SDK/AddOnEnvironmentRecord.hpp"
#include "SDK/ExportedEntries.hpp"
#include "SDK/FileSaveRecord.hpp"
#include "SDK/HostFunctionTable.hpp"
#include "SDK/IFCSaveParameters.hpp"
#include "SDK/IssueCommentRecord.hpp"
#include "SDK/IssueRecord.hpp"
#include "SDK/MenuCommandRecord.hpp"
#include "SDK/MenuRegistrationRecord.hpp"
#include "SDK/NavigatorSetRecord.hpp"
#include "SDK/TranslatorRelations.hpp"

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace FW {
class Location;
}

namespace HostSim {

struct ReportLine {
    std::string text;
    bool withAlert = false;
};

struct RegisteredMenu {
    MenuRegistrationRecord record;
    std::string title;     // item 1 of the menu's string list in the module's resources
    std::string itemText;  // item 2
};

// One host operation as it arrived: the tokens it passed (the second only for the add-on's identifier).
struct OperationCall {
    HostOperation operation;
    HostToken token = nullptr;
    HostToken secondToken = nullptr;
};

struct Issue {
    API_Guid guid;
    std::string name;
    std::vector<API_Guid> elements;
    std::vector<std::string> comments;
};

struct ExportRequest {
    std::int32_t fileType = 0;
    std::string targetPath;
    std::string translatorName;
};

// What the recording operations answer with; a later host model fills it from a real model.
struct SimpleModel {
    bool environmentAnswer = true;
    API_Guid addOnGuid = GuidToAPIGuid(BV::Guid("47524D4B-5641-4C44-8000-000000000001"));
    std::vector<API_Guid> elements;
    std::vector<std::string> translatorNames;
    std::vector<std::pair<std::string, std::string>> containment;  // GUID text -> container's GUID text
    std::map<std::int32_t, std::string> specialFolders;              // folder number -> path
    API_Guid viewMapRoot;
    std::map<std::string, std::vector<API_NavigatorItem>> navigatorChildren;  // parent's GUID text -> children
    std::map<std::string, API_Guid> elementsByGlobalId;  // IFC GlobalId -> host element, for the object accessor
};

// The two questions of the IFC object accessor, each of which can be made to answer an error.
enum class ObjectAccessStep { FindElementsByGlobalId, GetAPIElementID };

class Host {
public:
    // Answered by operations the simulator cannot serve (an unknown command code, an unknown menu).
    static constexpr HostErrorCode NotServed = -1;

    Host();
    virtual ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // --- loading -------------------------------------------------------------------------------------
    // dlopen, both exports found, and the entry record fetched. False with LoadError() otherwise.
    bool Load(const std::string& modulePath);
    const std::string& LoadError() const { return loadError_; }
    bool IsLoaded() const { return module_ != nullptr; }
    // Calls GetExportedFuncAddrs on a record of the caller's (to see exactly what it writes).
    void CallGetExportedFuncAddrs(ExportedEntries& entries);
    const ExportedEntries& Entries() const { return entries_; }
    bool EntriesValid() const;

    // The table the host hands over: every offered operation's slot, minus the slots left empty.
    const HostFunction* BuildFunctionTable();
    HostErrorCode HandOverFunctionTable();
    HostErrorCode CallEnvironmentCheck();
    AddOnEnvironmentRecord& EnvironmentRecord() { return environment_; }
    HostErrorCode CallRegistration();
    HostErrorCode CallInitialization();
    HostErrorCode CallRelease();
    void Unload();

    // The host's order: load, entry record checked, table, environment check, registration, initialisation.
    // False at the first step that fails (an entry answering non-zero, the environment check answering 0).
    bool Start(const std::string& modulePath);
    // Release, then unload.
    void Finish();

    HostErrorCode DeliverMenuCommand(std::int16_t menuId, std::int32_t itemIndex);

    HostToken RegistrationTokenValue() const { return const_cast<int*>(&registrationTokenTarget_); }
    HostToken AddOnTokenValue() const { return const_cast<int*>(&addOnTokenTarget_); }

    // --- failures ------------------------------------------------------------------------------------
    void FailOperation(HostOperation operation, HostErrorCode code) { failures_[operation] = code; }
    // The operation's next calls answer these codes in turn, NoError serving the call as usual (for example
    // a host that refuses the first two issues and creates the third); later calls are as before.
    void AnswerNextCalls(HostOperation operation, std::vector<HostErrorCode> codes)
    {
        queuedAnswers_[operation].assign(codes.begin(), codes.end());
    }
    // Takes effect with the next table handed over; operations reached through a command code share a slot.
    void EmptySlot(HostOperation operation) { emptySlots_.insert(HostOperationSlot(operation)); }
    void ClearFailures();
    void FailObjectAccess(ObjectAccessStep step, std::int32_t code) { objectAccessFailures_[step] = code; }

    // --- what happened -------------------------------------------------------------------------------
    const std::vector<ReportLine>& SessionReport() const { return report_; }
    std::vector<std::string> Alerts() const;
    // Complete lines written to the platform's debug output while this host lived.
    std::vector<std::string> DebugLines() const;
    const std::vector<RegisteredMenu>& Menus() const { return menus_; }
    bool HasMenuHandler(std::int16_t menuId) const { return handlers_.count(menuId) != 0; }
    const std::vector<OperationCall>& Calls() const { return calls_; }
    std::size_t CallCount(HostOperation operation) const;
    // Breaches of the interface's rules: wrong tokens, report lines whose values do not fit their format.
    const std::vector<std::string>& Faults() const { return faults_; }

    SimpleModel& Model() { return model_; }
    const SimpleModel& Model() const { return model_; }
    const std::vector<API_Guid>& Selection() const { return selection_; }
    const std::vector<Issue>& Issues() const { return issues_; }
    const std::vector<ExportRequest>& Exports() const { return exports_; }
    const std::vector<std::string>& ViewCommands() const { return viewCommands_; }
    std::size_t DoubleClickCommands() const { return doubleClickCommands_; }
    const std::vector<std::string>& NamedCommands() const { return namedCommands_; }
    const std::vector<bool>& PaletteCreatedCalls() const { return paletteCreatedCalls_; }
    // Every GlobalId the object accessor was asked for, in order.
    const std::vector<std::string>& GlobalIdLookups() const { return globalIdLookups_; }

    // The loaded module's own resource cache (InvalidResModule when none is open).
    GSResModule ModuleResources() const;

    // The host application's own resources (icons by id) as the platform's application resource module.
    KM::MemoryResourceModule& ApplicationResources() { return applicationResources_; }

protected:
    virtual HostErrorCode RegisterMenu(const MenuRegistrationRecord& record);
    virtual HostErrorCode InstallMenuHandler(std::int16_t menuId, MenuCommandHandlerProc handler);
    virtual bool QueryEnvironment(std::int32_t what);
    virtual API_Guid GetAddOnGuid();
    virtual HostErrorCode WriteSessionReport(const std::string& line, bool withAlert);
    virtual HostErrorCode RunNamedCommand(const BV::UniString& name, NamedCommandProc command, void* context);
    virtual HostErrorCode GetElementList(const API_ElemType& type, BV::Array<API_Guid>& elements);
    virtual HostErrorCode GetIFCExportTranslators(BV::Array<API_IFCTranslatorIdentifier>& translators);
    virtual HostErrorCode GetTranslatorRelations(const API_IFCTranslatorIdentifier& translator, TranslatorRelations& relations);
    virtual void PaletteCreated(bool value);
    virtual HostErrorCode CreateIssue(IssueRecord& issue);
    virtual HostErrorCode AttachElementsToIssue(const IssueRecord& issue, const BV::Array<API_Guid>& elements);
    virtual HostErrorCode AddIssueComment(const API_Guid& issueId, const IssueCommentRecord& comment);
    virtual HostErrorCode GetNavigatorSet(NavigatorSetRecord& set);
    virtual HostErrorCode GetNavigatorChildItems(const API_NavigatorItem& parent, BV::Array<API_NavigatorItem>& children);
    virtual HostErrorCode ExportModelToFile(const FileSaveRecord& save, const IFCSaveParameters& parameters);
    virtual HostErrorCode GetSpecialFolder(std::int32_t folder, FW::Location& location);
    virtual HostErrorCode ViewCommand(const std::string& viewGuidText);
    virtual HostErrorCode DoubleClickCommand();
    virtual HostErrorCode ClearSelection();
    virtual HostErrorCode SelectElements(const BV::Array<API_Neig>& selection, bool add);
    // The object accessor: objects by GlobalId from Model().elementsByGlobalId, for the model's add-on only.
    virtual PLAPI::Result<OLX::ObjectIDSet> FindElementsByGlobalId(const API_Guid& addOnId, const BV::UniString& globalId);
    virtual PLAPI::Result<API_Guid> GetAPIElementID(const API_Guid& addOnId, const OLX::ObjectID& object);

    void AddFault(const std::string& fault) { faults_.push_back(fault); }

private:
    struct Slots;
    friend struct Slots;
    struct ObjectAccess;
    friend struct ObjectAccess;

    static Host& Current();
    static void TakeDebugOutput(void* context, const char* text);
    // Records the call and checks its token; the injected code, if any.
    std::optional<HostErrorCode> Arrive(HostOperation operation, HostToken token, HostToken secondToken = nullptr);
    HostErrorCode NavigatorByCode(HostToken token, std::uint32_t code, void* par1, void* par2);
    HostErrorCode QueryByCode(HostToken token, std::uint32_t code, void* par1, void* par2);
    HostErrorCode CommandByCode(HostToken token, std::uint32_t code, void* par1, void* par2);
    std::string ReadModuleString(std::int16_t listId, std::int16_t index) const;

    static Host* current_;

    int registrationTokenTarget_ = 0;
    int addOnTokenTarget_ = 0;

    void* module_ = nullptr;
    const void* moduleBase_ = nullptr;
    std::string loadError_;
    GetExportedFuncAddrsProc getExported_ = nullptr;
    SetImportedFuncAddrsProc setImported_ = nullptr;
    ExportedEntries entries_{};
    std::array<HostFunction, HostFunctionCount> table_{};
    AddOnEnvironmentRecord environment_;
    bool registered_ = false;
    bool initialised_ = false;

    std::map<HostOperation, HostErrorCode> failures_;
    std::map<HostOperation, std::deque<HostErrorCode>> queuedAnswers_;
    std::set<HostSlot> emptySlots_;

    std::vector<ReportLine> report_;
    std::string debugText_;
    std::vector<RegisteredMenu> menus_;
    std::map<std::int16_t, MenuCommandHandlerProc> handlers_;
    std::vector<OperationCall> calls_;
    std::vector<std::string> faults_;

    SimpleModel model_;
    std::vector<API_Guid> selection_;
    std::vector<Issue> issues_;
    std::vector<ExportRequest> exports_;
    std::vector<std::string> viewCommands_;
    std::size_t doubleClickCommands_ = 0;
    std::vector<std::string> namedCommands_;
    std::vector<bool> paletteCreatedCalls_;
    std::map<ObjectAccessStep, std::int32_t> objectAccessFailures_;
    std::vector<std::string> globalIdLookups_;
    std::map<std::string, std::uint64_t> objectNumbers_;  // GlobalId -> its object's number
    std::vector<API_Guid> objects_;                        // object number - 1 -> host element

    KM::MemoryResourceModule applicationResources_;
    void* previousDebugContext_ = nullptr;
    void (*previousDebugSink_)(void*, const char*) = nullptr;
};

}  // namespace HostSim
