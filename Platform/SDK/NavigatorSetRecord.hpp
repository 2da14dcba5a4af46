#pragma once
// The host's record of one navigator set (216 bytes), given to the navigator set query.

#include "SDK/API_Guid.hpp"

#include <cstddef>
#include <cstdint>
#include <type_traits>

struct NavigatorSetRecord {
    std::uint8_t hostData1[144];
    API_Guid rootGuid;      // out: the set's root item
    std::int32_t mapId;     // in: 2 is the view map
    std::uint8_t hostData2[52];
};

static_assert(sizeof(NavigatorSetRecord) == 216);
static_assert(std::is_trivially_copyable_v<NavigatorSetRecord>);
static_assert(offsetof(NavigatorSetRecord, rootGuid) == 144);
static_assert(offsetof(NavigatorSetRecord, mapId) == 160);
