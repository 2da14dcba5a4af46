#pragma once
// The host's identifier of an IFC export translator (24 bytes): a memory handle and the translator's name.
// Copies share the handle: whoever keeps a copy duplicates it (BMHandleToHandle) and frees it (BMKillHandle).

#include "BM/MemoryHandle.hpp"
#include "BV/UniString.hpp"

#include <cstddef>

struct API_IFCTranslatorIdentifier {
    GSHandle innerReference = nullptr;
    BV::UniString name;
};

static_assert(sizeof(API_IFCTranslatorIdentifier) == 24);
static_assert(offsetof(API_IFCTranslatorIdentifier, name) == 8);
