/*
 * Runs one workload in a child process and collects its time, CPU and peak memory. The parent
 * makes a pipe, forks and execs the executable with "--report-fd N". The child writes one line,
 * "nanoseconds peakKiB cpuMicroseconds detail", and closes the descriptor. The parent reads until
 * end of file, reaps the child with wait4 for its rusage, then parses the line.
 */
#include "ChildMeasurement.hpp"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <stdexcept>

#include <fcntl.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace GridmarkBench {

namespace {

constexpr const char* ReportFdOption = "--report-fd";

double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; }

double ProcessCpuSeconds()
{
    rusage usage{};
    // ru_utime and ru_stime together give the process's user plus system CPU time.
    getrusage(RUSAGE_SELF, &usage);
    return Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
}

std::string ReadAll(int fd)
{
    std::string text;
    char chunk[4096];
    for (;;) {
        // A read interrupted by a signal is retried; any other error throws.
        const ssize_t got = read(fd, chunk, sizeof chunk);
        if (got > 0) {
            text.append(chunk, static_cast<std::size_t>(got));
        } else if (got == 0) {
            break;
        } else if (errno != EINTR) {
            throw std::runtime_error(std::string("reading the child's report: ") + std::strerror(errno));
        }
    }
    return text;
}

}  // namespace

Measurement MeasureInChild(const std::string& executable, const std::vector<std::string>& args)
{
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("cannot make a pipe");

    std::vector<std::string> argvText{executable};
    argvText.insert(argvText.end(), args.begin(), args.end());
    // The write end has no close-on-exec flag, so it survives execv under the same number that is
    // passed here.
    argvText.push_back(ReportFdOption);
    argvText.push_back(std::to_string(fds[1]));
    std::vector<char*> argv;
    for (auto& text : argvText) argv.push_back(text.data());
    argv.push_back(nullptr);

    // Flushes the parent's buffered stdio output before forking, so it reaches the stream before
    // anything the child writes.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("cannot fork");
    if (child == 0) {
        close(fds[0]);
        execv(executable.c_str(), argv.data());
        std::perror("execv");
        // _exit skips atexit handlers and the flush of the stdio buffers the child copied. 127
        // marks a failed exec, and the exit-status check later turns it into a throw.
        _exit(127);
    }
    // The parent must close its own copy of the write end; otherwise read never sees end of file.
    close(fds[1]);
    std::string report;
    try {
        report = ReadAll(fds[0]);
    } catch (...) {
        close(fds[0]);
        throw;
    }
    close(fds[0]);

    int status = 0;
    rusage usage{};
    // Waiting after the read leaves the child free to finish writing. wait4 retries on EINTR and
    // returns the child's rusage.
    while (wait4(child, &status, 0, &usage) < 0) {
        if (errno != EINTR) throw std::runtime_error("cannot wait for the child");
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("the measured child failed (" + args.front() + " " + args.at(1) + ")");

    Measurement measurement;
    std::istringstream in(report);
    long long nanoseconds = 0;
    long long cpuMicroseconds = 0;
    if (!(in >> nanoseconds >> measurement.peakKiB >> cpuMicroseconds))
        throw std::runtime_error("the measured child reported nothing");
    measurement.workloadCpuSeconds = static_cast<double>(cpuMicroseconds) / 1e6;
    // Skips the single space before the detail, which runs to the end of the line and may itself
    // contain spaces.
    in.get();
    std::getline(in, measurement.detail);
    measurement.seconds = static_cast<double>(nanoseconds) / 1e9;
    // On Linux, ru_maxrss is in KiB.
    measurement.waitPeakKiB = usage.ru_maxrss;
    measurement.cpuSeconds = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
    return measurement;
}

int ReportFdArgument(int argc, char** argv)
{
    // The bound i + 1 < argc guarantees the option has a value. atoi gives 0 for text that is not
    // a number.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], ReportFdOption) == 0) return std::atoi(argv[i + 1]);
    }
    return -1;
}

WorkloadStart WorkloadStart::Now()
{
    return {std::chrono::steady_clock::now(), ProcessCpuSeconds()};
}

void ReportMeasurement(int fd, std::chrono::steady_clock::time_point start, const std::string& detail)
{
    // A CPU start of 0 makes the CPU time count from the start of the process.
    ReportMeasurement(fd, WorkloadStart{start, 0.0}, detail);
}

void ReportMeasurement(int fd, const WorkloadStart& start, const std::string& detail)
{
    const auto elapsed = std::chrono::steady_clock::now() - start.wall;
    const double cpuSeconds = ProcessCpuSeconds() - start.cpuSeconds;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const long long nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count();
    // For example, 1.5 s of wall time, a 20 MiB peak and 1.2 s of CPU give "1500000000 20480
    // 1200000 detail".
    const std::string text = std::to_string(nanoseconds) + " " + std::to_string(usage.ru_maxrss) + " " +
                             std::to_string(std::llround(cpuSeconds * 1e6)) + " " + detail + "\n";
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t put = write(fd, text.data() + done, text.size() - done);
        if (put < 0) {
            if (errno == EINTR) continue;
            // Other write errors end the report early, and the parent may then find too little to
            // parse.
            break;
        }
        done += static_cast<std::size_t>(put);
    }
    // Closing the descriptor, together with the child's exit, gives the parent's read its end of
    // file.
    close(fd);
}

bool ResetPeakMemory()
{
    // Hands free heap memory back to the system first, so the resident set, and with it the
    // restarted peak, is lower.
    malloc_trim(0);
    // Linux: writing 5 to clear_refs sets the peak resident set to the current one; getrusage follows it.
    const int fd = open("/proc/self/clear_refs", O_WRONLY);
    if (fd < 0) return false;
    const bool written = write(fd, "5", 1) == 1;
    close(fd);
    return written;
}

}  // namespace GridmarkBench
