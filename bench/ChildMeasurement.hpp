#pragma once
// One measured run in a process of its own: the parent starts this program again with a workload's
// arguments and a report pipe; the child times its workload, reads its own peak resident memory and
// writes both back. Separate processes keep one run's heap and page cache state out of the next.

#include <chrono>
#include <string>
#include <vector>

namespace GridmarkBench {

struct Measurement {
    double seconds = 0.0;    // wall time of the workload, measured in the child
    long peakKiB = 0;        // the child's peak resident set (getrusage ru_maxrss)
    long waitPeakKiB = 0;    // the same as wait4 reports it to the parent
    double cpuSeconds = 0.0; // user and system time of the whole child (wait4), steadier on a busy machine
    double workloadCpuSeconds = 0.0;  // the same, of the workload alone (from its WorkloadStart on)
    std::string detail;      // what the workload reported besides
};

// Starts `executable args... --report-fd N`, waits for it and returns what it reported.
// Throws std::runtime_error when the child fails or reports nothing.
Measurement MeasureInChild(const std::string& executable, const std::vector<std::string>& args);

// Where a workload began: wall clock and the process's CPU time so far.
struct WorkloadStart {
    std::chrono::steady_clock::time_point wall;
    double cpuSeconds = 0.0;

    static WorkloadStart Now();
};

// Child side: the report-fd value of the command line (-1 when absent), and the report itself.
int ReportFdArgument(int argc, char** argv);
void ReportMeasurement(int fd, const WorkloadStart& start, const std::string& detail);
// For a workload that is the whole process: its CPU time counts from the process's start.
void ReportMeasurement(int fd, std::chrono::steady_clock::time_point start, const std::string& detail);

// Child side, before a workload that follows set-up work in the same process: hands the heap's free
// memory back to the system and restarts the peak resident set at the current one, so the peak the
// report gives is the workload's (with what the set-up still holds). False when the system cannot.
bool ResetPeakMemory();

}  // namespace GridmarkBench
