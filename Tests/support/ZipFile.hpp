#pragma once
// Writes a zip archive with the given entries (deflated, fast level), for workbook fixtures and broken variants.

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace GridmarkTest {

using ZipEntries = std::vector<std::pair<std::string, std::string>>;  // entry name, content

// An entry too large to hold in memory: head, then unit repeated count times, then tail, made while the
// archive is written.
struct RepeatedEntry {
    std::string name;
    std::string head;
    std::string unit;
    std::uint64_t count = 0;
    std::string tail;
};

// Throws std::runtime_error when the archive cannot be written.
void WriteZipFile(const std::filesystem::path& path, const ZipEntries& entries,
                  const std::vector<RepeatedEntry>& repeated = {});

}  // namespace GridmarkTest
