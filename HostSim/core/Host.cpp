/*
 * Simulates the host application for one add-on shared library: it loads the library with dlopen,
 * reads its exported entry record, hands it a table of host functions and runs the environment
 * check, registration and initialisation in that order, which Start enforces. Each function in the
 * table is a static member of Slots that reaches the single live host through current_. It calls
 * Arrive to log the call, check the tokens and apply any injected failure, then forwards to a
 * recording member that answers from model_ and appends to the host's records (menus, report,
 * issues, selection, exports and so on). The constructor also installs application icons, a debug
 * output sink and an object lookup, and the destructor removes them.
 */
#include "core/Host.hpp"

#include "core/ReportFormatter.hpp"

#include "BM/MemoryHandle.hpp"
#include "BV/DebugOutput.hpp"
#include "BV/ModuleServices.hpp"
#include "FW/Location.hpp"
#include "KM/ModuleImageCache.hpp"
#include "KM/StringList.hpp"

#include <dlfcn.h>

#include <cstring>
#include <stdexcept>

namespace HostSim {

namespace {

// The host application's icons that add-ons show, as plain one-colour images.
constexpr int ApplicationIcons[] = {601, 994, 9906, 9947, 9948, 9951, 10006, 10819, 12587, 12779, 24006};

// Builds ASCII PPM text for a size×size image in which every pixel has the same colour (shade,
// 255-shade, 128). The constructor passes icon % 256, so for icon 601 the shade is 89 and each
// pixel is "89 166 128".
std::string PlainIcon(int size, int shade)
{
    std::string image = "P3\n" + std::to_string(size) + " " + std::to_string(size) + "\n255\n";
    const std::string pixel = std::to_string(shade) + " " + std::to_string(255 - shade) + " 128 ";
    for (int i = 0; i < size * size; ++i) image += pixel;
    image += "\n";
    return image;
}

std::string GuidText(const API_Guid& guid) { return APIGuidToGuid(guid).ToString(); }

// What the object accessor answers for an add-on other than the model's, and for an object it never named.
constexpr std::int32_t ErrorUnknownAddOn = static_cast<std::int32_t>(0x81070002u);
constexpr std::int32_t ErrorUnknownObject = static_cast<std::int32_t>(0x81070003u);

}  // namespace

// Set by the constructor and cleared by the destructor; the static slot functions and ObjectAccess
// reach the host only through it.
Host* Host::current_ = nullptr;

// The functions in the table: each finds the host, records the call and hands it on.
struct Host::Slots {
    // Each slot calls Arrive first; when Arrive answers a code, that code goes back to the add-on
    // and the operation itself never runs.
    static HostErrorCode RegisterMenu(MenuRegistrationRecord record)
    {
        if (const auto code = Current().Arrive(HostOperation::RegisterMenu, nullptr)) return *code;
        return Current().RegisterMenu(record);
    }
    static HostErrorCode InstallMenuHandler(HostToken token, std::int16_t menuId, MenuCommandHandlerProc handler)
    {
        if (const auto code = Current().Arrive(HostOperation::InstallMenuHandler, token)) return *code;
        return Current().InstallMenuHandler(menuId, handler);
    }
    // Slots with no error code to answer signal an injected failure another way: QueryEnvironment
    // answers false, GetAddOnGuid answers a zeroed API_Guid, and PaletteCreatedCall just returns.
    static bool QueryEnvironment(HostToken token, std::int32_t what)
    {
        if (Current().Arrive(HostOperation::QueryEnvironment, token)) return false;
        return Current().QueryEnvironment(what);
    }
    static API_Guid GetAddOnGuid(HostToken registrationToken, HostToken addOnToken)
    {
        // Both tokens go to Arrive so it can check the registration token and the add-on token
        // separately.
        if (Current().Arrive(HostOperation::GetAddOnGuid, registrationToken, addOnToken)) return API_Guid{};
        return Current().GetAddOnGuid();
    }
    static HostErrorCode WriteSessionReport(HostToken token, const char* format, bool withAlert, const HostReportValue* values,
                                            std::size_t count)
    {
        Host& host = Current();
        if (const auto code = host.Arrive(HostOperation::WriteSessionReport, token)) return *code;
        return host.WriteSessionReport(FormatReportLine(format, values, count, host.faults_), withAlert);
    }
    static HostErrorCode RunNamedCommand(HostToken token, const BV::UniString* name, NamedCommandProc command, void* context)
    {
        if (const auto code = Current().Arrive(HostOperation::RunNamedCommand, token)) return *code;
        // A null name is recorded as an empty string, and the command runs at once, its result
        // going back to the add-on.
        return Current().RunNamedCommand(name != nullptr ? *name : BV::UniString(), command, context);
    }
    static HostErrorCode GetElementList(HostToken token, const API_ElemType* type, BV::Array<API_Guid>* elements, std::int32_t,
                                        const API_Guid*)
    {
        // The pointers the add-on passes are dereferenced as given, so they must not be null.
        if (const auto code = Current().Arrive(HostOperation::GetElementList, token)) return *code;
        return Current().GetElementList(*type, *elements);
    }
    static HostErrorCode GetIFCExportTranslators(HostToken token, BV::Array<API_IFCTranslatorIdentifier>* translators)
    {
        if (const auto code = Current().Arrive(HostOperation::GetIFCExportTranslators, token)) return *code;
        return Current().GetIFCExportTranslators(*translators);
    }
    static HostErrorCode GetTranslatorRelations(HostToken token, const API_IFCTranslatorIdentifier* translator,
                                                TranslatorRelations* relations)
    {
        if (const auto code = Current().Arrive(HostOperation::GetTranslatorRelations, token)) return *code;
        return Current().GetTranslatorRelations(*translator, *relations);
    }
    static void PaletteCreatedCall(HostToken token, bool value)
    {
        if (Current().Arrive(HostOperation::PaletteCreatedCall, token)) return;
        Current().PaletteCreated(value);
    }
    static HostErrorCode CreateIssue(HostToken token, IssueRecord* issue)
    {
        if (const auto code = Current().Arrive(HostOperation::CreateIssue, token)) return *code;
        return Current().CreateIssue(*issue);
    }
    static HostErrorCode AttachElementsToIssue(HostToken token, const IssueRecord* issue, const BV::Array<API_Guid>* elements,
                                               std::int32_t, std::int32_t)
    {
        if (const auto code = Current().Arrive(HostOperation::AttachElementsToIssue, token)) return *code;
        return Current().AttachElementsToIssue(*issue, *elements);
    }
    static HostErrorCode AddIssueComment(HostToken token, const API_Guid* issueId, const IssueCommentRecord* comment)
    {
        if (const auto code = Current().Arrive(HostOperation::AddIssueComment, token)) return *code;
        return Current().AddIssueComment(*issueId, *comment);
    }
    static HostErrorCode NavigatorByCode(HostToken token, std::uint32_t code, void* par1, void* par2, std::intptr_t, std::intptr_t)
    {
        // The three by-code slots do not call Arrive here: the Host member picks the HostOperation
        // from the code and calls Arrive itself, so an unknown code records no call.
        return Current().NavigatorByCode(token, code, par1, par2);
    }
    static HostErrorCode QueryByCode(HostToken token, std::uint32_t code, void* par1, void* par2)
    {
        return Current().QueryByCode(token, code, par1, par2);
    }
    static HostErrorCode CommandByCode(HostToken token, std::uint32_t code, void* par1, void* par2, std::intptr_t)
    {
        return Current().CommandByCode(token, code, par1, par2);
    }
    static HostErrorCode ClearSelection(HostToken token)
    {
        if (const auto code = Current().Arrive(HostOperation::ClearSelection, token)) return *code;
        return Current().ClearSelection();
    }
    static HostErrorCode SelectElements(HostToken token, const BV::Array<API_Neig>* selection, bool add)
    {
        if (const auto code = Current().Arrive(HostOperation::SelectElements, token)) return *code;
        return Current().SelectElements(*selection, add);
    }

