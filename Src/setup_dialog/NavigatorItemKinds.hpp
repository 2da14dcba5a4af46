#pragma once
// What the setup dialog makes of a view-map item's type: views can be chosen, folders are shown when a
// view stands below them, every other type is left out with everything below it.

#include "SDK/API_NavigatorItem.hpp"

#include <cstdint>

namespace Gridmark {

inline bool IsViewItem(std::int32_t type) { return type == 2 || type == 5 || type == 6; }
inline bool IsFolderItem(std::int32_t type) { return type == 24 || type == 0; }

// Icons of the host application's resources shown beside tree items.
inline constexpr std::int32_t TopItemIcon = 12779;

inline std::int32_t NavigatorItemIcon(std::int32_t type)
{
    switch (type) {
        case 0: return 9906;
        case 2: return 9951;
        case 5: return 9947;
        case 6: return 9948;
        case 24: return 12587;
        default: return -1;
    }
}

}  // namespace Gridmark
