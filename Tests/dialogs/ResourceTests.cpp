// The module's dialog and palette resources as the dialog library reads them, and how it rejects
// malformed resource texts.

#include "dialogs/DialogFixtures.hpp"

#include "TQ/Driver.hpp"
#include "TQ/HelpResource.hpp"
#include "TQ/PanelResource.hpp"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using DialogTests::AddOnResources;
using DialogTests::TextResourceModule;
using TQ::ItemType;

// A fresh AddOnResources registers module 7001 only for this call. The text is copied out before
// the module unregisters on return.
std::string ResourceText(const char* type, int id)
{
    AddOnResources resources;
    std::string text;
    resources.GetResource(type, id, text);
    return text;
}

// Expected values for one stored item. An empty optional means the parsed item has no such field.
struct ItemRecord {
    short number;
    ItemType type;
    std::optional<int> code;
    int flags;
    std::array<short, 4> rect;
    std::optional<short> dropDown;
    std::vector<int> words;
    std::string text;
    std::optional<int> icon;
};

// Items are looked up at number - 1, so expected must hold items 1..n. The size check stops the
// test before any lookup if the counts differ.
void ExpectItems(const TQ::PanelResource& panel, const std::vector<ItemRecord>& expected)
{
    ASSERT_EQ(panel.items.size(), expected.size());
    for (const ItemRecord& e : expected) {
        SCOPED_TRACE("item " + std::to_string(e.number));
        const TQ::ItemResource& item = panel.items[e.number - 1];
        EXPECT_EQ(item.number, e.number);
        EXPECT_EQ(item.type, e.type);
        EXPECT_EQ(item.code, e.code);
        EXPECT_EQ(item.flags, e.flags);
        EXPECT_EQ((std::array<short, 4>{item.x, item.y, item.width, item.height}), e.rect);
        EXPECT_EQ(item.dropDownHeight, e.dropDown);
        EXPECT_EQ(item.words, e.words);
        EXPECT_EQ(item.text, e.text);
        EXPECT_EQ(item.icon, e.icon);
    }
}

TEST(DialogResource, SetupDialogHoldsElevenItemsAsStored)
{
    const TQ::PanelResource panel = TQ::ParsePanelResource(ResourceText("BVTQ", 32600), 32600);
    EXPECT_EQ(panel.kind, TQ::PanelKind::Modal);
    EXPECT_EQ(panel.byteCount, 347);
    EXPECT_EQ(panel.kindWords, (std::vector<int>{4, 3}));
    EXPECT_EQ((std::array<short, 4>{panel.x, panel.y, panel.width, panel.height}), (std::array<short, 4>{40, 40, 345, 425}));
    EXPECT_EQ(panel.title, "Gridmark Validator");
    ExpectItems(panel, {
        {1, ItemType::LeftText, 13, 0, {20, 18, 250, 25}, {}, {0, 16}, "Select IFC+SG Industry Mapping Version:", {}},
        {2, ItemType::PopUp, 5, 0, {20, 40, 305, 23}, 100, {2, 0}, "", {}},
        {3, ItemType::LeftText, 13, 0, {20, 70, 180, 23}, {}, {0, 16}, "Select View:", {}},
        {4, ItemType::SingleSelTreeView, 20, 8, {20, 90, 305, 140}, {}, {0, 16, 16, 18, 15, 64}, "", {}},
        {5, ItemType::LeftText, 13, 0, {20, 240, 180, 23}, {}, {0, 16}, "Select IFC Translator:", {}},
        {6, ItemType::PopUp, 5, 0, {20, 265, 305, 23}, 100, {2, 0}, "", {}},
        {7, ItemType::LeftText, 13, 0, {20, 305, 180, 23}, {}, {0, 16}, "Select Discipline:", {}},
        {8, ItemType::PopUp, 5, 0, {20, 330, 305, 23}, 100, {2, 0}, "", {}},
        {9, ItemType::PushButton, 1, 7, {245, 383, 90, 23}, {}, {0, 0}, "Check", {}},
        {10, ItemType::PushButton, 1, 7, {145, 383, 90, 23}, {}, {0, 0}, "Cancel", {}},
        {11, ItemType::Separator, 15, 0, {10, 370, 325, 2}, {}, {}, "", {}},
    });
}

