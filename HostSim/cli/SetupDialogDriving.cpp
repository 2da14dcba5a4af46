#include "cli/SetupDialogDriving.hpp"

#include "SDK/API_NavigatorItem.hpp"

#include <map>
#include <set>
#include <utility>
#include <vector>

namespace HostSim {

namespace {

std::string ChoiceList(const TQ::ItemView& popUp)
{
    std::string list;
    for (const auto& choice : popUp.choices) list += (list.empty() ? "\"" : ", \"") + choice.text + "\"";
    return list.empty() ? "none" : list;
}

// The pop-up item showing exactly `text`, or 0.
short FindChoice(const TQ::ItemView& popUp, const std::string& text)
{
    for (std::size_t i = 0; i < popUp.choices.size(); ++i)
        if (popUp.choices[i].text == text) return static_cast<short>(i + 1);
    return 0;
}

bool IsView(std::int32_t type) { return type == API_StoryNavItem || type == API_SectionNavItem || type == API_ElevationNavItem; }
bool IsFolder(std::int32_t type) { return type == API_FolderNavItem || type == API_UndefinedNavItem; }

// Adds the items the tree shows below `item`, and `item` itself when shown: views, and the folders that
// hold a view somewhere below (nothing below another kind of item). True when `item` is shown.
bool CollectShown(const ViewMapItem& item, std::set<const ViewMapItem*>& shown)
{
    if (!IsView(item.type) && !IsFolder(item.type)) return false;
    bool viewBelow = false;
    for (const ViewMapItem& child : item.children) viewBelow = CollectShown(child, shown) || viewBelow;
    if (!IsView(item.type) && !viewBelow) return false;
    shown.insert(&item);
    return true;
}

// Whether a tree item showing `text` can stand for the view-map item: the dialog shows a view-map item's
// name, alone or after its ID (with a blank for views, run together for folders).
bool Shows(const std::string& text, const ViewMapItem& item)
{
    return text == item.name || text == item.id + " " + item.name || text == item.id + item.name;
}

// The view-map item behind each tree item, found by walking the host's view map beside the tree: the
// tree's top item is the map's top item, and each tree item's children are some of its map item's
// children, in their order. Null where none fits.
std::vector<const ViewMapItem*> MapItemsOf(const TQ::ItemView& tree, const ViewMapItem& viewMap)
{
    std::vector<const ViewMapItem*> found(tree.treeItems.size(), nullptr);
    std::set<const ViewMapItem*> shown;
    for (const ViewMapItem& top : viewMap.children) CollectShown(top, shown);
    std::map<std::int32_t, std::pair<const ViewMapItem*, std::size_t>> next;  // by tree item: its map item, next child
    for (std::size_t i = 0; i < tree.treeItems.size(); ++i) {
        const TQ::TreeItemView& item = tree.treeItems[i];
        const ViewMapItem* match = nullptr;
        if (item.depth == 0) {
            if (!viewMap.children.empty() && Shows(item.text, viewMap.children[0])) match = &viewMap.children[0];
        } else if (const auto parent = next.find(item.parent); parent != next.end()) {
            auto& [mapParent, child] = parent->second;
            for (; child < mapParent->children.size() && match == nullptr; ++child)
                if (shown.count(&mapParent->children[child]) != 0 && Shows(item.text, mapParent->children[child]))
                    match = &mapParent->children[child];
        }
        if (match != nullptr) {
            found[i] = match;
            next[item.number] = {match, 0};
        }
    }
    return found;
}

// The tree items a user can choose as views, by their shown texts.
std::string ViewList(const TQ::ItemView& tree, const std::vector<const ViewMapItem*>& mapItems)
{
    std::string list;
    for (std::size_t i = 0; i < tree.treeItems.size(); ++i)
        if (mapItems[i] != nullptr && IsView(mapItems[i]->type))
            list += (list.empty() ? "\"" : ", \"") + tree.treeItems[i].text + "\"";
    return list.empty() ? "none" : list;
}

// A view is named by the text its tree item shows ("A1 Ground Floor"), else by its name alone ("Ground
// Floor"); the numbers of the tree items that match the first way that matches at all.
std::vector<std::int32_t> FindTreeItems(const TQ::ItemView& tree, const std::vector<const ViewMapItem*>& mapItems,
                                        const std::string& text)
{
    std::vector<std::int32_t> shown;
    for (const auto& item : tree.treeItems)
        if (item.text == text) shown.push_back(item.number);
    if (!shown.empty()) return shown;
    std::vector<std::int32_t> named;
    for (std::size_t i = 0; i < tree.treeItems.size(); ++i)
        if (mapItems[i] != nullptr && mapItems[i]->name == text) named.push_back(tree.treeItems[i].number);
    return named;
}

}  // namespace

DialogResult DriveSetupDialog(TQ::Driver& driver, TQ::Panel& dialog, const DialogChoices& choices, const ViewMapItem& viewMap)
{
    namespace Item = SetupDialogItem;
    DialogResult result;
    auto unknown = [&result](std::string problem) {
        result.problem = std::move(problem);
        result.unknownChoice = true;
        return result;
    };
    auto failed = [&result](std::string problem) {
        result.problem = std::move(problem);
        return result;
    };

    driver.ChoosePopUpItem(dialog, Item::Version, static_cast<short>(choices.edition));

    if (!choices.translator.empty()) {
        const TQ::ItemView translators = driver.Read(dialog, Item::Translator);
        const short found = FindChoice(translators, choices.translator);
        if (found == 0) return unknown("the host has no IFC translator \"" + choices.translator + "\" (it offers " + ChoiceList(translators) + ")");
        driver.ChoosePopUpItem(dialog, Item::Translator, found);
    }

    const TQ::ItemView disciplines = driver.Read(dialog, Item::Discipline);
    const short discipline = FindChoice(disciplines, choices.discipline);
    if (discipline == 0) return unknown("no discipline \"" + choices.discipline + "\" (the dialog offers " + ChoiceList(disciplines) + ")");
    driver.ChoosePopUpItem(dialog, Item::Discipline, discipline);

    const TQ::ItemView tree = driver.Read(dialog, Item::ViewTree);
    std::int32_t chosen = 0;
    if (!choices.view.empty()) {
        const std::vector<const ViewMapItem*> mapItems = MapItemsOf(tree, viewMap);
        const std::vector<std::int32_t> matches = FindTreeItems(tree, mapItems, choices.view);
        if (matches.empty())
            return unknown("the view map shows no \"" + choices.view + "\" (the dialog offers the views " + ViewList(tree, mapItems) + ")");
        if (matches.size() > 1)
            return unknown("the view map shows more than one \"" + choices.view + "\" (the dialog offers the views " +
                           ViewList(tree, mapItems) + ")");
        chosen = matches[0];
        driver.SelectTreeItem(dialog, Item::ViewTree, chosen);
        if (!driver.Read(dialog, Item::Check).enabled) {
            if (driver.Read(dialog, Item::Translator).choices.empty()) return failed("the host offers no IFC translator");
            return unknown("\"" + choices.view + "\" is not a view; \"Check\" stays disabled");
        }
    } else {
        // The first tree item that lets "Check" be clicked is the first view.
        for (const auto& item : tree.treeItems) {
            driver.SelectTreeItem(dialog, Item::ViewTree, item.number);
            if (driver.Read(dialog, Item::Check).enabled) {
                chosen = item.number;
                break;
            }
        }
        if (chosen == 0) {
            if (tree.treeItems.empty()) return failed("the view map shows no view");
            if (driver.Read(dialog, Item::Translator).choices.empty()) return failed("the host offers no IFC translator");
            return failed("no item of the view map lets \"Check\" be clicked");
        }
    }

    auto selectedText = [&](short item) {
        const TQ::ItemView popUp = driver.Read(dialog, item);
        const short selected = popUp.selectedChoice;
        return selected >= 1 && static_cast<std::size_t>(selected) <= popUp.choices.size() ? popUp.choices[selected - 1].text : std::string();
    };
    result.edition = selectedText(Item::Version);
    result.translator = selectedText(Item::Translator);
    result.discipline = selectedText(Item::Discipline);
    for (const auto& item : tree.treeItems)
        if (item.number == chosen) result.view = item.text;
    driver.Click(dialog, Item::Check);
    return result;
}

}  // namespace HostSim
