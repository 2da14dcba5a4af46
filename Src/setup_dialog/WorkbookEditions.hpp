#pragma once
// The two editions of the Industry Mapping workbook that the add-on knows, by their built-in paths.

#include "BV/UniString.hpp"

#include <cstddef>

namespace Gridmark {

struct WorkbookEdition {
    const char* title;  // the text of its version pop-up item
    const char* path;   // the host path of its workbook
};

inline constexpr WorkbookEdition WorkbookEditions[] = {
    {"Industry Mapping 24 Sep 2025",
     "C:\\Program Files\\Brelvanto\\Plandrel 29\\Add-Ons\\BVSG Add-Ons\\CORENET-X\\Industry Mapping 24 Sep 2025.xlsx"},
    {"Industry Mapping 29 Nov 2024",
     "C:\\Program Files\\Brelvanto\\Plandrel 29\\Add-Ons\\BVSG Add-Ons\\CORENET-X\\Industry Mapping 29 Nov 2024.xlsx"},
};

inline constexpr std::size_t WorkbookEditionCount = sizeof WorkbookEditions / sizeof WorkbookEditions[0];

// The workbook path of version pop-up item `item` (1-based); the empty text for any other item.
BV::UniString WorkbookPathOfEdition(short item);

}  // namespace Gridmark
