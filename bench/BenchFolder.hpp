#pragma once
// Where a benchmark writes its model, workbook and results: the folder given with --keep (created, left
// behind), or else a temporary folder removed at the end.

#include "support/TempFolder.hpp"

#include <filesystem>
#include <optional>

namespace GridmarkBench {

class BenchFolder {
public:
    explicit BenchFolder(const std::optional<std::filesystem::path>& keepFolder);

    const std::filesystem::path& Path() const { return path_; }

private:
    std::optional<GridmarkTest::TempFolder> temp_;
    std::filesystem::path path_;
};

}  // namespace GridmarkBench
