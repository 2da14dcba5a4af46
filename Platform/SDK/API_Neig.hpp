#pragma once
// The host's selection entry (48 bytes): an element by its GUID.

#include "SDK/API_Guid.hpp"

#include <cstddef>
#include <cstdint>

struct API_Neig {
    std::int32_t neigID = 0;
    std::int32_t reserved = 0;
    API_Guid guid;
    std::uint8_t hostData[24] = {};
};

static_assert(sizeof(API_Neig) == 48);
static_assert(offsetof(API_Neig, guid) == 8);
static_assert(offsetof(API_Neig, hostData) == 24);
