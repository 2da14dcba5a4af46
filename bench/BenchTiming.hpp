#pragma once
// Wall-clock helpers of the benchmarks: elapsed seconds, laps and the "name 1.23 s" phase texts.
// Header-only, so a benchmark without the bench support library can use it too.

#include <chrono>
#include <cstdio>
#include <string>

namespace GridmarkBench {

using Clock = std::chrono::steady_clock;

inline double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The seconds since mark; moves mark to now.
inline double Lap(Clock::time_point& mark)
{
    const auto now = Clock::now();
    const double seconds = std::chrono::duration<double>(now - mark).count();
    mark = now;
    return seconds;
}

inline std::string Phase(const char* name, double seconds)
{
    char text[64];
    std::snprintf(text, sizeof text, "%s %.2f s", name, seconds);
    return text;
}

}  // namespace GridmarkBench
