/*
 * Runs a modal dialog to completion. Invoke marks it running and visible, tells observers it
 * opened, then lets the driver's modal script act until PostCloseRequest sets a nonzero response,
 * which also stops item input through AcceptsInput.
 */
#include "TQ/ModalDialog.hpp"

#include "TQ/PanelImpl.hpp"

#include <stdexcept>

namespace TQ {

void RunModalScript(Panel& dialog);  // Driver.cpp

ModalDialog::ModalDialog(GSResModule resModule, short resId, GSResModule iconResModule)
    : Dialog(resModule, resId, iconResModule, PanelKind::Modal)
{
}

ModalDialog::~ModalDialog() = default;

bool ModalDialog::Invoke()
{
    PanelImpl& impl = ImplOf(*this);
    if (impl.modalRunning) throw std::logic_error("modal dialog " + std::to_string(impl.resourceId) + " is already running");
    impl.modalRunning = true;
    impl.response = 0;
    impl.visible = true;
    // Resets the running and visible flags on every exit from Invoke, including a throw from an
    // observer or the script, so a later Invoke is not refused.
    struct Closing {
        PanelImpl& impl;
        ~Closing()
        {
            impl.modalRunning = false;
            impl.visible = false;
        }
    } closing{impl};

    impl.RaiseOpenedOnce();
    // An opened observer may already have posted a close; the script then never runs.
    if (impl.response == 0) RunModalScript(*this);
    if (impl.response == 0) impl.response = Cancel;
    return impl.response == Accept;
}

void ModalDialog::PostCloseRequest(short response)
{
    PanelImpl& impl = ImplOf(*this);
    if (impl.modalRunning && impl.response == 0 && response != 0) impl.response = response;
}

}  // namespace TQ
