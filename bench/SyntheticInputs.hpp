#pragma once
// The inputs of a model benchmark: the synthetic model of the options' size and seed, and its workbook.

#include "BenchOptions.hpp"
#include "ModelGenerator.hpp"

#include <filesystem>

namespace GridmarkBench {

struct SyntheticInputs {
    ModelSummary model;
    double seconds = 0.0;  // writing model and workbook
};

// Throws std::runtime_error when a file cannot be written.
SyntheticInputs WriteSyntheticInputs(const BenchOptions& options, const std::filesystem::path& ifcPath,
                                     const std::filesystem::path& xlsxPath);

}  // namespace GridmarkBench
