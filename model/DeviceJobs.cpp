#include "model/DeviceJobs.h"

#include <system_error>
#include <utility>

namespace tr60 {
namespace {

void wait(const JobTiming& timing, std::chrono::milliseconds duration)
{
    if (timing.sleep)
        timing.sleep(duration);
    else
        std::this_thread::sleep_for(duration);
}

} // namespace

bool isDeviceJob(int job)
{
    return job == kJobWriteKeys || job == kJobReadAll || job == kJobWriteColours;
}

JobOutcome performDeviceJob(int job, ConfigContext& context, WindowHandle progressWindow,
                            const JobTiming& timing)
{
    switch (job) {
    case kJobWriteKeys:
        if (ModelResult written = context.writeKeys(progressWindow); !written)
            return JobOutcome{std::move(written)};
        wait(timing, timing.afterKeys);
        return {};
    case kJobReadAll: {
        // Keys and colours come back together once both are read, so a
        // failed job has nothing to take over. A failed key read ends it at
        // once; the colours would only meet the same keyboard.
        ReadBack read;
        if (ModelResult keys = context.fetchKeys(progressWindow, read.keys); !keys)
            return JobOutcome{std::move(keys)};
        wait(timing, timing.afterKeys);
        if (ModelResult colours = context.fetchColours(read.colours); !colours)
            return JobOutcome{std::move(colours)};
        JobOutcome outcome;
        outcome.readBack = std::move(read);
        return outcome;
    }
    case kJobWriteColours:
        if (ModelResult written = context.writeColours(); !written)
            return JobOutcome{std::move(written)};
        postMessage(progressWindow, kMsgProgress, kProgressScale, 0);
        wait(timing, timing.afterColours);
        return {};
    default:
        return JobOutcome{ModelResult::failure(ModelCode::unknownJob, std::to_string(job))};
    }
}

bool applyReadBack(ConfigContext& context, JobOutcome& outcome)
{
    if (!outcome.readBack)
        return false;
    ReadBack read = std::move(*outcome.readBack);
    outcome.readBack.reset();
    context.takeKeys(std::move(read.keys));
    context.colours.fromDeviceArray(read.colours.data());
    return true;
}

namespace {

void postEnd(WindowHandle progressWindow, bool ok)
{
    postMessage(progressWindow, kMsgJobDone, ok ? kJobSucceeded : kJobFailed, 0);
}

} // namespace

JobSlot::~JobSlot()
{
    std::thread last;
    {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return !running_; });
        last = std::move(worker_);
    }
    if (last.joinable())
        last.join();
}

bool JobSlot::tryStart(std::function<JobOutcome()> body, std::chrono::milliseconds waitForPrevious)
{
    return launch(std::move(body), {}, waitForPrevious);
}

bool JobSlot::tryStart(std::function<JobOutcome()> body, std::function<void(bool ok)> afterFree,
                       std::chrono::milliseconds waitForPrevious)
{
    return launch(std::move(body), std::move(afterFree), waitForPrevious);
}

bool JobSlot::startDeviceJob(int job, ConfigContext& context, WindowHandle progressWindow, JobTiming timing,
                             std::chrono::milliseconds waitForPrevious)
{
    return launch(
        [job, &context, progressWindow, timing = std::move(timing)] {
            return performDeviceJob(job, context, progressWindow, timing);
        },
        [progressWindow](bool ok) { postEnd(progressWindow, ok); }, waitForPrevious);
}

bool JobSlot::launch(std::function<JobOutcome()> body, std::function<void(bool ok)> afterFree,
                     std::chrono::milliseconds waitForPrevious)
{
    std::thread previous;
    {
        std::unique_lock lock(mutex_);
        if (!idle_.wait_for(lock, waitForPrevious, [this] { return !running_; }))
            return false;
        running_ = true;
        previous = std::move(worker_);
    }
    // The previous worker may still be in its end post, whose receiver may
    // ask this slot about its state: join it without holding the lock.
    if (previous.joinable())
        previous.join();

    // Kept for a thread that cannot be made: the lambda below takes the
    // original with it even then.
    std::function<void(bool ok)> afterFreeIfNoThread = afterFree;
    {
        std::lock_guard lock(mutex_);
        try {
            worker_ = std::thread([this, body = std::move(body), afterFree = std::move(afterFree)] {
                JobOutcome outcome = body();
                const bool ok = outcome.ok();
                {
                    std::lock_guard done(mutex_);
                    lastOutcome_ = std::move(outcome);
                    running_ = false;
                    idle_.notify_all();
                }
                // Only now: whoever handles the end finds the slot free.
                if (afterFree)
                    afterFree(ok);
            });
            return true;
        } catch (const std::system_error& error) {
            // The job started and ended at once, failing with the reason, so
            // its window ends the way it does for any failed transfer.
            lastOutcome_ = JobOutcome{ModelResult::failure(ModelCode::noWorkerThread, error.what())};
            running_ = false;
            idle_.notify_all();
        }
    }
    if (afterFreeIfNoThread)
        afterFreeIfNoThread(false);
    return true;
}

bool JobSlot::busy() const
{
    std::lock_guard lock(mutex_);
    return running_;
}

void JobSlot::waitIdle()
{
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !running_; });
}

bool JobSlot::waitIdleFor(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(mutex_);
    return idle_.wait_for(lock, timeout, [this] { return !running_; });
}

std::optional<JobOutcome> JobSlot::lastOutcome() const
{
    std::lock_guard lock(mutex_);
    return lastOutcome_;
}

std::optional<JobOutcome> JobSlot::takeLastOutcome()
{
    std::lock_guard lock(mutex_);
    return std::exchange(lastOutcome_, std::nullopt);
}

} // namespace tr60
