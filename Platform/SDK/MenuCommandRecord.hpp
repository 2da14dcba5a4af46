#pragma once
// The menu command the host passes to an add-on's menu command handler.

#include <cstddef>
#include <cstdint>

struct MenuCommandRecord {
    std::int16_t menuStringListId = 0;
    std::int16_t reserved = 0;
    std::int32_t itemIndex = 0;  // 1 is the menu's first item
    std::uint8_t hostData[16] = {};
};

static_assert(sizeof(MenuCommandRecord) == 24);
static_assert(offsetof(MenuCommandRecord, itemIndex) == 4);

using MenuCommandHandlerProc = std::int32_t (*)(const MenuCommandRecord* command);
