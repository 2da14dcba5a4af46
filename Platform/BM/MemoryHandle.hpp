#pragma once
// Memory handles: a movable block reached through a pointer to its data pointer. The blocks come from the
// platform's memory manager, so a handle may be made by the host and freed by a module or the other way.

#include <cstddef>
#include <cstdint>

using GSHandle = char**;

// A handle to a zeroed block of size bytes (0 bytes is a valid block).
GSHandle BMAllocateHandle(std::size_t size);
std::size_t BMGetHandleSize(GSHandle handle);
// A copy of source in *target (null for a null source); 0 on success.
std::int32_t BMHandleToHandle(GSHandle source, GSHandle* target);
// Frees the block and nulls the handle; a null handle is left alone.
void BMKillHandle(GSHandle* handle);
