#include "result_palette/ResultPaletteRef.hpp"

#include "result_palette/GridmarkResultPalette.hpp"

#include <cstdlib>

namespace Gridmark {

BV::CountedPtr<GridmarkResultPalette> ResultPaletteRef;

namespace {

// Lowers the count; the last reference destroys the palette. Nothing when it was never created.
void ReleaseResultPaletteRef() { ResultPaletteRef.Reset(); }

}  // namespace

// In a module, the exit list is the module's own: it runs when the module is unloaded.
void InitResultPaletteRef() { std::atexit(ReleaseResultPaletteRef); }

namespace {
[[maybe_unused]] const bool resultPaletteRefInitialised = (InitResultPaletteRef(), true);
}  // namespace

}  // namespace Gridmark
