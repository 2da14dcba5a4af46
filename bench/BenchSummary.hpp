#pragma once
// The closing lines the model benchmarks print about their baseline and workload series.

#include <string>
#include <vector>

namespace GridmarkBench {

// The middle value; the mean of the two middle ones for an even count.
double Median(std::vector<double> values);

inline double MiB(double kib) { return kib / 1024.0; }

// "median     WORKLOAD wall cpu peak" with note appended; workload padded to the width of "baseline".
void PrintMedians(const char* workload, double wallSeconds, double cpuSeconds, double peakKiB,
                  const std::string& note = "");

// "fastest runs: baseline ..., WORKLOAD ..., ratio ...": noise from other processes only ever adds time,
// so the fastest runs are a second, steadier view than the medians.
void PrintFastestRuns(const char* workload, const std::vector<double>& baselineWall,
                      const std::vector<double>& workloadWall);

}  // namespace GridmarkBench
