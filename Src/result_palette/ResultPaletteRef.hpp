#pragma once
// The module's one result palette, owned by a counted reference that the module releases at unload.

#include "BV/CountedPtr.hpp"

namespace Gridmark {

class GridmarkResultPalette;

// Empty until the palette is first shown.
extern BV::CountedPtr<GridmarkResultPalette> ResultPaletteRef;

// Registers, with the module's static initialisation, the release of ResultPaletteRef at unload.
void InitResultPaletteRef();

}  // namespace Gridmark
