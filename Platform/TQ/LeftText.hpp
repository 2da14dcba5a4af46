/*
 * GetText copies the units the panel holds into a new string on each call, so later SetText calls
 * do not change a text already returned.
 */
#pragma once
// A left-aligned static text.

#include "BV/UniString.hpp"
#include "TQ/Item.hpp"

namespace TQ {

class LeftText : public Item {
public:
    LeftText(const Panel& panel, short item);
    ~LeftText() override;

    void SetText(const BV::UniString& text);
    BV::UniString GetText() const
    {
        const std::u16string_view units = OwnTextUnits();
        return BV::UniString(units.data(), units.size());
    }
};

}  // namespace TQ
