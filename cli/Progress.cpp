#include "cli/Progress.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <optional>

#include "platform/Concurrency.h"

namespace tr60::cli {
namespace {

constexpr long kBarWidth = 40;

// What the receiver hands over from the posting thread.
struct ProgressState {
    std::mutex mutex;
    std::condition_variable changed;
    long value = 0;
    bool fresh = false;
    bool done = false;
};

} // namespace

std::string progressLine(long value, long maximum)
{
    const long clamped = std::clamp(value, 0L, std::max(maximum, 1L));
    const long percent = clamped * 100 / std::max(maximum, 1L);
    const long filled = clamped * kBarWidth / std::max(maximum, 1L);
    std::string line = "[" + std::string(static_cast<std::size_t>(filled), '#') +
                       std::string(static_cast<std::size_t>(kBarWidth - filled), ' ') + "] ";
    const std::string number = std::to_string(percent);
    line += std::string(3 - std::min<std::size_t>(3, number.size()), ' ') + number + "%";
    return line;
}

bool runWithProgress(CommandIo& io, long maximum, const std::function<bool(WindowHandle)>& job)
{
    ProgressState state;
    const WindowHandle window = registerReceiver([&state](const PostedMessage& message) {
        if (message.message != kMsgProgress) {
            return;
        }
        {
            const std::lock_guard lock(state.mutex);
            state.value = static_cast<long>(message.wParam);
            state.fresh = true;
        }
        state.changed.notify_one();
    });

    std::future<bool> worker = startBeside([&] {
        const bool ok = job(window);
        {
            const std::lock_guard lock(state.mutex);
            state.done = true;
        }
        state.changed.notify_one();
        return ok;
    });
    // Without a thread of its own the job runs here first; the bar then
    // shows where it ended.
    std::optional<bool> result;
    if (runsWhenAsked(worker))
        result = worker.get();

    bool drawn = false;
    {
        std::unique_lock lock(state.mutex);
        while (true) {
            state.changed.wait(lock, [&] { return state.fresh || state.done; });
            if (state.fresh) {
                // Taken under the lock: a value posted while this one is
                // drawn stays fresh and is drawn next, so the last value
                // posted is always on the screen.
                state.fresh = false;
                const long value = state.value;
                if (io.outIsTerminal) {
                    lock.unlock();
                    io.out << '\r' << progressLine(value, maximum) << std::flush;
                    drawn = true;
                    lock.lock();
                }
                continue;
            }
            if (state.done) {
                break;
            }
        }
    }
    if (!result)
        result = worker.get();
    unregisterReceiver(window);
    if (drawn) {
        io.out << '\n';
    }
    return *result;
}

} // namespace tr60::cli
