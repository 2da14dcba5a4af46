/*
 * Lays out the issue comment record to match the host byte for byte; the asserts pin its total
 * size and the offsets of author, text and status.
 */
#pragma once
// The host's issue comment record (64 bytes).

#include "BV/UniString.hpp"
#include "SDK/API_Guid.hpp"

#include <cstddef>
#include <cstdint>

struct IssueCommentRecord {
    API_Guid guid;
    BV::UniString author;
    BV::UniString text;
    std::int32_t status = 0;
    std::uint8_t reserved[12] = {};
};

static_assert(sizeof(IssueCommentRecord) == 64);
static_assert(offsetof(IssueCommentRecord, author) == 16);
static_assert(offsetof(IssueCommentRecord, text) == 32);
static_assert(offsetof(IssueCommentRecord, status) == 48);
