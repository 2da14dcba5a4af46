/*
 * Module handle and path come from dladdr; window message numbers come from a fixed table of
 * registered names, where a name's index plus 0xC000 is its number.
 */
#include "BV/ModuleServices.hpp"

#include "BV/UniString.hpp"

#include <dlfcn.h>

#include <cstring>

namespace BV {

ModuleHandle GetModuleHandleOf(const void* address)
{
    Dl_info info{};
    if (dladdr(address, &info) == 0) return nullptr;
    return info.dli_fbase;
}

}  // namespace BV

namespace {

// A fixed table: names registered once stay for the process, and registering takes no heap memory.
constexpr std::size_t MaxMessages = 64;
constexpr std::size_t MaxNameLength = 128;
char16_t registeredNames[MaxMessages][MaxNameLength];
std::size_t registeredCount = 0;

}  // namespace

std::uint32_t GetModuleFileNameW(BV::ModuleHandle module, char16_t* buffer, std::uint32_t size)
{
    if (buffer == nullptr || size == 0) return 0;
    // The handle is the module's base address, which lies inside the module's first mapping.
    Dl_info info{};
    const char* path = module != nullptr && dladdr(module, &info) != 0 ? info.dli_fname : nullptr;
    const std::u16string units = BV::Utf::FromUtf8(path != nullptr ? path : "");
    // Copies at most size - 1 units to leave room for the terminator: a 10-unit path into a 5-unit
    // buffer writes 4 units and answers 4.
    const std::size_t count = units.size() < size ? units.size() : size - 1;
    std::memcpy(buffer, units.data(), count * sizeof(char16_t));
    buffer[count] = u'\0';
    return static_cast<std::uint32_t>(count);
}

std::uint32_t RegisterWindowMessageW(const char16_t* name)
{
    if (name == nullptr || name[0] == u'\0') return 0;
    std::size_t length = 0;
    while (name[length] != u'\0') ++length;
    // A name must leave room for its terminator in a 128-unit slot.
    if (length >= MaxNameLength) return 0;
    // Comparing length + 1 units includes the terminator, so a name never matches a longer stored
    // name it is a prefix of.
    for (std::size_t i = 0; i < registeredCount; ++i)
        if (std::memcmp(registeredNames[i], name, (length + 1) * sizeof(char16_t)) == 0)
            return static_cast<std::uint32_t>(0xC000 + i);
    if (registeredCount == MaxMessages) return 0;
    std::memcpy(registeredNames[registeredCount], name, (length + 1) * sizeof(char16_t));
    return static_cast<std::uint32_t>(0xC000 + registeredCount++);
}
