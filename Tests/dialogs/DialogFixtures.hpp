/*
 * Gives the dialog tests resource modules and two observing panels. TextResourceModule puts itself
 * into the KM registry under its id for as long as it lives, so a panel built with that id finds
 * its texts there. AddOnResources loads the add-on's real texts from the source tree, and
 * TestResources holds the two small panels below. TestPalette and TestDialog name
 * TestResources::ModuleId in their base constructors, so a TestResources must already exist when
 * they are built. Each panel attaches itself as observer in its constructor and detaches in
 * reverse order in its destructor, writing each notification as one line of its public log.
 */
#pragma once
// Fixtures of the dialog tests: resource modules (the add-on's own resource texts from Resources/, or
// small texts given here), and a palette and a modal dialog that observe all their items as the add-on's
// windows do and log every notification, naming its source by the member it matches.

#include "KM/MemoryResourceModule.hpp"
#include "KM/ResourceRegistry.hpp"
#include "TQ/Button.hpp"
#include "TQ/LeftText.hpp"
#include "TQ/ListBox.hpp"
#include "TQ/ModalDialog.hpp"
#include "TQ/Observers.hpp"
#include "TQ/Palette.hpp"
#include "TQ/PopUp.hpp"
#include "TQ/SplitButton.hpp"
#include "TQ/TreeView.hpp"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace DialogTests {

class TextResourceModule : public KM::MemoryResourceModule {
public:
    // The registry keeps a pointer to this object, and the destructor sets the id's entry back to
    // nullptr, so the module must outlive every panel built from it.
    explicit TextResourceModule(GSResModule id) : id_(id) { KM::RegisterResourceModule(id_, this); }
    ~TextResourceModule() override { KM::RegisterResourceModule(id_, nullptr); }
    // Copying is deleted because a destroyed copy would run the destructor and clear the id's
    // registration while the original still lives.
    TextResourceModule(const TextResourceModule&) = delete;
    TextResourceModule& operator=(const TextResourceModule&) = delete;

    GSResModule Id() const { return id_; }

    // Adds Resources/<type>/<id>.txt of the source tree.
    void AddFromSourceTree(const std::string& type, int id)
    {
        // The file is opened in binary mode, so its bytes, line endings included, reach Add as
        // stored. A missing file is not reported here: nothing is read and an empty text is added.
        std::ifstream in(std::string(GRIDMARK_RESOURCES_DIR) + "/" + type + "/" + std::to_string(id) + ".txt", std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        Add(type, id, text.str());
    }

private:
    GSResModule id_;
};

// The add-on's own module with its dialog 32600 and palette 32601 and their help records.
class AddOnResources : public TextResourceModule {
public:
    // This id differs from TestResources::ModuleId (7002), so both modules register under ids of
    // their own.
    static constexpr GSResModule ModuleId = 7001;

    AddOnResources() : TextResourceModule(ModuleId)
    {
        // Both ids get their panel text (BVTQ) and their help text (DLGH), which ResourceTests
        // parses and which built panels show as titles, tooltips and help anchors.
        for (const int id : {32600, 32601}) {
            AddFromSourceTree("BVTQ", id);
            AddFromSourceTree("DLGH", id);
        }
    }
};

// These ids must match the "BVTQ <id>" header line of each text below. The parser rejects a text
// whose first line names another id.
inline constexpr short TestPaletteId = 100;
inline constexpr short TestDialogId = 200;

// Item numbers here are what TestPalette's members bind to, and TestPalette reads item 3 as a
// SplitButton. The list is 280 wide and the panel 300x200, so driver.Resize(palette, 100, 50)
// gives width 400. The label sits at y 190, so Move(0, -5) leaves it at 185.
inline const char* const TestPaletteText = R"(BVTQ 100
panel palette
rect 0 0 300 200
title "Test Palette"
items 6
item 1 button
  rect 10 10 80 23
  text "OK"
item 2 popup
  rect 100 10 120 23
  dropdown 100
item 3 button
  rect 230 10 60 23
  text "Options"
item 4 multisellist
  rect 10 40 280 100
  header 23
  rowheight 23
item 5 singleseltree
  rect 10 150 280 40
item 6 lefttext
  rect 10 190 100 10
  text "Label"
)";

// The text must say "panel modal". Building a ModalDialog from the palette text throws
// logic_error.
inline const char* const TestDialogText = R"(BVTQ 200
panel modal
rect 0 0 200 100
title "Test Dialog"
items 3
item 1 button
  rect 10 70 80 23
  text "OK"
item 2 button
  rect 100 70 80 23
  text "Cancel"
item 3 popup
  rect 10 10 180 23
  dropdown 100
)";

// A module holding the two small test panels.
class TestResources : public TextResourceModule {
public:
    static constexpr GSResModule ModuleId = 7002;

    TestResources() : TextResourceModule(ModuleId)
    {
        Add("BVTQ", TestPaletteId, TestPaletteText);
        Add("BVTQ", TestDialogId, TestDialogText);
    }
};

