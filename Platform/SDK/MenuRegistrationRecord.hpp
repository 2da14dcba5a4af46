/*
 * Fixes the menu registration record's layout, which crosses into the host whole because it is
 * passed by value.
 */
#pragma once
// The menu registration the add-on passes by value (32 bytes).

#include <cstddef>
#include <cstdint>
#include <type_traits>

struct MenuRegistrationRecord {
    std::int16_t menuStringListId = 0;
    std::int16_t promptStringListId = 0;
    std::int32_t menuPosition = 0;
    std::int32_t menuFlags = 0;
    // Pads the record from offset 12 out to its 32 bytes.
    std::uint8_t reserved[20] = {};
};

static_assert(sizeof(MenuRegistrationRecord) == 32);
// A by-value hand-over to the host needs a plain byte copy, so the record must stay trivially
// copyable.
static_assert(std::is_trivially_copyable_v<MenuRegistrationRecord>);
static_assert(offsetof(MenuRegistrationRecord, promptStringListId) == 2);
static_assert(offsetof(MenuRegistrationRecord, menuPosition) == 4);
static_assert(offsetof(MenuRegistrationRecord, menuFlags) == 8);
static_assert(offsetof(MenuRegistrationRecord, reserved) == 12);
