/*
 * Modeless panels keep only flags in the panel state: Show and Hide set visibility, the
 * event-processing pair gates input through AcceptsInput, and BringToFront stamps a rising order.
 */
#include "TQ/Palette.hpp"

#include "TQ/PanelImpl.hpp"

namespace TQ {

namespace {

std::uint64_t frontCounter = 0;

}  // namespace

ModelessBase::ModelessBase(GSResModule resModule, short resId, GSResModule iconResModule, PanelKind kind)
    : Dialog(resModule, resId, iconResModule, kind)
{
}

ModelessBase::~ModelessBase() = default;

// The position is ignored; only the first Show raises PanelOpened, and later ones just make the
// panel visible again.
void ModelessBase::Show(short)
{
    PanelImpl& impl = ImplOf(*this);
    impl.visible = true;
    impl.RaiseOpenedOnce();
}

void ModelessBase::Hide() { ImplOf(*this).visible = false; }
void ModelessBase::BringToFront() { ImplOf(*this).frontOrder = ++frontCounter; }
void ModelessBase::BeginEventProcessing() { ImplOf(*this).eventProcessing = true; }
void ModelessBase::EndEventProcessing() { ImplOf(*this).eventProcessing = false; }

Palette::Palette(GSResModule resModule, short resId, GSResModule iconResModule)
    : ModelessBase(resModule, resId, iconResModule, PanelKind::Palette)
{
}

Palette::~Palette() = default;

}  // namespace TQ
