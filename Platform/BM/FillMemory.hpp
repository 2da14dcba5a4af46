#pragma once
// Fills a block of memory with one byte value.

#include <cstddef>

void BNFillMemory(void* block, std::size_t size, unsigned char value);
