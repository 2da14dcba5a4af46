#pragma once
// Notifications the dialog library sends to observers. Every event names its source: the panel, or the
// item object through which the observer was attached, so that a handler serving several items can compare
// it with its members.

namespace TQ {

class Panel;
class ButtonItem;
class SplitButton;
class PopUp;
class ListBox;
class TreeView;

class PanelEvent {
public:
    explicit PanelEvent(Panel* source) : source_(source) {}
    Panel* GetSource() const { return source_; }

private:
    Panel* source_;
};

class PanelOpenEvent : public PanelEvent {
public:
    using PanelEvent::PanelEvent;
};

class PanelCloseRequestEvent : public PanelEvent {
public:
    using PanelEvent::PanelEvent;
};

class PanelResizeEvent : public PanelEvent {
public:
    PanelResizeEvent(Panel* source, short horizontalChange, short verticalChange)
        : PanelEvent(source), horizontalChange_(horizontalChange), verticalChange_(verticalChange)
    {
    }
    short GetHorizontalChange() const { return horizontalChange_; }
    short GetVerticalChange() const { return verticalChange_; }

private:
    short horizontalChange_;
    short verticalChange_;
};

template <typename Source>
class ItemEventOf {
public:
    explicit ItemEventOf(Source* source) : source_(source) {}
    Source* GetSource() const { return source_; }

private:
    Source* source_;
};

class ButtonClickEvent : public ItemEventOf<ButtonItem> {
public:
    using ItemEventOf::ItemEventOf;
};

class SplitButtonChangeEvent : public ItemEventOf<SplitButton> {
public:
    using ItemEventOf::ItemEventOf;
};

class PopUpChangeEvent : public ItemEventOf<PopUp> {
public:
    using ItemEventOf::ItemEventOf;
};

class TreeViewSelectionEvent : public ItemEventOf<TreeView> {
public:
    using ItemEventOf::ItemEventOf;
};

// The list row an event is about (1-based).
class ListBoxEventProperty {
public:
    explicit ListBoxEventProperty(short listItem) : listItem_(listItem) {}
    short GetListItem() const { return listItem_; }

private:
    short listItem_;
};

class ListBoxSelectionEvent : public ItemEventOf<ListBox> {
public:
    using ItemEventOf::ItemEventOf;
};

class ListBoxDoubleClickEvent : public ItemEventOf<ListBox>, public ListBoxEventProperty {
public:
    ListBoxDoubleClickEvent(ListBox* source, short listItem) : ItemEventOf(source), ListBoxEventProperty(listItem) {}
};

}  // namespace TQ
