#pragma once
// The operating system's module services as the add-on uses them: its own module handle and file path,
// and registered window messages.

#include <cstddef>
#include <cstdint>

namespace BV {

// The base address of the loaded module (shared object or program) that holds address; null if none.
using ModuleHandle = const void*;
ModuleHandle GetModuleHandleOf(const void* address);

}  // namespace BV

// The module's file path as UTF-16, cut to size - 1 units and zero-terminated; answers the units written.
std::uint32_t GetModuleFileNameW(BV::ModuleHandle module, char16_t* buffer, std::uint32_t size);

// The same message number (0xC000 and up) for the same name for the life of the process; 0 when the
// name is empty or the table is full.
std::uint32_t RegisterWindowMessageW(const char16_t* name);
