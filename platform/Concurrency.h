// Work the program would rather do beside its main path but that must be
// done either way: unpacking pictures at start, reading the font
// configuration, a command-line transfer beside its progress bar.
#pragma once

#include <chrono>
#include <future>
#include <system_error>
#include <type_traits>
#include <utility>

namespace tr60 {

// Runs `work` on a thread of its own. Where the system has no thread to give
// (threads or address space used up), it runs when its result is first asked
// for instead, on the asking thread: the program goes on slower, never ends
// for it. `work` is copied for the attempt, so it must be copyable.
template <class Work> [[nodiscard]] std::future<std::invoke_result_t<Work&>> startBeside(Work work)
{
    try {
        return std::async(std::launch::async, work);
    } catch (const std::system_error&) {
        return std::async(std::launch::deferred, std::move(work));
    }
}

// True when `started` waits for its result to be asked for (see startBeside).
template <class Result> [[nodiscard]] bool runsWhenAsked(const std::future<Result>& started)
{
    return started.wait_for(std::chrono::seconds(0)) == std::future_status::deferred;
}

} // namespace tr60
