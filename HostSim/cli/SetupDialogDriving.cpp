#include "cli/SetupDialogDriving.hpp"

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

bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A view is named by the text its tree item shows ("A1 Ground Floor") or by its name alone ("Ground Floor").
std::int32_t FindTreeItem(const TQ::ItemView& tree, const std::string& text)
{
    for (const auto& item : tree.treeItems)
        if (item.text == text) return item.number;
    for (const auto& item : tree.treeItems)
        if (EndsWith(item.text, " " + text)) return item.number;
    return 0;
}

std::string TreeList(const TQ::ItemView& tree)
{
    std::string list;
    for (const auto& item : tree.treeItems) list += (list.empty() ? "\"" : ", \"") + item.text + "\"";
    return list.empty() ? "none" : list;
}

}  // namespace

DialogResult DriveSetupDialog(TQ::Driver& driver, TQ::Panel& dialog, const DialogChoices& choices)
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
        chosen = FindTreeItem(tree, choices.view);
        if (chosen == 0) return unknown("the view map shows no \"" + choices.view + "\" (it shows " + TreeList(tree) + ")");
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
