/*
 * Writes the synthetic model from the options' element count and seed, then writes the workbook,
 * and times the two writes together. The workbook call takes no options, so only the model changes
 * with them.
 */
#include "SyntheticInputs.hpp"

#include "BenchTiming.hpp"
#include "WorkbookGenerator.hpp"

namespace GridmarkBench {

SyntheticInputs WriteSyntheticInputs(const BenchOptions& options, const std::filesystem::path& ifcPath,
                                     const std::filesystem::path& xlsxPath)
{
    const auto start = Clock::now();
    ModelOptions modelOptions;
    modelOptions.elementCount = options.elements;
    modelOptions.seed = options.seed;
    SyntheticInputs inputs;
    inputs.model = WriteSyntheticModel(ifcPath, modelOptions);
    WriteSyntheticWorkbook(xlsxPath);
    inputs.seconds = SecondsSince(start);
    return inputs;
}

}  // namespace GridmarkBench
