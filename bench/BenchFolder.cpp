/*
 * Uses the keep folder, creating it and its parents, or else a TempFolder owned by this object.
 */
#include "BenchFolder.hpp"

namespace GridmarkBench {

BenchFolder::BenchFolder(const std::optional<std::filesystem::path>& keepFolder)
{
    if (keepFolder) {
        path_ = *keepFolder;
        std::filesystem::create_directories(path_);
    } else {
        temp_.emplace();
        path_ = temp_->Path();
    }
}

}  // namespace GridmarkBench