// The base Palette is built before the members, so GetReference() is valid in their initialisers.
// The members in turn exist before the constructor body attaches to them. Each member's type must
// fit its item's type in TestPaletteText; binding a PopUp to a button item throws.
class TestPalette : public TQ::Palette,
                    public TQ::PanelObserver,
                    public TQ::CompoundItemObserver,
                    public TQ::SplitButtonObserver,
                    public TQ::PopUpObserver,
                    public TQ::ListBoxObserver,
                    public TQ::TreeViewObserver {
public:
    TQ::Button okButton{GetReference(), 1};
    TQ::PopUp popUp{GetReference(), 2};
    TQ::SplitButton splitButton{GetReference(), 3};
    TQ::MultiSelListBox list{GetReference(), 4};
    TQ::SingleSelTreeView tree{GetReference(), 5};
    TQ::LeftText label{GetReference(), 6};
    // Tests compare this log line by line with the texts they expect, usually after clearing what
    // setup calls left.
    std::vector<std::string> log;
    // This is the answer given to PanelCloseRequested. When it is false, driver.Close returns
    // false and the palette stays visible.
    bool acceptClose = true;

    TestPalette() : TQ::Palette(TestResources::ModuleId, TestPaletteId, TestResources::ModuleId)
    {
        // The palette observes its items and itself before event processing begins, so no user
        // action arrives unobserved. The driver refuses actions while event processing is off.
        AttachToAllItems(GetReference());
        Attach(*this);
        BeginEventProcessing();
    }
    ~TestPalette() override
    {
        EndEventProcessing();
        Detach(*this);
        DetachFromAllItems(GetReference());
    }

    // A notification whose source is another panel is logged with " (other source)" appended.
    void PanelOpened(const TQ::PanelOpenEvent& ev) override { LogPanel("PanelOpened", ev.GetSource() == this); }
    void PanelCloseRequested(const TQ::PanelCloseRequestEvent& ev, bool* accepted) override
    {
        LogPanel("PanelCloseRequested", ev.GetSource() == this);
        *accepted = acceptClose;
    }
    void PanelResized(const TQ::PanelResizeEvent& ev) override
    {
        log.push_back("PanelResized " + std::to_string(ev.GetHorizontalChange()) + " " +
                      std::to_string(ev.GetVerticalChange()));
    }
    void ButtonClicked(const TQ::ButtonClickEvent& ev) override { Log("ButtonClicked", Name(ev.GetSource())); }
    void SplitButtonChanged(const TQ::SplitButtonChangeEvent& ev) override
    {
        // The selection is read from the member when the notification arrives, not from the event.
        // For example, choosing split entry 2 logs "SplitButtonChanged splitButton 2".
        Log("SplitButtonChanged", Name(ev.GetSource()) + " " + std::to_string(splitButton.GetSelectedItem()));
    }
    void PopUpChanged(const TQ::PopUpChangeEvent& ev) override
    {
        Log("PopUpChanged", Name(ev.GetSource()) + " " + std::to_string(popUp.GetSelectedItem()));
    }
    void ListBoxSelectionChanged(const TQ::ListBoxSelectionEvent& ev) override
    {
        // This logs the count of selected rows after the change: selecting rows {3, 1} logs 2, and
        // clearing them logs 0.
        Log("ListBoxSelectionChanged", Name(ev.GetSource()) + " " + std::to_string(list.GetSelectedCount()));
    }
    void ListBoxDoubleClicked(const TQ::ListBoxDoubleClickEvent& ev) override
    {
        Log("ListBoxDoubleClicked", Name(ev.GetSource()) + " " + std::to_string(ev.GetListItem()));
    }
    void TreeViewSelectionChanged(const TQ::TreeViewSelectionEvent& ev) override
    {
        // The tree logs -1 when the user clears its selection.
        Log("TreeViewSelectionChanged", Name(ev.GetSource()) + " " + std::to_string(tree.GetSelectedItem()));
    }

private:
    // The source is matched by address against the members. Any other address, such as label or a
    // second Button bound to item 1, gives "unknown".
    std::string Name(const TQ::Item* source) const
    {
        if (source == &okButton) return "okButton";
        if (source == &popUp) return "popUp";
        if (source == &splitButton) return "splitButton";
        if (source == &list) return "list";
        if (source == &tree) return "tree";
        return "unknown";
    }
    void LogPanel(const std::string& what, bool fromThis) { log.push_back(what + (fromThis ? "" : " (other source)")); }
    void Log(const std::string& what, const std::string& detail) { log.push_back(what + " " + detail); }
};

// OK accepts, Cancel cancels, as the setup dialog's buttons do.
class TestDialog : public TQ::ModalDialog,
                   public TQ::PanelObserver,
                   public TQ::ButtonItemObserver,
                   public TQ::CompoundItemObserver {
public:
    // TestDialog never calls BeginEventProcessing. User actions reach it only inside Invoke's
    // modal loop, and a click outside Invoke throws logic_error.
    TQ::Button okButton{GetReference(), 1};
    TQ::Button cancelButton{GetReference(), 2};
    TQ::PopUp popUp{GetReference(), 3};
    std::vector<std::string> log;

    TestDialog() : TQ::ModalDialog(TestResources::ModuleId, TestDialogId, TestResources::ModuleId)
    {
        AttachToAllItems(GetReference());
        Attach(*this);
    }
    ~TestDialog() override
    {
        Detach(*this);
        DetachFromAllItems(GetReference());
    }

    // Runs once per dialog object, even across several Invoke calls, so the popup gains "first"
    // only once. The modal script can read that entry.
    void PanelOpened(const TQ::PanelOpenEvent&) override
    {
        log.push_back("PanelOpened");
        popUp.InsertItem(TQ::PopUp::BottomItem);
        popUp.SetItemText(TQ::PopUp::BottomItem, "first");
    }
    void ButtonClicked(const TQ::ButtonClickEvent& ev) override
    {
        if (ev.GetSource() == &okButton) {
            log.push_back("ok");
            // With Accept, Invoke returns true. With Cancel, Invoke returns false. If both are
            // posted, the first one posted decides.
            PostCloseRequest(TQ::ModalDialog::Accept);
        } else if (ev.GetSource() == &cancelButton) {
            log.push_back("cancel");
            PostCloseRequest(TQ::ModalDialog::Cancel);
        }
    }
};

}  // namespace DialogTests
