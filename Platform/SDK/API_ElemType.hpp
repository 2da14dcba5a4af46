#pragma once
// The host's element-type selector (24 bytes); all zero selects every element.

#include "SDK/API_Guid.hpp"

#include <cstddef>
#include <cstdint>

struct API_ElemType {
    std::int32_t typeID = 0;
    std::int32_t variationID = 0;
    API_Guid classificationID;
};

static_assert(sizeof(API_ElemType) == 24);
static_assert(offsetof(API_ElemType, classificationID) == 8);
