/*
 * Rebuilds argv in static storage, which outlives the call, with the two flags placed right after
 * the program name and ahead of every flag given.
 */
#include "LibraryLeaks.hpp"

#include <vector>

namespace FuzzSupport {

void AllowForLibraryLeaks(int* argc, char*** argv)
{
    static std::vector<char*> flags;
    static char noLeakCheck[] = "-detect_leaks=0";
    static char memoryLimit[] = "-rss_limit_mb=6144";
    flags.assign(*argv, *argv + 1);
    flags.push_back(noLeakCheck);
    flags.push_back(memoryLimit);
    flags.insert(flags.end(), *argv + 1, *argv + *argc);
    flags.push_back(nullptr);
    *argc += 2;
    *argv = flags.data();
}

}  // namespace FuzzSupport
