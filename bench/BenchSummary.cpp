/*
 * Computes medians and prints the summary lines that compare the baseline runs with the workload
 * runs.
 */
#include "BenchSummary.hpp"

#include <algorithm>
#include <cstdio>

namespace GridmarkBench {

double Median(std::vector<double> values)
{
    // The vector is taken by value, so sorting leaves the caller's series in its order. For
    // example, {3,1,4,2} sorts to 1,2,3,4 and gives (2+3)/2 = 2.5.
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

void PrintMedians(const char* workload, double wallSeconds, double cpuSeconds, double peakKiB, const std::string& note)
{
    std::printf("median     %-8s %8.3f s wall %8.3f s cpu %9.1f MiB peak%s\n", workload, wallSeconds, cpuSeconds,
                MiB(peakKiB), note.c_str());
}

void PrintFastestRuns(const char* workload, const std::vector<double>& baselineWall,
                      const std::vector<double>& workloadWall)
{
    const double fastestBaseline = *std::min_element(baselineWall.begin(), baselineWall.end());
    const double fastestWorkload = *std::min_element(workloadWall.begin(), workloadWall.end());
    // A ratio above 1 means the fastest workload run was slower than the fastest baseline run.
    std::printf("fastest runs: baseline %.3f s, %s %.3f s, ratio %.3fx\n", fastestBaseline, workload, fastestWorkload,
                fastestWorkload / fastestBaseline);
}

}  // namespace GridmarkBench
