#pragma once
// Observer interfaces of panels and items. Every notification does nothing unless overridden. An observer
// is attached to a panel (Panel::Attach), to one item (Item::Attach), or, as a CompoundItemObserver, to every
// item of a panel at once; it must be detached before it is destroyed.

#include "TQ/Events.hpp"

namespace TQ {

class Panel;

// Common base, so an item can keep every kind of observer in one list.
class EventObserver {
public:
    virtual ~EventObserver();

protected:
    EventObserver() = default;
    EventObserver(const EventObserver&) = default;
    EventObserver& operator=(const EventObserver&) = default;
};

class PanelObserver : public EventObserver {
public:
    ~PanelObserver() override;
    // *accepted starts true; leaving it true lets the library close the panel (a modal dialog is
    // cancelled, a palette hidden).
    virtual void PanelCloseRequested(const PanelCloseRequestEvent& ev, bool* accepted);
    // Sent once per panel object, when it first opens.
    virtual void PanelOpened(const PanelOpenEvent& ev);
    virtual void PanelResized(const PanelResizeEvent& ev);
};

class ItemObserver : public EventObserver {
public:
    ~ItemObserver() override;
};

class ButtonItemObserver : public ItemObserver {
public:
    ~ButtonItemObserver() override;
    virtual void ButtonClicked(const ButtonClickEvent& ev);
};

class SplitButtonObserver : public ButtonItemObserver {
public:
    ~SplitButtonObserver() override;
    // The user picked an item of the split button's menu; ask the button for it.
    virtual void SplitButtonChanged(const SplitButtonChangeEvent& ev);
};

class PopUpObserver : public ItemObserver {
public:
    ~PopUpObserver() override;
    virtual void PopUpChanged(const PopUpChangeEvent& ev);
};

class ListBoxDragSourceObserver {
public:
    virtual ~ListBoxDragSourceObserver();
};

class ListBoxDropTargetObserver {
public:
    virtual ~ListBoxDropTargetObserver();
};

class ListBoxObserver : public ItemObserver, public ListBoxDragSourceObserver, public ListBoxDropTargetObserver {
public:
    ~ListBoxObserver() override;
    virtual void ListBoxSelectionChanged(const ListBoxSelectionEvent& ev);
    virtual void ListBoxDoubleClicked(const ListBoxDoubleClickEvent& ev);
};

class TreeViewObserver : public ItemObserver {
public:
    ~TreeViewObserver() override;
    virtual void TreeViewSelectionChanged(const TreeViewSelectionEvent& ev);
};

// Attaches the object to every item of a panel: each item then notifies it through whichever of the
// observer interfaces above the object also derives from.
class CompoundItemObserver : public EventObserver {
public:
    ~CompoundItemObserver() override;
    void AttachToAllItems(const Panel& panel);
    void DetachFromAllItems(const Panel& panel);
};

}  // namespace TQ
