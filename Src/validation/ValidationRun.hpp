#pragma once
// One whole validation run: view command, IFC export into the work folder, workbook, check, result CSV.

#include "BV/UniString.hpp"
#include "FW/Location.hpp"
#include "SDK/API_IFCTranslatorIdentifier.hpp"
#include "SDK/API_NavigatorItem.hpp"

#include <cstdint>

namespace Gridmark {

inline constexpr char ExportedModelFileName[] = "Gridmark.ifc";

// Stateless: the caller makes one on its stack for the call.
class ValidationRun {
public:
    FW::Location GetSpecialFolder(std::int32_t folder) const;

    // The result CSV's full path, or the empty text after a failure, which has then been shown in one
    // alert. Owns translator: its handle is freed on every path. Only the view's GUID is read. The previous
    // result CSV is replaced only when the new one was written in full.
    BV::UniString RunValidation(const API_NavigatorItem& view, API_IFCTranslatorIdentifier translator,
                                BV::UniString workbookPath, BV::UniString discipline);
};

}  // namespace Gridmark
