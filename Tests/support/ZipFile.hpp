#pragma once
// Writes a zip archive with the given entries (deflated, fast level), for workbook fixtures and broken variants.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace GridmarkTest {

using ZipEntries = std::vector<std::pair<std::string, std::string>>;  // entry name, content

// Throws std::runtime_error when the archive cannot be written.
void WriteZipFile(const std::filesystem::path& path, const ZipEntries& entries);

}  // namespace GridmarkTest
