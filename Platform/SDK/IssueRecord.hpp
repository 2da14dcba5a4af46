#pragma once
// The host's issue record (104 bytes); the host owns the meaning of every field but the first two.

#include "BV/UniString.hpp"
#include "SDK/API_Guid.hpp"

#include <cstddef>
#include <cstdint>

struct IssueRecord {
    API_Guid guid;          // filled by the host when it creates the issue
    BV::UniString name;
    API_Guid parentGuid;
    std::uint8_t hostData[16] = {};
    BV::UniString tagText;
    API_Guid tagTextElemGuid;
    bool isTagTextElemVisible = false;
    std::uint8_t reserved[7] = {};
};

static_assert(sizeof(IssueRecord) == 104);
static_assert(offsetof(IssueRecord, name) == 16);
static_assert(offsetof(IssueRecord, parentGuid) == 32);
static_assert(offsetof(IssueRecord, hostData) == 48);
static_assert(offsetof(IssueRecord, tagText) == 64);
static_assert(offsetof(IssueRecord, tagTextElemGuid) == 80);
static_assert(offsetof(IssueRecord, isTagTextElemVisible) == 96);
