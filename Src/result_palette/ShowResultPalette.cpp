#include "result_palette/ShowResultPalette.hpp"

#include "result_palette/GridmarkResultPalette.hpp"
#include "result_palette/ResultPaletteRef.hpp"

#include "host/HostOperations.hpp"

#include "BV/Exceptions.hpp"

#include <new>

namespace Gridmark {

namespace {

// Leaves ResultPaletteRef empty when the palette cannot be allocated.
void CreateResultPalette()
{
    GridmarkResultPalette* palette = new (std::nothrow) GridmarkResultPalette;
    if (palette == nullptr) return;
    try {
        ResultPaletteRef = BV::CountedPtr<GridmarkResultPalette>(palette);
    } catch (...) {
        delete palette;
        throw;
    }
}

}  // namespace

void ShowResultPalette()
{
    if (ResultPaletteRef.IsNull()) {
        // Every attempt is followed by the host call, also one that failed.
        try {
            CreateResultPalette();
        } catch (...) {
            HostPaletteCreatedCall(true);
            throw;
        }
        HostPaletteCreatedCall(true);
    }
    GridmarkResultPalette* palette = ResultPaletteRef.Get();
    if (palette == nullptr) throw BV::NullPointerException();

    palette->SetupListColumns();
    palette->LoadAllRows();
    palette->DisableActionButtons();
    palette->Show(TQ::ModelessBase::DefaultShowPosition);
    palette->BringToFront();
}

}  // namespace Gridmark
