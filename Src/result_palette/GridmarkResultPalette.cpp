/*
 * Binds each control to its item of resource 32601, attaches the palette as observer of its items
 * and panel, and starts event processing; the destructor undoes these steps in reverse order.
 * Panel events set icons and filter choices at opening, clear the result file path and hide the
 * window at closing, and move or stretch the controls at resizing. Changes to the list selection
 * enable or disable the four action buttons together, and each button click runs its row action
 * inside RunContained under its own label.
 */
#include "result_palette/GridmarkResultPalette.hpp"

#include "host/ExceptionBarrier.hpp"

#include "result_palette/PaletteIcons.hpp"
#include "result_palette/ResultList.hpp"

#include "AddOnMain.hpp"
#include "validation/ResultFilePath.hpp"

namespace Gridmark {

namespace {

// Items of palette resource 32601.
enum PaletteItem : short {
    // The values are the item numbers, counted from 1 in declaration order; the constructor binds
    // each control by them.
    CreateIssueButtonItem = 1,
    DeleteButtonItem,
    FilterSplitButtonItem,
    TypeFilterItem,
    PropertyFilterItem,
    SelectElementsButtonItem,
    IssueCommentsButtonItem,
    ResultListItem,
};

// The issue column spans 0 to 23 and cannot be resized; the element ID column begins where it
// ends.
constexpr short IssueFieldWidth = 23;
// Room kept free right of the description field.
constexpr short DescriptionFieldMargin = 18;

}  // namespace

GridmarkResultPalette::GridmarkResultPalette()
    : TQ::Palette(AddOnResourceModule, ResultPaletteResourceId, AddOnResourceModule),
      createIssueButton(GetReference(), CreateIssueButtonItem),
      deleteButton(GetReference(), DeleteButtonItem),
      filterSplitButton(GetReference(), FilterSplitButtonItem),
      typeFilterPopUp(GetReference(), TypeFilterItem),
      propertyFilterPopUp(GetReference(), PropertyFilterItem),
      selectElementsButton(GetReference(), SelectElementsButtonItem),
      issueCommentsButton(GetReference(), IssueCommentsButtonItem),
      resultList(GetReference(), ResultListItem)
{
    // All observers are attached before event processing begins.
    AttachToAllItems(GetReference());
    Attach(static_cast<TQ::PanelObserver&>(*this));
    BeginEventProcessing();
}

GridmarkResultPalette::~GridmarkResultPalette()
{
    // Event processing stops first, then the observers are detached, in the reverse of the
    // constructor's order.
    EndEventProcessing();
    Detach(static_cast<TQ::PanelObserver&>(*this));
    DetachFromAllItems(GetReference());
}

void GridmarkResultPalette::DisableActionButtons()
{
    createIssueButton.Disable();
    deleteButton.Disable();
    issueCommentsButton.Disable();
    selectElementsButton.Disable();
}

void GridmarkResultPalette::EnableActionButtons()
{
    createIssueButton.Enable();
    deleteButton.Enable();
    issueCommentsButton.Enable();
    selectElementsButton.Enable();
}

void GridmarkResultPalette::SetupListColumns()
{
    const short width = resultList.GetWidth();
    resultList.SetTabFieldCount(ListField::Count);

    resultList.SetHeaderItemSizeableFlag(ListField::Issue, false);
    resultList.SetHeaderItemSizeableFlag(ListField::ElementId, true);
    resultList.SetHeaderItemSizeableFlag(ListField::IfcType, true);
    resultList.SetHeaderItemSizeableFlag(ListField::Description, true);

    // For a list 400 wide, the columns begin at 0, 23, 100 and 200. UpdateDescriptionColumn then
    // sets the description's end to 400 - 18 = 382.
    const short quarter = static_cast<short>(width / 4);
    const short half = static_cast<short>(width / 2);
    resultList.SetTabFieldProperties(ListField::Issue, 0, IssueFieldWidth, TQ::ListBox::JustLeft, TQ::ListBox::NoTruncate, true, true);
    resultList.SetTabFieldProperties(ListField::ElementId, IssueFieldWidth, quarter, TQ::ListBox::JustLeft, TQ::ListBox::NoTruncate,
                                     true, true);
    resultList.SetTabFieldProperties(ListField::IfcType, quarter, half, TQ::ListBox::JustLeft, TQ::ListBox::NoTruncate, true, true);
    resultList.SetTabFieldProperties(ListField::Description, half, width, TQ::ListBox::JustLeft, TQ::ListBox::NoTruncate, true, true);
    UpdateDescriptionColumn(0);

    resultList.SetHeaderItemIcon(ListField::Issue, HostIcon(CreateIssueIconId));
    resultList.SetHeaderItemText(ListField::ElementId, "Element ID");
    resultList.SetHeaderItemText(ListField::IfcType, "IFC Type");
    resultList.SetHeaderItemText(ListField::Description, "Description");
    resultList.SetHeaderSynchronState(true);
}

void GridmarkResultPalette::UpdateDescriptionColumn(short change)
{
    // Inside a resize batch the list still reports its width from before the batch, so the change is added.
    const short begin = static_cast<short>(resultList.GetTabFieldWidth(ListField::IfcType) +
                                           resultList.GetTabFieldWidth(ListField::ElementId) + IssueFieldWidth);
    // Example: while a 400-wide list is widened by 50, the end is 400 + 50 - 18 = 432. The begin
    // is the sum of the widths of the three columns before it.
    const short end = static_cast<short>(resultList.GetWidth() + change - DescriptionFieldMargin);
    resultList.SetTabFieldBeginEndPosition(ListField::Description, begin, end);
}

void GridmarkResultPalette::PanelOpened(const TQ::PanelOpenEvent&)
{
    RunContained("opening the result palette", [&] {
        createIssueButton.SetIcon(HostIcon(CreateIssueIconId));
        deleteButton.SetIcon(HostIcon(DeleteIconId));
        selectElementsButton.SetIcon(HostIcon(SelectElementsIconId));
        issueCommentsButton.SetIcon(HostIcon(IssueCommentsIconId));

        // The filter pop-ups start hidden; the split button offers item 1 "Filter" and item 2
        // "Reset".
        typeFilterPopUp.SetVisibility(false);
        propertyFilterPopUp.SetVisibility(false);

        filterSplitButton.InsertItem(1, "Filter", TQ::Icon());
        filterSplitButton.InsertItem(2, "Reset", TQ::Icon());
    });
}

void GridmarkResultPalette::PanelCloseRequested(const TQ::PanelCloseRequestEvent&, bool*)
{
    RunContained("closing the result palette", [&] {
        // The next reader of the result CSV finds the current model's file again.
        ResultFilePath = BV::UniString();
        // The palette is only hidden, not destroyed, so its list and rowKeys keep their contents.
        Hide();
    });
}

void GridmarkResultPalette::PanelResized(const TQ::PanelResizeEvent& ev)
{
    RunContained("resizing the result palette", [&] {
        const short dh = ev.GetHorizontalChange();
        const short dv = ev.GetVerticalChange();
        // The moves and resizes run as one batch, so the list keeps its old width until
        // EndMoveResizeItems.
        BeginMoveResizeItems();
        resultList.Resize(dh, dv);
        UpdateDescriptionColumn(dh);
        // The property pop-up grows only in width, and the two right-hand buttons shift with the
        // right edge; the other controls keep their place.
        propertyFilterPopUp.Resize(dh, 0);
        issueCommentsButton.Move(dh, 0);
        selectElementsButton.Move(dh, 0);
        EndMoveResizeItems();
    });
}

void GridmarkResultPalette::ListBoxSelectionChanged(const TQ::ListBoxSelectionEvent& ev)
{
    RunContained("selecting result rows", [&] {
        // Events from any other list box are ignored. An empty selection disables all four action
        // buttons, and any selected row enables them.
        if (ev.GetSource() != &resultList) return;
        if (resultList.GetSelectedItems().IsEmpty())
            DisableActionButtons();
        else
            EnableActionButtons();
    });
}

void GridmarkResultPalette::ButtonClicked(const TQ::ButtonClickEvent& ev)
{
    // The source is matched by address against each action button; a click from any other button
    // does nothing here.
    const TQ::ButtonItem* source = ev.GetSource();
    if (source == &createIssueButton) {
        RunContained("Create Issue", [&] { CreateIssuesFromSelectedRows(); });
    } else if (source == &deleteButton) {
        RunContained("Delete", [&] { DeleteSelectedRows(); });
    } else if (source == &issueCommentsButton) {
        RunContained("Issue Comments", [&] { ShowIssueComments(); });
    } else if (source == &selectElementsButton) {
        RunContained("Select Elements", [&] { SelectRowElements(); });
    }
}

}  // namespace Gridmark
