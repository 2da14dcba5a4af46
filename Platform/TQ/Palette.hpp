#pragma once
// Modeless panels. A palette takes the user's actions only while it is shown and processes events; a
// palette that was asked to close is hidden and can be shown again.

#include "TQ/Panel.hpp"

namespace TQ {

class ModelessBase : public Dialog {
public:
    static constexpr short DefaultShowPosition = -32768;

    ~ModelessBase() override;

    // The first Show opens the panel: observers get PanelOpened once.
    void Show(short position = DefaultShowPosition);
    void Hide();
    void BringToFront();
    void BeginEventProcessing();
    void EndEventProcessing();

protected:
    ModelessBase(GSResModule resModule, short resId, GSResModule iconResModule, PanelKind kind);
};

class Palette : public ModelessBase {
public:
    // The dialog resource resId of resModule (panel kind "palette"); icons the resource names come from
    // iconResModule.
    Palette(GSResModule resModule, short resId, GSResModule iconResModule);
    ~Palette() override;
};

}  // namespace TQ
