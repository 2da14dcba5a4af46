#pragma once
// The host's save request (80 bytes): file type and target location.

#include <cstddef>
#include <cstdint>

namespace FW {
class Location;
}

inline constexpr std::int32_t FileTypeIFC = 35;

struct FileSaveRecord {
    std::int32_t fileType = 0;
    std::int32_t reserved = 0;
    FW::Location* targetLocation = nullptr;
    std::uint8_t hostData[64] = {};
};

static_assert(sizeof(FileSaveRecord) == 80);
static_assert(offsetof(FileSaveRecord, targetLocation) == 8);
static_assert(offsetof(FileSaveRecord, hostData) == 16);
