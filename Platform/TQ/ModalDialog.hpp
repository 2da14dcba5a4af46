#pragma once
// A modal dialog: Invoke opens it and runs its modal loop until PostCloseRequest ends it. Here the loop is
// fed by the driver's modal script (see TQ/Driver.hpp); a script that ends without a close cancels.

#include "TQ/Panel.hpp"

namespace TQ {

class ModalDialog : public Dialog {
public:
    static constexpr short Accept = 1;
    static constexpr short Cancel = 2;

    // The dialog resource resId of resModule (panel kind "modal"); icons the resource names come from
    // iconResModule.
    ModalDialog(GSResModule resModule, short resId, GSResModule iconResModule);
    ~ModalDialog() override;

    // True when the dialog was closed with Accept (1); any other response cancels.
    bool Invoke();
    // Ends the running modal loop with the response; the first request wins.
    void PostCloseRequest(short response);
};

}  // namespace TQ
