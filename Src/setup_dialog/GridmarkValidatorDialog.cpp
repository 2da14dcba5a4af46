/*
 * Runs the setup dialog. The constructor binds each control to its item number in the dialog
 * resource and makes the dialog the observer of the panel and its items. Opening the panel fills
 * the four choices and disables Check, and each tree selection decides again whether Check is
 * enabled. Check copies the choices into the module globals before asking to close. Each event
 * handler runs its work through RunContained under a label, and the translators array holds host
 * handles that the destructor frees.
 */
#include "setup_dialog/GridmarkValidatorDialog.hpp"

#include "host/ExceptionBarrier.hpp"

#include "AddOnMain.hpp"
#include "BM/MemoryHandle.hpp"
#include "host/HostOperations.hpp"
#include "setup_dialog/NavigatorItemKinds.hpp"
#include "setup_dialog/WorkbookEditions.hpp"

#include <utility>

namespace Gridmark {

namespace {

constexpr const char* Disciplines[] = {"All", "ARC", "External Works", "MEP", "STR"};
// Pop-up item i shows Disciplines[i - 1], and StoreChoices keeps the item's text rather than its
// number.
constexpr short DisciplineCount = static_cast<short>(sizeof Disciplines / sizeof Disciplines[0]);

}  // namespace

GridmarkValidatorDialog::GridmarkValidatorDialog()
    : TQ::ModalDialog(AddOnResourceModule, SetupDialogResourceId, AddOnResourceModule),
      versionLabel(GetReference(), 1),
      versionPopUp(GetReference(), 2),
      viewLabel(GetReference(), 3),
      viewTree(GetReference(), 4),
      translatorLabel(GetReference(), 5),
      translatorPopUp(GetReference(), 6),
      disciplineLabel(GetReference(), 7),
      disciplinePopUp(GetReference(), 8),
      checkButton(GetReference(), 9),
      cancelButton(GetReference(), 10),
      separatorLine(GetReference(), 11)
{
    // Attaching to the items and to the panel lets the event methods below receive their events;
    // the destructor detaches in the reverse order.
    AttachToAllItems(GetReference());
    Attach(*this);
}

GridmarkValidatorDialog::~GridmarkValidatorDialog()
{
    Detach(*this);
    DetachFromAllItems(GetReference());
    // Each translator owns its handle; the array frees only its buffer.
    for (std::size_t i = 0; i < translators.GetSize(); ++i) BMKillHandle(&translators[i].innerReference);
}

void GridmarkValidatorDialog::PanelOpened(const TQ::PanelOpenEvent&)
{
    RunContained("opening the setup dialog", [&] {
        FillVersionPopUp();
        FillViewTree();
        FillTranslatorPopUp();
        FillDisciplinePopUp();
        // Check stays disabled until a tree selection passes the readiness test in
        // TreeViewSelectionChanged.
        checkButton.Disable();
    });
}

void GridmarkValidatorDialog::FillVersionPopUp()
{
    for (const WorkbookEdition& edition : WorkbookEditions) {
        versionPopUp.InsertItem(TQ::PopUp::BottomItem);
        versionPopUp.SetItemText(TQ::PopUp::BottomItem, BV::UniString(edition.title));
    }
}

void GridmarkValidatorDialog::FillTranslatorPopUp()
{
    // On a host error the pop-up is left empty and nothing is preselected.
    if (HostGetIFCExportTranslators(translators) != NoError) return;
    const BV::UniString preferred("IFC+SG");
    for (std::size_t i = 0; i < translators.GetSize(); ++i) {
        translatorPopUp.InsertItem(TQ::PopUp::BottomItem);
        // Pop-up items are 1-based, so element i is item i + 1, which ChosenTranslator and
        // StoreChoices undo by subtracting 1.
        translatorPopUp.SetItemText(TQ::PopUp::BottomItem, translators[i].name);
        // The last matching translator stays selected.
        if (translators[i].name.Contains(preferred)) translatorPopUp.SelectItem(static_cast<short>(i + 1));
    }
}

void GridmarkValidatorDialog::FillDisciplinePopUp()
{
    for (short i = 1; i <= DisciplineCount; ++i) {
        disciplinePopUp.InsertItem(i);
        disciplinePopUp.SetItemText(i, BV::UniString(Disciplines[i - 1]));
    }
}

const API_NavigatorItem* GridmarkValidatorDialog::ChosenNavigatorItem() const
{
    const std::int32_t item = viewTree.GetSelectedItem(0);
    // Tree item N maps to navigatorItems[N - 1], so item 3 is element 2; item 0, or any item past
    // the end, gives null.
    if (item < 1 || static_cast<std::size_t>(item) > navigatorItems.GetSize()) return nullptr;
    return &navigatorItems[static_cast<std::size_t>(item) - 1];
}

short GridmarkValidatorDialog::ChosenTranslator() const
{
    const short item = translatorPopUp.GetSelectedItem();
    // The item number itself is returned, and callers subtract 1 to index translators.
    if (item < 1 || static_cast<std::size_t>(item) > translators.GetSize()) return -1;
    return item;
}

void GridmarkValidatorDialog::TreeViewSelectionChanged(const TQ::TreeViewSelectionEvent&)
{
    RunContained("choosing a view", [&] {
        const API_NavigatorItem* view = ChosenNavigatorItem();
        const BV::UniString path = WorkbookPathOfEdition(versionPopUp.GetSelectedItem());
        // Ready needs a view item (not a folder or the top item), a valid translator, and a
        // workbook path ending in "xlsx"; an out-of-range edition gives the empty path and fails
        // that test.
        const bool ready = view != nullptr && ChosenTranslator() != -1 && path.EndsWith(BV::UniString("xlsx")) &&
                           IsViewItem(view->itemType);
        if (ready) checkButton.Enable();
        else checkButton.Disable();
    });
}

void GridmarkValidatorDialog::ButtonClicked(const TQ::ButtonClickEvent& ev)
{
    RunContained("Check or Cancel", [&] {
        if (ev.GetSource() == &checkButton) {
            // The choices are stored before the close request, so the globals are already set when
            // the dialog ends with Accept.
            StoreChoices();
            PostCloseRequest(TQ::ModalDialog::Accept);
        } else if (ev.GetSource() == &cancelButton) {
            PostCloseRequest(TQ::ModalDialog::Cancel);
        }
    });
}

void GridmarkValidatorDialog::StoreChoices()
{
    const API_NavigatorItem* view = ChosenNavigatorItem();
    const BV::UniString path = WorkbookPathOfEdition(versionPopUp.GetSelectedItem());
    // WorkbookPath is written before the test below, so it changes even when the test fails and
    // nothing else is stored.
    WorkbookPath = path;

    const short translator = ChosenTranslator();
    const short discipline = disciplinePopUp.GetSelectedItem();
    // The selections can change after Check was enabled, so the readiness test is repeated here
    // with a range check on the discipline added.
    const bool pass = view != nullptr && translator != -1 && discipline >= 1 && discipline <= disciplinePopUp.GetItemCount() &&
                      path.EndsWith(BV::UniString("xlsx")) && IsViewItem(view->itemType);
    if (!pass) return;

    SelectedView = *view;

    // The copy is complete before the global changes; the global's old handle goes with the copy.
    const API_IFCTranslatorIdentifier& chosen = translators[static_cast<std::size_t>(translator) - 1];
    API_IFCTranslatorIdentifier copy;
    BMHandleToHandle(chosen.innerReference, &copy.innerReference);
    copy.name = chosen.name;
    std::swap(SelectedTranslator.innerReference, copy.innerReference);
    std::swap(SelectedTranslator.name, copy.name);
    // After the two swaps the local holds the global's previous handle and name, so this frees the
    // old selection's handle.
    BMKillHandle(&copy.innerReference);

    // The item's text is stored, for example "MEP" for item 4.
    DisciplineText = disciplinePopUp.GetItemText(discipline);
}

void GridmarkValidatorDialog::PanelResized(const TQ::PanelResizeEvent& ev)
{
    RunContained("resizing the setup dialog", [&] {
        // Controls on the right or bottom edge move by the change, while stretching ones grow: the
        // tree takes both directions, and the pop-ups take only the width.
        const short dh = ev.GetHorizontalChange();
        const short dv = ev.GetVerticalChange();
        // Moves and resizes are grouped between Begin and End, which apply them together.
        BeginMoveResizeItems();
        versionPopUp.Resize(dh, 0);
        viewTree.Resize(dh, dv);
        translatorLabel.Move(0, dv);
        disciplineLabel.Move(0, dv);
        translatorPopUp.Resize(dh, 0);
        translatorPopUp.Move(0, dv);
        disciplinePopUp.Resize(dh, 0);
        disciplinePopUp.Move(0, dv);
        checkButton.Move(dh, dv);
        cancelButton.Move(dh, dv);
        separatorLine.MoveAndResize(0, dv, dh, 0);
        EndMoveResizeItems();
    });
}

}  // namespace Gridmark
