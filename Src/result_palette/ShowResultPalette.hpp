#pragma once
// Shows the result palette over the current model's result CSV, creating it on first use.

namespace Gridmark {

// Lays out the list's columns, reloads every row, disables the action buttons, shows the palette and
// brings it to front. Throws BV::NullPointerException when the palette could not be allocated.
void ShowResultPalette();

}  // namespace Gridmark
