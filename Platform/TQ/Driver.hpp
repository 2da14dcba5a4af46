#pragma once
// The user's side of the dialog library, for the host simulator and tests: find the panels, act on their
// items as a user would (each action raises the notification that the user's action raises; nothing else
// does), read what every item shows, and read the alerts shown. Texts are UTF-8; icons are given by their
// icon id, 0 for no icon.

#include "TQ/ItemType.hpp"
#include "TQ/PanelResource.hpp"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace TQ {

class Panel;

struct AlertRecord {
    short type = 0;
    std::array<std::string, 6> texts;
};

struct ChoiceView {
    std::string text;
    std::int32_t icon = 0;
};

struct TreeItemView {
    std::int32_t number = 0;
    std::int32_t parent = 0;
    int depth = 0;  // 0 for top-level items
    std::string text;
    std::int32_t icon = 0;
};

struct TabFieldView {
    short begin = 0;
    short end = 0;
    std::string headerText;
    std::int32_t headerIcon = 0;
    bool sizeable = true;
};

struct ListRowView {
    std::vector<std::string> texts;   // per tab field
    std::vector<std::int32_t> icons;  // per tab field
    bool selected = false;
};

struct ItemView {
    short number = 0;
    ItemType type = ItemType::LeftText;
    short x = 0;
    short y = 0;
    short width = 0;
    short height = 0;
    bool enabled = true;
    bool visible = true;
    std::string text;
    std::string tooltip;
    std::string helpAnchor;
    std::int32_t icon = 0;
    // Pop-ups and split buttons.
    std::vector<ChoiceView> choices;
    short selectedChoice = -1;
    // Tree views, in display order (depth first).
    std::vector<TreeItemView> treeItems;
    std::int32_t selectedTreeItem = -1;
    // Lists.
    std::vector<TabFieldView> tabFields;
    bool headerSynchron = false;
    std::vector<ListRowView> rows;
    std::vector<short> selectedRows;
};

struct PanelView {
    int resourceId = 0;
    PanelKind kind = PanelKind::Modal;
    std::string title;
    std::string helpAnchor;
    short x = 0;
    short y = 0;
    short width = 0;
    short height = 0;
    short itemCount = 0;
    bool visible = false;
    bool opened = false;           // PanelOpened was sent
    bool running = false;          // modal dialogs: inside Invoke
    bool eventProcessing = false;  // modeless panels
    std::uint64_t frontOrder = 0;  // higher: brought to front later; 0: never
};

class Driver {
public:
    using ModalScript = std::function<void(Driver& driver, Panel& dialog)>;

    // Run by every ModalDialog::Invoke once the dialog has opened: the script acts on the dialog until it
    // is closed. When the script returns without a close, the dialog is cancelled. Stays set until
    // replaced or cleared; without a script every modal dialog is cancelled at once.
    static void SetModalScript(ModalScript script);
    static void ClearModalScript();

    // The newest live panel built from that resource, or null.
    static Panel* FindPanel(int resourceId);
    static std::vector<Panel*> Panels();

    // Actions. Each throws std::logic_error when the panel does not take input now (a modal dialog outside
    // Invoke or after its close was posted, a palette hidden or not processing events) or when the item is
    // of another kind; each answers false, and does nothing, when the item is disabled or hidden or the
    // entry named does not exist.
    bool Click(Panel& panel, short item);
    bool ChooseSplitItem(Panel& panel, short item, short splitItem);
    // Raises the change also when the entry was already selected.
    bool ChoosePopUpItem(Panel& panel, short item, short popUpItem);
    // -1 clears the selection.
    bool SelectTreeItem(Panel& panel, short item, std::int32_t treeItem);
    // The selection becomes exactly these rows (none: cleared).
    bool SelectListRows(Panel& panel, short item, const std::vector<short>& rows);
    // Selects the row first when it exists, as the first click of a double click does; a row number
    // that names no row is delivered as it is.
    bool DoubleClickListRow(Panel& panel, short item, short row);
    // Grows the panel by the changes and sends PanelResized.
    void Resize(Panel& panel, short dh, short dv);
    // The close box: observers are asked; when they accept, a modal dialog is cancelled and a palette
    // hidden. True when accepted.
    bool Close(Panel& panel);

    // Reading, at any time.
    ItemView Read(const Panel& panel, short item) const;
    PanelView ReadPanel(const Panel& panel) const;

    // Alerts shown by TQAlert, oldest first.
    static const std::vector<AlertRecord>& Alerts();
    static void ClearAlerts();
    // Called for every alert as it is shown (for example to write it to a session log); empty to remove.
    static void SetAlertHook(std::function<void(const AlertRecord&)> hook);
};

}  // namespace TQ
