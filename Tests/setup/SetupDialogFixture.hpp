#pragma once
// The setup dialog over the host simulator's function table: the dialog's resources, a view map and
// translators of the host's, and a run of the dialog driven by a script as the user would drive it.

#include "core/Host.hpp"
#include "dialogs/DialogFixtures.hpp"

#include "AddOnMain.hpp"
#include "BM/MemoryHandle.hpp"
#include "host/HostFunctionTable.hpp"
#include "setup_dialog/GridmarkValidatorDialog.hpp"

#include "TQ/Driver.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace SetupTests {

enum : std::int32_t { Undefined = 0, Story = 2, Section = 5, Elevation = 6, Folder = 24, Other = 13 };

// Item numbers of the dialog resource.
enum : short { VersionPopUp = 2, ViewTree = 4, TranslatorPopUp = 6, DisciplinePopUp = 8, CheckButton = 9, CancelButton = 10 };

// One view-map item and what stands below it.
struct MapItem {
    std::string name;
    std::string id;
    std::int32_t type = Folder;
    std::vector<MapItem> children;
};

inline API_Guid SeqGuid(std::uint32_t n)
{
    API_Guid guid{};
    guid.time_low = n;
    guid.node[5] = 0x5A;
    return guid;
}

inline API_NavigatorItem NavigatorItem(const MapItem& item, std::uint32_t n)
{
    API_NavigatorItem record{};
    const std::u16string name(BV::UniString(item.name).Units());
    std::memcpy(record.uName, name.data(), name.size() * sizeof(char16_t));
    std::memcpy(record.uiId, item.id.data(), item.id.size());
    record.guid = SeqGuid(n);
    record.mapId = 2;
    record.itemType = static_cast<API_NavigatorItemTypeID>(item.type);
    return record;
}

inline std::string NameOf(const API_NavigatorItem& item) { return BV::UniString(item.uName).ToCStr(); }

class SetupDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Gridmark::AddOnResourceModule = DialogTests::AddOnResources::ModuleId;
        Gridmark::SetHostFunctionTable(host.BuildFunctionTable());
        Gridmark::AddOnToken = host.AddOnTokenValue();
        host.Model().viewMapRoot = SeqGuid(1);
        TQ::Driver::ClearAlerts();
    }
    void TearDown() override
    {
        TQ::Driver::ClearModalScript();
        Gridmark::SetHostFunctionTable(nullptr);
        Gridmark::AddOnToken = nullptr;
        BMKillHandle(&Gridmark::SelectedTranslator.innerReference);
        Gridmark::SelectedTranslator.name = BV::UniString();
        Gridmark::SelectedView = API_NavigatorItem{};
        Gridmark::WorkbookPath = BV::UniString();
        Gridmark::DisciplineText = BV::UniString();
    }

    // The map root's children become `top` and, behind it, `others`.
    void SetViewMap(const MapItem& top, const std::vector<MapItem>& others = {})
    {
        std::uint32_t next = 2;
        auto& children = host.Model().navigatorChildren;
        children.clear();
        std::function<API_NavigatorItem(const MapItem&)> add = [&](const MapItem& item) {
            const API_NavigatorItem record = NavigatorItem(item, next++);
            auto& below = children[APIGuidToGuid(record.guid).ToString()];
            for (const MapItem& child : item.children) below.push_back(add(child));
            return record;
        };
        auto& rootChildren = children[APIGuidToGuid(host.Model().viewMapRoot).ToString()];
        rootChildren.push_back(add(top));
        for (const MapItem& other : others) rootChildren.push_back(add(other));
    }

    // Opens the dialog and runs the script inside it; true when the dialog accepted.
    bool RunDialog(std::function<void(TQ::Driver&, TQ::Panel&)> script)
    {
        TQ::Driver::SetModalScript(std::move(script));
        Gridmark::GridmarkValidatorDialog dialog;
        return dialog.Invoke();
    }

    // What an item shows right after the dialog opened.
    TQ::ItemView ReadOnOpen(short item)
    {
        TQ::ItemView view;
        RunDialog([&](TQ::Driver& driver, TQ::Panel& dialog) { view = driver.Read(dialog, item); });
        return view;
    }

    HostSim::Host host;
    DialogTests::AddOnResources resources;
};

// The tree as "depth-indented text [icon]" lines, in display order.
inline std::vector<std::string> TreeLines(const TQ::ItemView& tree)
{
    std::vector<std::string> lines;
    for (const auto& item : tree.treeItems)
        lines.push_back(std::string(static_cast<std::size_t>(item.depth) * 2, ' ') + item.text + " [" + std::to_string(item.icon) + "]");
    return lines;
}

}  // namespace SetupTests
