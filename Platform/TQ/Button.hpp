#pragma once
// Buttons: push buttons with text and icon buttons. A click raises ButtonClicked.

#include "BV/UniString.hpp"
#include "TQ/Icon.hpp"
#include "TQ/Item.hpp"

namespace TQ {

class ButtonItem : public Item {
public:
    ~ButtonItem() override;

    void SetText(const BV::UniString& text);
    BV::UniString GetText() const
    {
        const std::u16string_view units = OwnTextUnits();
        return BV::UniString(units.data(), units.size());
    }
    // The icon property; an icon named by the resource shows until it is set.
    void SetIcon(const Icon& icon);
    Icon GetIcon() const;

protected:
    // Binds to a push button or an icon button of the resource.
    ButtonItem(const Panel& panel, short item);
};

class Button : public ButtonItem {
public:
    Button(const Panel& panel, short item);
    ~Button() override;
};

}  // namespace TQ
