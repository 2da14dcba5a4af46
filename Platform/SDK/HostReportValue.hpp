#pragma once
// One value handed to the session report with its format: a number or a text. Texts are inserted as
// they are, never read as a format.

#include <cstdint>

struct HostReportValue {
    enum class Kind : std::int32_t { Integer, Text };

    Kind kind = Kind::Integer;
    std::int64_t integer = 0;
    const char* text = nullptr;  // UTF-8
};
