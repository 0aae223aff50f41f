// For tests that run in a process of their own (a death test): limits the
// process's address space to what it has mapped plus a little heap, so that
// no new thread's stack fits and making a thread fails as on a system whose
// threads or memory are used up.
#pragma once

#include <sys/resource.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

namespace tr60::testing {

// The bytes of address space this process has mapped, from /proc/self/status.
inline rlim_t mappedBytes()
{
    std::ifstream status("/proc/self/status");
    std::string field;
    while (status >> field) {
        if (field == "VmSize:") {
            rlim_t kilobytes = 0;
            status >> kilobytes;
            return kilobytes * 1024;
        }
    }
    return 0;
}

// Room for `heapRoom` more of heap (less than a thread's stack), counting
// `freedSoon` mapped bytes as gone already (the stack of a thread that has
// ended but is joined only when the next one starts). False when the limit
// could not be set (the test cannot show anything then).
[[nodiscard]] inline bool leaveNoRoomForThreads(rlim_t heapRoom = rlim_t{1} << 20, rlim_t freedSoon = 0)
{
    const rlim_t mapped = mappedBytes();
    if (mapped <= freedSoon)
        return false; // nothing mapped, or less than what is to be freed
    const rlimit limit{mapped + heapRoom - freedSoon, RLIM_INFINITY};
    return setrlimit(RLIMIT_AS, &limit) == 0;
}

// The body of such a test: leaves no room for threads, then ends the process
// with 0 when `holds()` is true, 1 when it is false, 2 when the limit could
// not be set and 3 when `holds` threw.
[[noreturn]] inline void exitWithoutRoomForThreads(const std::function<bool()>& holds,
                                                   rlim_t heapRoom = rlim_t{1} << 20)
{
    if (!leaveNoRoomForThreads(heapRoom))
        std::_Exit(2);
    try {
        std::_Exit(holds() ? 0 : 1);
    } catch (...) {
        std::_Exit(3);
    }
}

} // namespace tr60::testing