    // HostSlotFunction<slot> ties the function's type to its slot, so a function with the wrong
    // signature for a slot fails to compile before it is stored as a plain HostFunction.
    template <HostSlot slot>
    static void Put(std::array<HostFunction, HostFunctionCount>& table, HostSlotFunction<slot> function)
    {
        table[static_cast<std::size_t>(slot)] = reinterpret_cast<HostFunction>(function);
    }
};

// The object accessor's questions reach the current host's virtual members.
struct Host::ObjectAccess final : OLX::ElementLookup {
    // Forwarding through Current() means a lookup made while no host is live throws
    // std::logic_error.
    PLAPI::Result<OLX::ObjectIDSet> FindElementsByGlobalId(const API_Guid& addOnId, const BV::UniString& globalId) override
    {
        return Current().FindElementsByGlobalId(addOnId, globalId);
    }
    PLAPI::Result<API_Guid> GetAPIElementID(const API_Guid& addOnId, const OLX::ObjectID& object) override
    {
        return Current().GetAPIElementID(addOnId, object);
    }
};

Host::Host()
{
    // Only one host may be live, because the static slots and the global hooks installed below all
    // point at current_.
    if (current_ != nullptr) throw std::logic_error("one simulated host at a time");
    current_ = this;
    previousDebugSink_ = BV::SetDebugOutputSink(&Host::TakeDebugOutput, this, &previousDebugContext_);
    for (const int icon : ApplicationIcons) {
        // Each icon is registered in two sizes, 18 and 36 pixels, under the "&96" and "&192" tags.
        applicationResources_.Add("ICON", icon, PlainIcon(18, icon % 256), "&96");
        applicationResources_.Add("ICON", icon, PlainIcon(36, icon % 256), "&192");
    }
    KM::SetApplicationResourceModule(&applicationResources_);
    // The accessor is a function-local static, so it outlives any one host; the destructor unsets
    // the lookup.
    static ObjectAccess objectAccess;
    OLX::SetElementLookup(&objectAccess);
}

Host::~Host()
{
    // The add-on is released while current_ and the hooks still point here, so calls it makes
    // during release reach this host.
    if (IsLoaded()) Finish();
    KM::SetApplicationResourceModule(nullptr);
    OLX::SetElementLookup(nullptr);
    BV::SetDebugOutputSink(previousDebugSink_, previousDebugContext_);
    current_ = nullptr;
}

Host& Host::Current()
{
    if (current_ == nullptr) throw std::logic_error("host operation called without a simulated host");
    return *current_;
}

// Appends the text as it arrives; DebugLines later splits it into lines.
void Host::TakeDebugOutput(void* context, const char* text) { static_cast<Host*>(context)->debugText_ += text; }

bool Host::Load(const std::string& modulePath)
{
    loadError_.clear();
    if (IsLoaded()) {
        loadError_ = "a module is already loaded";
        return false;
    }
    // RTLD_NOW resolves every symbol at load, so a missing symbol fails here rather than on first
    // use; RTLD_LOCAL keeps the module's symbols out of libraries loaded later.
    module_ = dlopen(modulePath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module_ == nullptr) {
        const char* error = dlerror();
        loadError_ = error != nullptr ? error : "dlopen failed";
        return false;
    }
    getExported_ = reinterpret_cast<GetExportedFuncAddrsProc>(dlsym(module_, GetExportedFuncAddrsName));
    setImported_ = reinterpret_cast<SetImportedFuncAddrsProc>(dlsym(module_, SetImportedFuncAddrsName));
    if (getExported_ == nullptr || setImported_ == nullptr) {
        loadError_ = "the module lacks an export";
        Unload();
        return false;
    }
    // The module base is taken from the address of an exported function; ModuleResources later
    // looks up the module's resources by it.
    moduleBase_ = BV::GetModuleHandleOf(reinterpret_cast<const void*>(getExported_));
    CallGetExportedFuncAddrs(entries_);
    return true;
}

void Host::CallGetExportedFuncAddrs(ExportedEntries& entries) { getExported_(&entries); }

bool Host::EntriesValid() const
{
    // The version and release codes must match exactly, and all four entry points must be
    // non-null.
    return entries_.interfaceVersionCode == InterfaceVersionCode && entries_.hostReleaseCode == HostReleaseCode &&
           entries_.checkEnvironment != nullptr && entries_.registerInterface != nullptr && entries_.initialize != nullptr &&
           entries_.freeData != nullptr;
}

const HostFunction* Host::BuildFunctionTable()
{
    // Every slot is nulled first, so slots not listed below stay null. emptySlots_ is applied last
    // and overrides the list, which lets a test withhold a function the add-on expects.
    table_.fill(nullptr);
    Slots::Put<HostSlot::RegisterMenu>(table_, &Slots::RegisterMenu);
    Slots::Put<HostSlot::InstallMenuHandler>(table_, &Slots::InstallMenuHandler);
    Slots::Put<HostSlot::QueryEnvironment>(table_, &Slots::QueryEnvironment);
    Slots::Put<HostSlot::GetAddOnGuid>(table_, &Slots::GetAddOnGuid);
    Slots::Put<HostSlot::WriteSessionReport>(table_, &Slots::WriteSessionReport);
    Slots::Put<HostSlot::RunNamedCommand>(table_, &Slots::RunNamedCommand);
    Slots::Put<HostSlot::GetElementList>(table_, &Slots::GetElementList);
    Slots::Put<HostSlot::GetIFCExportTranslators>(table_, &Slots::GetIFCExportTranslators);
    Slots::Put<HostSlot::GetTranslatorRelations>(table_, &Slots::GetTranslatorRelations);
    Slots::Put<HostSlot::PaletteCreatedCall>(table_, &Slots::PaletteCreatedCall);
    Slots::Put<HostSlot::CreateIssue>(table_, &Slots::CreateIssue);
    Slots::Put<HostSlot::AttachElementsToIssue>(table_, &Slots::AttachElementsToIssue);
    Slots::Put<HostSlot::AddIssueComment>(table_, &Slots::AddIssueComment);
    Slots::Put<HostSlot::NavigatorByCode>(table_, &Slots::NavigatorByCode);
    Slots::Put<HostSlot::QueryByCode>(table_, &Slots::QueryByCode);
    Slots::Put<HostSlot::CommandByCode>(table_, &Slots::CommandByCode);
    Slots::Put<HostSlot::ClearSelection>(table_, &Slots::ClearSelection);
    Slots::Put<HostSlot::SelectElements>(table_, &Slots::SelectElements);
    for (const HostSlot slot : emptySlots_) table_[static_cast<std::size_t>(slot)] = nullptr;
    return table_.data();
}

HostErrorCode Host::HandOverFunctionTable() { return setImported_(BuildFunctionTable()); }

HostErrorCode Host::CallEnvironmentCheck() { return entries_.checkEnvironment(&environment_); }

HostErrorCode Host::CallRegistration()
{
    // The flag is set before the call so that a GetAddOnGuid made during registration passes the
    // token check in Arrive.
    registered_ = true;
    return entries_.registerInterface(RegistrationTokenValue());
}

HostErrorCode Host::CallInitialization()
{
    // Set before the call so that calls made during initialize already expect the add-on token.
    initialised_ = true;
    return entries_.initialize(AddOnTokenValue());
}

HostErrorCode Host::CallRelease()
{
    // freeData runs while initialised_ is still true, so calls the add-on makes during release
    // pass the token check.
    const HostErrorCode code = entries_.freeData();
    initialised_ = false;
    handlers_.clear();
    return code;
}

void Host::Unload()
{
    if (module_ != nullptr) dlclose(module_);
    module_ = nullptr;
    moduleBase_ = nullptr;
    getExported_ = nullptr;
    setImported_ = nullptr;
    entries_ = ExportedEntries{};
    registered_ = false;
    initialised_ = false;
    handlers_.clear();
}

bool Host::Start(const std::string& modulePath)
{
    // A failure after Load leaves the module loaded with loadError_ set; Finish or the destructor
    // unloads it. The environment check counts as failed only when it answers 0, while the other
    // steps must answer NoError.
    if (!Load(modulePath)) return false;
    if (!EntriesValid()) {
        loadError_ = "the entry record is not one this host can load";
        return false;
    }
    if (HandOverFunctionTable() != NoError) {
        loadError_ = "the module refused the function table";
        return false;
    }
    if (CallEnvironmentCheck() == 0) {
        loadError_ = "the environment check answered 0";
        return false;
    }
    if (const HostErrorCode code = CallRegistration(); code != NoError) {
        loadError_ = "registration answered " + std::to_string(code);
        return false;
    }
    if (const HostErrorCode code = CallInitialization(); code != NoError) {
        loadError_ = "initialisation answered " + std::to_string(code);
        return false;
    }
    return true;
}

void Host::Finish()
{
    if (initialised_) CallRelease();
    Unload();
}

HostErrorCode Host::DeliverMenuCommand(std::int16_t menuId, std::int32_t itemIndex)
{
    // Handlers come from InstallMenuHandler by menu id; a menu with no handler is recorded as a
    // fault and answers NotServed.
    const auto handler = handlers_.find(menuId);
    if (handler == handlers_.end()) {
        AddFault("menu command for menu " + std::to_string(menuId) + " without a handler");
        return NotServed;
    }
    MenuCommandRecord command;
    command.menuStringListId = menuId;
    command.itemIndex = itemIndex;
    return handler->second(&command);
}

void Host::ClearFailures()
{
    failures_.clear();
    queuedAnswers_.clear();
    emptySlots_.clear();
    objectAccessFailures_.clear();
}

std::vector<std::string> Host::Alerts() const
{
    std::vector<std::string> alerts;
    for (const ReportLine& line : report_)
        if (line.withAlert) alerts.push_back(line.text);
    return alerts;
}

std::vector<std::string> Host::DebugLines() const
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Returns only complete lines: "a\nb" gives just "a", and text after the last newline is left
    // out.
    for (std::size_t end; (end = debugText_.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(debugText_.substr(start, end - start));
    return lines;
}

std::size_t Host::CallCount(HostOperation operation) const
{
    std::size_t count = 0;
    for (const OperationCall& call : calls_)
        if (call.operation == operation) ++count;
    return count;
}

std::optional<HostErrorCode> Host::Arrive(HostOperation operation, HostToken token, HostToken secondToken)
{
    // Every call is recorded, even one that is then failed or has wrong tokens.
    calls_.push_back({operation, token, secondToken});
    // With a module loaded, the add-on token is the one handed over at initialisation (none before it and
    // after release); the add-on's identifier comes with the registration token first.
    if (IsLoaded()) {
        // Before initialisation and after release the expected add-on token is null; RegisterMenu
        // is never token-checked.
        const HostToken addOnToken = initialised_ ? AddOnTokenValue() : nullptr;
        const std::string name(HostOperationName(operation));
        if (operation == HostOperation::GetAddOnGuid) {
            if (token != (registered_ ? RegistrationTokenValue() : nullptr) || secondToken != addOnToken)
                AddFault(name + " called with wrong tokens");
        } else if (operation != HostOperation::RegisterMenu && token != addOnToken) {
            AddFault(name + " called with a wrong add-on token");
        }
    }
    // Queued answers are used before standing failures, one per call. A queued NoError is consumed
    // and lets the call through even if a standing failure exists for that operation.
    if (const auto queued = queuedAnswers_.find(operation); queued != queuedAnswers_.end() && !queued->second.empty()) {
        const HostErrorCode code = queued->second.front();
        queued->second.pop_front();
        if (code != NoError) return code;
        return std::nullopt;
    }
    const auto failure = failures_.find(operation);
    if (failure != failures_.end()) return failure->second;
    return std::nullopt;
}

HostErrorCode Host::NavigatorByCode(HostToken token, std::uint32_t code, void* par1, void* par2)
{
    if (code == CommandGetNavigatorSet) {
        if (const auto failure = Arrive(HostOperation::GetNavigatorSet, token)) return *failure;
        // par1 and par2 are cast to the types each code requires; the add-on must pass matching
        // objects.
        return GetNavigatorSet(*static_cast<NavigatorSetRecord*>(par1));
    }
    if (code == CommandGetNavigatorChildItems) {
        if (const auto failure = Arrive(HostOperation::GetNavigatorChildItems, token)) return *failure;
        return GetNavigatorChildItems(*static_cast<const API_NavigatorItem*>(par1), *static_cast<BV::Array<API_NavigatorItem>*>(par2));
    }
    AddFault("unknown navigator command " + std::to_string(code));
    return NotServed;
}

HostErrorCode Host::QueryByCode(HostToken token, std::uint32_t code, void* par1, void* par2)
{
    if (code == CommandGetSpecialFolder) {
        if (const auto failure = Arrive(HostOperation::GetSpecialFolder, token)) return *failure;
        return GetSpecialFolder(*static_cast<const std::int32_t*>(par1), *static_cast<FW::Location*>(par2));
    }
    AddFault("unknown query " + std::to_string(code));
    return NotServed;
}

HostErrorCode Host::CommandByCode(HostToken token, std::uint32_t code, void* par1, void* par2)
{
    if (code == CommandSave) {
        if (const auto failure = Arrive(HostOperation::ExportModelToFile, token)) return *failure;
        return ExportModelToFile(*static_cast<const FileSaveRecord*>(par1), *static_cast<const IFCSaveParameters*>(par2));
    }
    if (code == CommandGoToView) {
        if (const auto failure = Arrive(HostOperation::ViewCommand, token)) return *failure;
        return ViewCommand(par1 != nullptr ? static_cast<const char*>(par1) : "");
    }
    if (code == CommandDoubleClick) {
        if (const auto failure = Arrive(HostOperation::DoubleClickCommand, token)) return *failure;
        return DoubleClickCommand();
    }
    AddFault("unknown command " + std::to_string(code));
    return NotServed;
}

GSResModule Host::ModuleResources() const
{
    // Without a loaded module there is no base, so the answer is InvalidResModule.
    return moduleBase_ != nullptr ? KM::FindModuleImageCache(moduleBase_) : InvalidResModule;
}

std::string Host::ReadModuleString(std::int16_t listId, std::int16_t index) const
{
    const GSResModule resources = ModuleResources();
    BV::UniString text;
    // Answers an empty string when no module is loaded or the string is missing.
    if (resources == InvalidResModule || !KMGetIndString_ParamAdapter(&text, 0, listId, index, resources, "HostSim", 0))
        return {};
    return text.ToCStr();
}

// --- the recording operations ---------------------------------------------------------------------------

HostErrorCode Host::RegisterMenu(const MenuRegistrationRecord& record)
{
    // Reads strings 1 and 2 of the menu's string list at registration, while the module is loaded.
    menus_.push_back({record, ReadModuleString(record.menuStringListId, 1), ReadModuleString(record.menuStringListId, 2)});
    return NoError;
}

HostErrorCode Host::InstallMenuHandler(std::int16_t menuId, MenuCommandHandlerProc handler)
{
    // A second handler for the same menu id replaces the first.
    handlers_[menuId] = handler;
    return NoError;
}

bool Host::QueryEnvironment(std::int32_t) { return model_.environmentAnswer; }

API_Guid Host::GetAddOnGuid() { return model_.addOnGuid; }

HostErrorCode Host::WriteSessionReport(const std::string& line, bool withAlert)
{
    report_.push_back({line, withAlert});
    return NoError;
}

HostErrorCode Host::RunNamedCommand(const BV::UniString& name, NamedCommandProc command, void* context)
{
    namedCommands_.push_back(name.ToCStr());
    return command != nullptr ? command(context) : NoError;
}

HostErrorCode Host::GetElementList(const API_ElemType&, BV::Array<API_Guid>& elements)
{
    // The element type is ignored: every element of the model is answered.
    for (const API_Guid& element : model_.elements) elements.Push(element);
    return NoError;
}

HostErrorCode Host::GetIFCExportTranslators(BV::Array<API_IFCTranslatorIdentifier>& translators)
{
    for (std::size_t i = 0; i < model_.translatorNames.size(); ++i) {
        API_IFCTranslatorIdentifier translator;
        translator.innerReference = BMAllocateHandle(sizeof(std::size_t));
        // Each translator's inner handle holds its index into model_.translatorNames, stored as a
        // size_t.
        std::memcpy(*translator.innerReference, &i, sizeof i);
        translator.name = BV::UniString(model_.translatorNames[i]);
        translators.Push(translator);
    }
    return NoError;
}

HostErrorCode Host::GetTranslatorRelations(const API_IFCTranslatorIdentifier&, TranslatorRelations& relations)
{
    for (const auto& [element, container] : model_.containment)
        relations.containment.Add(BV::UniString(element), BV::UniString(container));
    return NoError;
}

void Host::PaletteCreated(bool value) { paletteCreatedCalls_.push_back(value); }

HostErrorCode Host::CreateIssue(IssueRecord& issue)
{
    BV::Guid guid = APIGuidToGuid(model_.addOnGuid);
    // The issue GUID is the add-on GUID with data1 replaced by a base plus the issue count, so the
    // first issue gets base+1 and the second base+2.
    guid.data1 = 0x15500000u + static_cast<std::uint32_t>(issues_.size() + 1);
    issue.guid = GuidToAPIGuid(guid);
    issues_.push_back({issue.guid, issue.name.ToCStr(), {}, {}});
    return NoError;
}

HostErrorCode Host::AttachElementsToIssue(const IssueRecord& issue, const BV::Array<API_Guid>& elements)
{
    for (Issue& known : issues_) {
        if (known.guid != issue.guid) continue;
        // Elements go to the first issue with a matching GUID and are appended as given,
        // duplicates included.
        for (const API_Guid& element : elements) known.elements.push_back(element);
        return NoError;
    }
    AddFault("attach to an unknown issue " + GuidText(issue.guid));
    return NotServed;
}

HostErrorCode Host::AddIssueComment(const API_Guid& issueId, const IssueCommentRecord& comment)
{
    for (Issue& known : issues_) {
        if (known.guid != issueId) continue;
        known.comments.push_back(comment.text.ToCStr());
        return NoError;
    }
    AddFault("comment on an unknown issue " + GuidText(issueId));
    return NotServed;
}

HostErrorCode Host::GetNavigatorSet(NavigatorSetRecord& set)
{
    set.rootGuid = model_.viewMapRoot;
    return NoError;
}

HostErrorCode Host::GetNavigatorChildItems(const API_NavigatorItem& parent, BV::Array<API_NavigatorItem>& children)
{
    const auto found = model_.navigatorChildren.find(GuidText(parent.guid));
    if (found != model_.navigatorChildren.end())
        for (const API_NavigatorItem& child : found->second) children.Push(child);
    return NoError;
}

HostErrorCode Host::ExportModelToFile(const FileSaveRecord& save, const IFCSaveParameters& parameters)
{
    ExportRequest request;
    request.fileType = save.fileType;
    // The target path stays empty when no location is given.
    if (save.targetLocation != nullptr) request.targetPath = save.targetLocation->ToDisplayText().ToCStr();
    request.translatorName = parameters.translator.name.ToCStr();
    exports_.push_back(request);
    return NoError;
}

HostErrorCode Host::GetSpecialFolder(std::int32_t folder, FW::Location& location)
{
    const auto found = model_.specialFolders.find(folder);
    // A folder the model does not list answers NotServed and leaves `location` unchanged.
    if (found == model_.specialFolders.end()) return NotServed;
    location = FW::Location(BV::UniString(found->second));
    return NoError;
}

HostErrorCode Host::ViewCommand(const std::string& viewGuidText)
{
    viewCommands_.push_back(viewGuidText);
    return NoError;
}

HostErrorCode Host::DoubleClickCommand()
{
    ++doubleClickCommands_;
    return NoError;
}

HostErrorCode Host::ClearSelection()
{
    selection_.clear();
    return NoError;
}

HostErrorCode Host::SelectElements(const BV::Array<API_Neig>& selection, bool)
{
    // The add flag is ignored: entries are always appended, duplicates kept, and only
    // ClearSelection empties the selection.
    for (const API_Neig& entry : selection) selection_.push_back(entry.guid);
    return NoError;
}

PLAPI::Result<OLX::ObjectIDSet> Host::FindElementsByGlobalId(const API_Guid& addOnId, const BV::UniString& globalId)
{
    const std::string text = globalId.ToCStr();
    // The GlobalId is recorded before any failure check, so failed lookups are logged too.
    globalIdLookups_.push_back(text);
    const auto failure = objectAccessFailures_.find(ObjectAccessStep::FindElementsByGlobalId);
    if (failure != objectAccessFailures_.end()) return PLAPI::Error{failure->second, "injected failure"};
    if (addOnId != model_.addOnGuid) return PLAPI::Error{ErrorUnknownAddOn, "unknown add-on " + GuidText(addOnId)};
    OLX::ObjectIDSet objects;
    const auto element = model_.elementsByGlobalId.find(text);
    if (element == model_.elementsByGlobalId.end()) return objects;
    // Object numbers start at 1 and stay fixed for each GlobalId: "A" gets 1, then "B" gets 2, and
    // "A" again gets 1 with its element refreshed.
    auto [number, added] = objectNumbers_.try_emplace(text, objects_.size() + 1);
    if (added) objects_.push_back(element->second);
    else objects_[number->second - 1] = element->second;  // the model may have changed since
    objects.Add(OLX::ObjectID(number->second));
    return objects;
}

PLAPI::Result<API_Guid> Host::GetAPIElementID(const API_Guid& addOnId, const OLX::ObjectID& object)
{
    const auto failure = objectAccessFailures_.find(ObjectAccessStep::GetAPIElementID);
    if (failure != objectAccessFailures_.end()) return PLAPI::Error{failure->second, "injected failure"};
    if (addOnId != model_.addOnGuid) return PLAPI::Error{ErrorUnknownAddOn, "unknown add-on " + GuidText(addOnId)};
    const std::uint64_t number = object.GetValue();
    // Object numbers are 1-based, so 0 or any number above the count of numbered objects is an
    // unknown object.
    if (number == 0 || number > objects_.size()) return PLAPI::Error{ErrorUnknownObject, "unknown object"};
    return objects_[number - 1];
}

}  // namespace HostSim
