#pragma once
// The host's IFC save parameters (72 bytes): the translator and three values the host reads.

#include "SDK/API_IFCTranslatorIdentifier.hpp"

#include <cstddef>
#include <cstdint>

struct IFCSaveParameters {
    std::int32_t saveMode = 0;
    std::int32_t reserved1 = 0;
    API_IFCTranslatorIdentifier translator;
    std::int32_t elementFilter = 0;
    std::int32_t reserved2 = 0;
    void* elementList = nullptr;
    std::uint8_t hostData[24] = {};
};

static_assert(sizeof(IFCSaveParameters) == 72);
static_assert(offsetof(IFCSaveParameters, translator) == 8);
static_assert(offsetof(IFCSaveParameters, elementFilter) == 32);
static_assert(offsetof(IFCSaveParameters, elementList) == 40);
static_assert(offsetof(IFCSaveParameters, hostData) == 48);
