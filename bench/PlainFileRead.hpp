#pragma once
// The reader benchmark's yardsticks: what it costs only to get a file's bytes, without looking at them,
// in the two ways a reader can: read() through one reused buffer, or map the file (as the exchange
// structure reader does) and touch one byte of every page.

#include <cstdint>
#include <string>

namespace GridmarkBench {

// Both return a sum of what they read, so the reading cannot be optimised away.
// Throw std::runtime_error when the file cannot be read.
std::uint64_t ReadFileInChunks(const std::string& path);
std::uint64_t TouchMappedFile(const std::string& path);

}  // namespace GridmarkBench
