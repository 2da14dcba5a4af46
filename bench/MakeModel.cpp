// gridmark_make_model N out.ifc [out.xlsx] [--seed S]
// Writes the synthetic model (and its workbook) that the benchmark uses, to look at or to run by hand.

#include "ModelGenerator.hpp"
#include "WorkbookGenerator.hpp"

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    std::vector<std::string> positional;
    GridmarkBench::ModelOptions options;
    try {
        for (int i = 1; i < argc; ++i) {
            const std::string arg = argv[i];
            // A final "--seed" with no value after it is not read as an option; it is kept as a
            // positional argument.
            if (arg == "--seed" && i + 1 < argc) options.seed = std::stoull(argv[++i]);
            else positional.push_back(arg);
        }
        if (positional.size() < 2 || positional.size() > 3) {
            std::fprintf(stderr, "usage: gridmark_make_model N out.ifc [out.xlsx] [--seed S]\n");
            return 2;
        }
        // std::stoul and std::stoull throw on non-numeric text; the catch below turns that into
        // exit code 1, while a wrong argument count gives 2.
        options.elementCount = std::stoul(positional[0]);
        const auto summary = GridmarkBench::WriteSyntheticModel(positional[1], options);
        std::printf("%s: %zu building elements, %zu systems, %zu STEP instances, %ju bytes\n", positional[1].c_str(),
                    summary.elements, summary.systems, summary.instances, summary.bytes);
        // WriteSyntheticWorkbook takes only the path, so the workbook is the same whatever N and
        // seed are.
        if (positional.size() == 3) {
            GridmarkBench::WriteSyntheticWorkbook(positional[2]);
            std::printf("%s: %zu requirement rows\n", positional[2].c_str(),
                        GridmarkBench::SyntheticRequirementRows().size());
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "gridmark_make_model: %s\n", error.what());
        return 1;
    }
    return 0;
}
