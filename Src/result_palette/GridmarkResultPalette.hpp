#pragma once
// The result palette: the module's one modeless window. It lists the failing elements of the result CSV
// and carries the action buttons, the filter controls and the list through which the user acts on them.

#include "BV/Array.hpp"
#include "BV/HashSet.hpp"
#include "BV/HashTable.hpp"
#include "BV/UniString.hpp"
#include "SDK/API_Guid.hpp"
#include "TQ/Button.hpp"
#include "TQ/Events.hpp"
#include "TQ/ListBox.hpp"
#include "TQ/Observers.hpp"
#include "TQ/Palette.hpp"
#include "TQ/PopUp.hpp"
#include "TQ/SplitButton.hpp"

#include <cstdint>
#include <string>

namespace Gridmark {

class ResultRowReader;

inline constexpr short ResultPaletteResourceId = 32601;

// What the comment pass left in the result CSV: whether its rewrite replaced the file, and the GlobalIds
// whose issue flag the file then holds.
struct IssueFlagsWritten {
    bool rewritten = false;
    BV::HashTable<std::string, bool> keys;
};

class GridmarkResultPalette : public TQ::Palette,
                              public TQ::PanelObserver,
                              public TQ::CompoundItemObserver,
                              public TQ::SplitButtonObserver,
                              public TQ::PopUpObserver,
                              public TQ::ListBoxObserver {
public:
    GridmarkResultPalette();
    ~GridmarkResultPalette() override;

    // Disables items 1, 2, 7 and 6, in this order.
    void DisableActionButtons();
    void SetupListColumns();
    // change: how much the list's width changes (0 at set-up).
    void UpdateDescriptionColumn(short change);
    // Refills the list, rowKeys and ifcTypes from the result CSV.
    void LoadAllRows();

protected:
    void PanelCloseRequested(const TQ::PanelCloseRequestEvent& ev, bool* accepted) override;
    void PanelOpened(const TQ::PanelOpenEvent& ev) override;
    void PanelResized(const TQ::PanelResizeEvent& ev) override;

    void ButtonClicked(const TQ::ButtonClickEvent& ev) override;

    void ListBoxSelectionChanged(const TQ::ListBoxSelectionEvent& ev) override;
    void ListBoxDoubleClicked(const TQ::ListBoxDoubleClickEvent& ev) override;

    void SplitButtonChanged(const TQ::SplitButtonChangeEvent& ev) override;
    void PopUpChanged(const TQ::PopUpChangeEvent& ev) override;

public:
    // One issue per selected list row, its element attached, then the comments; run inside the host's
    // named command "Create Issue". Always 0.
    std::int32_t CreateIssuesFromSelection(BV::Array<short> rowSelection);
    // Comments every result CSV line whose GlobalId is a key on the issue at the key's first position,
    // then sets those lines' issue flag; flags tells what the file holds afterwards. False when a comment
    // failed.
    bool AddIssueComments(BV::Array<API_Guid> issueIds, BV::Array<std::string> issueKeys, IssueFlagsWritten& flags);

    // typeItem: an item of the IFC Type Filter; 1 ("All Types") or lower lists every row.
    void ApplyTypeFilter(short typeItem);
    // propertyItem: an item of the Properties Filter; 1 ("All Properties") lists the chosen type's rows.
    void ApplyPropertyFilter(short propertyItem);

private:
    // The Create Issue button: the pass as one named host command.
    void CreateIssuesFromSelectedRows();
    // Appends a filtered row to the list, rowKeys and ifcTypes as the loader lists it; false when the
    // list is full and took no row.
    bool ListFilteredRow(const ResultRowReader& record);

    void EnableActionButtons();

    // The row actions of the action buttons.
    void DeleteSelectedRows();
    void ShowIssueComments();
    void SelectRowElements();

    // Element N-1 is the GlobalId of list row N, byte for byte as the result CSV holds it: every action
    // finds its rows in the file by these bytes, whatever their encoding.
    BV::Array<std::string> rowKeys;
    // The distinct IFC types of the listed rows, in first-seen order.
    BV::HashSet<BV::UniString> ifcTypes;

    TQ::Button createIssueButton;
    TQ::Button deleteButton;
    TQ::SplitButton filterSplitButton;
    TQ::PopUp typeFilterPopUp;
    TQ::PopUp propertyFilterPopUp;
    TQ::Button selectElementsButton;
    TQ::Button issueCommentsButton;
    TQ::MultiSelListBox resultList;
};

}  // namespace Gridmark
