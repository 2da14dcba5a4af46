#pragma once
// The host's record of one item of a view map (3384 bytes of plain data, copied byte for byte).

#include "SDK/API_Guid.hpp"

#include <cstddef>
#include <cstdint>
#include <type_traits>

enum API_NavigatorItemTypeID : std::int32_t {
    API_UndefinedNavItem = 0,
    API_StoryNavItem = 2,
    API_SectionNavItem = 5,
    API_ElevationNavItem = 6,
    API_FolderNavItem = 24
};

struct API_NavigatorItem {
    char16_t uName[512];      // zero-terminated UTF-16 name
    char uiId[128];           // zero-terminated narrow ID
    API_Guid guid;
    std::uint8_t hostData1[1648];
    std::int32_t mapId;
    API_NavigatorItemTypeID itemType;
    std::uint8_t hostData2[560];
};

static_assert(sizeof(API_NavigatorItem) == 3384);
static_assert(std::is_trivially_copyable_v<API_NavigatorItem>);
static_assert(offsetof(API_NavigatorItem, uName) == 0);
static_assert(offsetof(API_NavigatorItem, uiId) == 1024);
static_assert(offsetof(API_NavigatorItem, guid) == 1152);
static_assert(offsetof(API_NavigatorItem, mapId) == 2816);
static_assert(offsetof(API_NavigatorItem, itemType) == 2820);