// The palette's items carry no type code or words, unlike the dialog's. The list (item 8) also
// stores a header and row height of 23.
TEST(DialogResource, ResultPaletteHoldsEightItemsAsStored)
{
    const TQ::PanelResource panel = TQ::ParsePanelResource(ResourceText("BVTQ", 32601), 32601);
    EXPECT_EQ(panel.kind, TQ::PanelKind::Palette);
    EXPECT_EQ((std::array<short, 4>{panel.x, panel.y, panel.width, panel.height}), (std::array<short, 4>{40, 40, 584, 345}));
    EXPECT_EQ(panel.title, "Gridmark Validator Results");
    ExpectItems(panel, {
        {1, ItemType::IconButton, {}, 0, {10, 3, 23, 23}, {}, {}, "", 10000},
        {2, ItemType::IconButton, {}, 0, {35, 3, 23, 23}, {}, {}, "", 10000},
        {3, ItemType::PushButton, {}, 0, {63, 3, 120, 23}, {}, {}, "Filter Options", 10000},
        {4, ItemType::PopUp, {}, 0, {193, 3, 120, 23}, 100, {}, "", {}},
        {5, ItemType::PopUp, {}, 0, {323, 3, 165, 23}, 100, {}, "", {}},
        {6, ItemType::IconButton, {}, 0, {500, 3, 23, 23}, {}, {}, "", 10000},
        {7, ItemType::IconButton, {}, 0, {533, 3, 23, 23}, {}, {}, "", 10000},
        {8, ItemType::MultiSelList, {}, 0, {10, 33, 564, 305}, {}, {}, "", {}},
    });
    EXPECT_EQ(panel.items[7].headerHeight, 23);
    EXPECT_EQ(panel.items[7].rowHeight, 23);
}

// Help items come in item-number order, each with a help anchor and a tooltip. The dialog's
// tooltips are all empty. In the palette, the split button and the list have an empty tooltip.
TEST(DialogResource, HelpRecordsNameEveryItemsTooltipAndAnchor)
{
    const TQ::HelpResource dialog = TQ::ParseHelpResource(ResourceText("DLGH", 32600), 32600);
    EXPECT_EQ(dialog.byteCount, 182);
    EXPECT_EQ(dialog.anchor, "DLG_Example");
    const std::vector<std::string> dialogAnchors{"Leftext_0", "PopupControl_0", "Leftext_1", "SingleSelTreeView_0",
                                                 "Leftext_2", "PopupControl_1", "Leftext_3", "PopupControl_2",
                                                 "Button_1", "Button_2", "Separator_0"};
    ASSERT_EQ(dialog.items.size(), dialogAnchors.size());
    for (std::size_t i = 0; i < dialogAnchors.size(); ++i) {
        EXPECT_EQ(dialog.items[i].anchor, dialogAnchors[i]);
        EXPECT_EQ(dialog.items[i].tooltip, "");
    }

    const TQ::HelpResource palette = TQ::ParseHelpResource(ResourceText("DLGH", 32601), 32601);
    EXPECT_EQ(palette.anchor, "PLT_Example");
    const std::vector<std::pair<std::string, std::string>> paletteHelp{
        {"Create Issue from selection", "IconButton_0"}, {"Delete", "IconButton_1"},
        {"", "SplitButton_0"}, {"IFC Type Filter", "PopupControl_0"}, {"Properties Filter", "PopupControl_1"},
        {"Select element(s) from list", "IconButton_2"}, {"Issue Comments", "IconButton_3"}, {"", "MultiSelList_0"}};
    ASSERT_EQ(palette.items.size(), paletteHelp.size());
    for (std::size_t i = 0; i < paletteHelp.size(); ++i) {
        EXPECT_EQ(palette.items[i].tooltip, paletteHelp[i].first);
        EXPECT_EQ(palette.items[i].anchor, paletteHelp[i].second);
    }
}

