/*
 * Declares the host's GUID as plain fixed-width fields, with converters to and from BV::Guid by a
 * straight bit copy.
 */
#pragma once
// The host's 128-bit element identifier; same layout as BV::Guid.

#include "BV/Guid.hpp"

#include <cstdint>
#include <bit>
#include <type_traits>

struct API_Guid {
    std::uint32_t time_low = 0;
    std::uint16_t time_mid = 0;
    std::uint16_t time_hi_and_version = 0;
    std::uint8_t clock_seq_hi_and_reserved = 0;
    std::uint8_t clock_seq_low = 0;
    std::uint8_t node[6] = {};

    friend bool operator==(const API_Guid&, const API_Guid&) = default;
};

static_assert(sizeof(API_Guid) == 16);
static_assert(std::is_trivially_copyable_v<API_Guid>);

// std::bit_cast compiles only when both sides are trivially copyable and of equal size, so these
// asserts and the cast together keep the two types interchangeable.
static_assert(std::is_trivially_copyable_v<BV::Guid>);

// Copies the 16 bytes unchanged, so field order and byte order come through exactly as stored.
inline BV::Guid APIGuidToGuid(const API_Guid& guid) { return std::bit_cast<BV::Guid>(guid); }
inline API_Guid GuidToAPIGuid(const BV::Guid& guid) { return std::bit_cast<API_Guid>(guid); }
