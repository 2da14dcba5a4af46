#pragma once
// The host's record given to the environment check; the add-on fills its name, description and flag.

#include "BV/UniString.hpp"

#include <cstddef>
#include <cstdint>

struct AddOnEnvironmentRecord {
    std::uint8_t hostData[48] = {};
    BV::UniString name;
    BV::UniString description;
    std::int32_t describedFlag = 0;
    std::int32_t reserved = 0;
};

static_assert(sizeof(AddOnEnvironmentRecord) == 88);
static_assert(offsetof(AddOnEnvironmentRecord, name) == 48);
static_assert(offsetof(AddOnEnvironmentRecord, description) == 64);
static_assert(offsetof(AddOnEnvironmentRecord, describedFlag) == 80);
