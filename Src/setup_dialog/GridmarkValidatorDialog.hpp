#pragma once
// The setup dialog of a validation run: the user chooses the Industry Mapping edition, a view of the
// model's view map, an IFC export translator and a discipline. "Check" stores the choices in the module's
// choice globals and accepts; "Cancel" stores nothing.

#include "BV/Array.hpp"
#include "SDK/API_IFCTranslatorIdentifier.hpp"
#include "SDK/API_NavigatorItem.hpp"
#include "TQ/Button.hpp"
#include "TQ/Events.hpp"
#include "TQ/LeftText.hpp"
#include "TQ/ModalDialog.hpp"
#include "TQ/Observers.hpp"
#include "TQ/PopUp.hpp"
#include "TQ/Separator.hpp"
#include "TQ/TreeView.hpp"

#include <cstdint>

namespace Gridmark {

inline constexpr short SetupDialogResourceId = 32600;

class GridmarkValidatorDialog : public TQ::ModalDialog,
                                public TQ::PanelObserver,
                                public TQ::ButtonItemObserver,
                                public TQ::CompoundItemObserver,
                                public TQ::TreeViewObserver {
public:
    GridmarkValidatorDialog();
    ~GridmarkValidatorDialog() override;

    // The view tree (ViewMapTree.cpp).
    virtual void SetTreeItemIcon(std::int32_t treeItem, API_NavigatorItemTypeID type);
    virtual void AddNavigatorChildren(std::int32_t treeItem, API_NavigatorItem item);
    virtual bool HasViewBelow(API_NavigatorItem item);

    void PanelOpened(const TQ::PanelOpenEvent& ev) override;
    void PanelResized(const TQ::PanelResizeEvent& ev) override;
    void ButtonClicked(const TQ::ButtonClickEvent& ev) override;
    void TreeViewSelectionChanged(const TQ::TreeViewSelectionEvent& ev) override;

private:
    void FillVersionPopUp();
    void FillViewTree();
    void FillTranslatorPopUp();
    void FillDisciplinePopUp();
    void StoreChoices();

    // The chosen tree item's view-map item, or null when nothing (or no such item) is chosen.
    const API_NavigatorItem* ChosenNavigatorItem() const;
    // The chosen translator pop-up item when it names an element of `translators`, else -1.
    short ChosenTranslator() const;

    // Tree item N is element N-1, translator pop-up item i element i-1.
    BV::Array<API_NavigatorItem> navigatorItems;
    BV::Array<API_IFCTranslatorIdentifier> translators;

    TQ::LeftText versionLabel;
    TQ::PopUp versionPopUp;
    TQ::LeftText viewLabel;
    TQ::SingleSelTreeView viewTree;
    TQ::LeftText translatorLabel;
    TQ::PopUp translatorPopUp;
    TQ::LeftText disciplineLabel;
    TQ::PopUp disciplinePopUp;
    TQ::Button checkButton;
    TQ::Button cancelButton;
    TQ::Separator separatorLine;
};

}  // namespace Gridmark