// What a user sees of the built windows: titles, item texts, tooltips, the resource's icon.
TEST(DialogResource, PanelsBuiltFromTheModuleShowTheResourceTexts)
{
    // The module must stay registered while the panels are built from it. FindPanel looks a panel
    // up by its resource id, 32601 here.
    AddOnResources resources;
    TQ::Driver driver;

    TQ::ModalDialog dialog(AddOnResources::ModuleId, 32600, AddOnResources::ModuleId);
    const TQ::PanelView dialogView = driver.ReadPanel(dialog);
    EXPECT_EQ(dialogView.title, "Gridmark Validator");
    EXPECT_EQ(dialogView.helpAnchor, "DLG_Example");
    EXPECT_EQ(dialog.GetItemCount(), 11);
    EXPECT_EQ(driver.Read(dialog, 1).text, "Select IFC+SG Industry Mapping Version:");
    EXPECT_EQ(driver.Read(dialog, 9).text, "Check");
    EXPECT_EQ(driver.Read(dialog, 10).text, "Cancel");
    EXPECT_EQ(driver.Read(dialog, 4).helpAnchor, "SingleSelTreeView_0");

    TQ::Palette palette(AddOnResources::ModuleId, 32601, AddOnResources::ModuleId);
    EXPECT_EQ(driver.ReadPanel(palette).title, "Gridmark Validator Results");
    EXPECT_EQ(palette.GetItemCount(), 8);
    EXPECT_EQ(driver.Read(palette, 1).tooltip, "Create Issue from selection");
    EXPECT_EQ(driver.Read(palette, 1).icon, 10000);
    EXPECT_EQ(driver.Read(palette, 3).text, "Filter Options");
    EXPECT_EQ(driver.Read(palette, 8).width, 564);
    EXPECT_EQ(driver.FindPanel(32601), &palette);
}

TEST(DialogResource, MalformedTextsAreRejectedWithTheirLine)
{
    struct Case {
        const char* name;
        const char* text;
        const char* message;
    };
    const std::string head = "BVTQ 5\npanel palette\nrect 0 0 10 10\ntitle \"T\"\n";
    const std::vector<Case> cases{
        {"other id", "BVTQ 6\n", "BVTQ 5 line 1: expected 'BVTQ 5'"},
        {"count differs", "items 2\nitem 1 lefttext\n", "'items' says 2, the resource holds 1"},
        {"numbering gap", "items 2\nitem 1 lefttext\nitem 3 lefttext\n", "line 7: items must be numbered"},
        {"unknown type", "items 1\nitem 1 slider\n", "line 6: unknown item type 'slider'"},
        {"code of another type", "items 1\nitem 1 popup\ncode 13\n", "line 7: type code does not fit"},
        {"open quote", "items 1\nitem 1 lefttext\ntext \"abc\n", "line 7: unterminated text"},
        {"bare text", "items 1\nitem 1 lefttext\ntext abc\n", "line 7: quoted text expected"},
        {"twice", "items 1\nitem 1 lefttext\nflags 1\nflags 2\n", "line 8: 'flags' given twice"},
        {"short rect", "items 1\nitem 1 lefttext\nrect 1 2 3\n", "line 7: 'rect' takes 4 value(s)"},
        {"unknown field", "items 1\nitem 1 lefttext\ncolour 3\n", "line 7: unknown item field 'colour'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = std::string(c.name) == "other id" ? c.text : head + c.text;
        try {
            TQ::ParsePanelResource(text, 5);
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // A panel with no title and no items is rejected too. Its message is not checked.
    EXPECT_THROW(TQ::ParsePanelResource("BVTQ 5\npanel palette\nrect 0 0 1 1\nitems 0\n", 5), std::runtime_error);
}

// Module 9999 and resource 4242 are not registered, so each throws runtime_error. The test palette
// has items 1 to 6, so items 0 and 7 throw, and so does a PopUp bound to button 1. A SplitButton
// may bind to button item 3.
TEST(DialogResource, PanelsAndItemsThatDoNotFitTheirResourceAreRefused)
{
    DialogTests::TestResources resources;
    EXPECT_THROW(TQ::Palette(9999, DialogTests::TestPaletteId, 9999), std::runtime_error);
    EXPECT_THROW(TQ::Palette(resources.Id(), 4242, resources.Id()), std::runtime_error);
    EXPECT_THROW(TQ::ModalDialog(resources.Id(), DialogTests::TestPaletteId, resources.Id()), std::logic_error);

    TQ::Palette palette(resources.Id(), DialogTests::TestPaletteId, resources.Id());
    EXPECT_THROW(TQ::PopUp(palette.GetReference(), 1), std::logic_error);
    EXPECT_THROW(TQ::Button(palette.GetReference(), 0), std::logic_error);
    EXPECT_THROW(TQ::Button(palette.GetReference(), 7), std::logic_error);
    EXPECT_NO_THROW(TQ::SplitButton(palette.GetReference(), 3));
}

}  // namespace
