#pragma once
// The user's side of the setup dialog on the command line: pick the edition, translator, discipline and
// view asked for, then click "Check".

#include "cli/CliOptions.hpp"
#include "model/HostModel.hpp"

#include "TQ/Driver.hpp"

#include <string>

namespace HostSim {

// Item numbers of the setup dialog's resource.
namespace SetupDialogItem {
inline constexpr short Version = 2;
inline constexpr short ViewTree = 4;
inline constexpr short Translator = 6;
inline constexpr short Discipline = 8;
inline constexpr short Check = 9;
}  // namespace SetupDialogItem

// What the dialog showed as chosen when "Check" was clicked, or why the choices could not be made (the
// dialog is then left open, so it is cancelled).
struct DialogResult {
    std::string problem;         // empty: "Check" was clicked
    bool unknownChoice = false;  // the problem is a choice the dialog does not offer
    std::string edition;
    std::string view;
    std::string translator;
    std::string discipline;
};

// `viewMap` is the host's view map behind the dialog's tree, for the items' names and kinds.
DialogResult DriveSetupDialog(TQ::Driver& driver, TQ::Panel& dialog, const DialogChoices& choices, const ViewMapItem& viewMap);

}  // namespace HostSim
