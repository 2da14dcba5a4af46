/*
 * Wraps memset, doing nothing for a null block or zero size.
 */
#include "BM/FillMemory.hpp"

#include <cstring>

void BNFillMemory(void* block, std::size_t size, unsigned char value)
{
    if (block != nullptr && size > 0) std::memset(block, value, size);
}
