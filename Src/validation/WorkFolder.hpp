#pragma once
// The per-model work folder: <special folder 4>/Gridmark Validator/<model folder name>, derived from the
// host every time it is needed. The model folder name is the GUID text of the top of the containment
// chain that the model's first element reaches through a translator's relation table.

#include "BV/UniString.hpp"
#include "FW/Folder.hpp"
#include "FW/Location.hpp"
#include "SDK/API_IFCTranslatorIdentifier.hpp"

#include <cstdint>

namespace Gridmark {

inline constexpr std::int32_t DataSpecialFolder = 4;
inline constexpr char WorkFolderName[] = "Gridmark Validator";

// The location the host gives for a special folder; the host's error code is dropped, so a failed query
// gives the location as the host left it (default when it filled nothing).
FW::Location GetSpecialFolderLocation(std::int32_t folder);

// The innermost folder, created with its missing parents. Host failures on the way leave the model
// folder name empty (the folder is then "Gridmark Validator" itself); only a failing element list is
// reported, as a session-report line without alert.
FW::Folder LocateWorkFolder(const API_IFCTranslatorIdentifier& translator);

}  // namespace Gridmark
