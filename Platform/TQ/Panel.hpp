#pragma once
// Panels: windows built from a dialog resource of a resource module, holding the resource's items.
// Items count from 1 in resource order.

#include "BV/UniString.hpp"
#include "KM/ResourceModule.hpp"
#include "TQ/PanelResource.hpp"

#include <cstdint>
#include <string_view>

namespace TQ {

class PanelObserver;
struct PanelImpl;

class Panel {
public:
    virtual ~Panel();
    Panel(const Panel&) = delete;
    Panel& operator=(const Panel&) = delete;

    // What item objects are bound to: Button(panel.GetReference(), 1).
    const Panel& GetReference() const { return *this; }

    void Attach(PanelObserver& observer);
    void Detach(PanelObserver& observer);

    int GetResourceId() const;
    short GetItemCount() const;
    bool IsVisible() const;
    short GetWidth() const;
    short GetHeight() const;
    BV::UniString GetTitle() const
    {
        const std::u16string_view units = TitleUnits();
        return BV::UniString(units.data(), units.size());
    }
    void SetTitle(const BV::UniString& title);

protected:
    // resModule holds the dialog resource resId and its help record (same id); iconResModule the icons
    // that the resource's items name. Throws std::runtime_error when the module or resource is missing
    // or malformed, std::logic_error when the resource is not of the given kind.
    Panel(GSResModule resModule, short resId, GSResModule iconResModule, PanelKind kind);

private:
    std::u16string_view TitleUnits() const;

    PanelImpl* impl_;
    friend PanelImpl& ImplOf(const Panel& panel);
};

class Dialog : public Panel {
public:
    ~Dialog() override;

    // Moves and resizes of items between these two take effect at the end; until then the items report
    // their sizes from before the batch.
    void BeginMoveResizeItems();
    void EndMoveResizeItems();

protected:
    using Panel::Panel;
};

}  // namespace TQ
