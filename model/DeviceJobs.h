// The bodies of the device jobs that the progress dialog runs, and the slot
// that keeps two jobs from using the device at once.
//
// A job works on a configuration and posts to a progress window:
// kMsgProgress (0x467) with a value on a scale of 150 (the device library
// also posts 0..167 per key during key transfers) and, at the end,
// kMsgJobDone (0x468) with wParam kJobSucceeded or kJobFailed. Why a job
// failed is in the returned outcome, as the model's result (a failure of the
// device layer keeps its code and detail).
//
// A job's worker never writes the configuration: the read job brings what it
// read back in its outcome, and whoever receives the outcome takes it over
// with applyReadBack on the thread that owns the configuration (the user
// interface thread in the desktop program). A read whose outcome nobody
// applies (its dialog was cancelled) changes nothing.
#pragma once

#include <array>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "model/ConfigContext.h"
#include "platform/WindowHandle.h"

namespace tr60 {

enum DeviceJob : int {
    kJobWriteKeys = 1,
    kJobReadAll = 3, // keys, then colours
    kJobWriteColours = 4,
};

// wParam of kMsgJobDone.
inline constexpr std::uintptr_t kJobFailed = 0;
inline constexpr std::uintptr_t kJobSucceeded = 1;

inline constexpr int kProgressScale = 150;

// What a read job brought from the keyboard, not yet in the configuration:
// every cell (index ConfigContext::cell(key, level)) and the light image.
struct ReadBack {
    std::vector<ReadKeyCell> keys;
    std::array<int, kLightReadBufferSize> colours{};
};

struct JobOutcome {
    JobOutcome() = default; // a success
    explicit JobOutcome(ModelResult why) : result(std::move(why)) {}

    bool ok() const { return result.ok(); }

    ModelResult result;
    std::optional<ReadBack> readBack; // set by a successful read job only
};

// Takes the outcome's read-back over into `context`, keys and colours
// together, and leaves the outcome without one. False, changing nothing,
// when the outcome holds none (another job, or a failed read).
bool applyReadBack(ConfigContext& context, JobOutcome& outcome);

// Waits of the jobs (the keyboard stores what it received meanwhile).
// Tests replace `sleep` so nothing really waits.
struct JobTiming {
    std::chrono::milliseconds afterKeys{2000};
    std::chrono::milliseconds afterColours{1000};
    std::function<void(std::chrono::milliseconds)> sleep; // empty: really sleep
};

// True for job numbers 1, 3 and 4.
bool isDeviceJob(int job);

// The job's work and progress posts, without the end post. A failed
// transfer ends the job at once with the device library's result.
JobOutcome performDeviceJob(int job, ConfigContext& context, WindowHandle progressWindow,
                            const JobTiming& timing = {});

// One device worker at a time. A worker keeps running after the dialog that
// started it was cancelled; until it has finished, a new job is refused (or
// waits, when the caller allows it). Its owner (the desktop program's run,
// one tr60ctl transfer) keeps it, and the configuration its jobs use, alive
// until the worker has ended: the destructor waits for it.
class JobSlot {
public:
    JobSlot() = default;
    ~JobSlot(); // waits for a running worker
    JobSlot(const JobSlot&) = delete;
    JobSlot& operator=(const JobSlot&) = delete;

    // Starts `body` on a worker thread. When an earlier worker still runs,
    // waits at most `waitForPrevious` for it, then gives false (ModelCode::busy).
    bool tryStart(std::function<JobOutcome()> body,
                  std::chrono::milliseconds waitForPrevious = std::chrono::milliseconds(0));
    // The same; `afterFree` runs on the worker once the outcome is recorded
    // and the slot is free (where a worker posts its end).
    // A job the system has no thread for ends at once, failing with
    // ModelCode::noWorkerThread; `afterFree` then runs on the caller.
    bool tryStart(std::function<JobOutcome()> body, std::function<void(bool ok)> afterFree,
                  std::chrono::milliseconds waitForPrevious = std::chrono::milliseconds(0));

    // Starts device job `job` on a worker: performDeviceJob, then the
    // outcome is recorded and the slot freed, and only then the end post
    // goes to the progress window, so a receiver of kMsgJobDone finds
    // lastOutcome() set and the slot free.
    bool startDeviceJob(int job, ConfigContext& context, WindowHandle progressWindow, JobTiming timing = {},
                        std::chrono::milliseconds waitForPrevious = std::chrono::milliseconds(0));

    bool busy() const;
    // Blocks until no worker runs.
    void waitIdle();
    // False when the worker still runs after `timeout`.
    bool waitIdleFor(std::chrono::milliseconds timeout);

    // The outcome of the last worker that finished.
    std::optional<JobOutcome> lastOutcome() const;
    // The same, moved out (a read-back is not copied); the slot then holds
    // no outcome until the next worker finishes.
    std::optional<JobOutcome> takeLastOutcome();

private:
    bool launch(std::function<JobOutcome()> body, std::function<void(bool ok)> afterFree,
                std::chrono::milliseconds waitForPrevious);

    mutable std::mutex mutex_;
    std::condition_variable idle_;
    bool running_ = false;
    std::thread worker_;
    std::optional<JobOutcome> lastOutcome_;
};

} // namespace tr60
