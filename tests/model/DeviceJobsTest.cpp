#include "model/DeviceJobs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <future>
#include <mutex>
#include <string>
#include <vector>

#include "SimulatedKeyboardFixture.h"
#include "tests/NoRoomForThreads.h"

namespace tr60 {
namespace {

// performDeviceJob and its end post, as the job slot's worker makes them.
JobOutcome runDeviceJob(int job, ConfigContext& context, WindowHandle progressWindow, const JobTiming& timing)
{
    JobOutcome outcome = performDeviceJob(job, context, progressWindow, timing);
    postMessage(progressWindow, kMsgJobDone, outcome.ok() ? kJobSucceeded : kJobFailed, 0);
    return outcome;
}

using namespace std::chrono_literals;

// A window that records every message posted to it.
class RecordingWindow {
public:
    RecordingWindow()
        : handle_(registerReceiver([this](const PostedMessage& m) {
              std::lock_guard lock(mutex_);
              messages_.push_back(m);
              arrived_.notify_all();
          }))
    {
    }
    ~RecordingWindow() { close(); }

    WindowHandle handle() const { return handle_; }
    void close() { unregisterReceiver(handle_); }

    std::vector<PostedMessage> messages() const
    {
        std::lock_guard lock(mutex_);
        return messages_;
    }

    std::vector<std::uintptr_t> progress() const
    {
        std::vector<std::uintptr_t> values;
        for (const PostedMessage& m : messages())
            if (m.message == kMsgProgress)
                values.push_back(m.wParam);
        return values;
    }

    // Waits for the end post (the worker posts it from its own thread).
    bool waitForEnd(std::chrono::milliseconds timeout)
    {
        std::unique_lock lock(mutex_);
        return arrived_.wait_for(
            lock, timeout, [this] { return !messages_.empty() && messages_.back().message == kMsgJobDone; });
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<PostedMessage> messages_;
    WindowHandle handle_;
};

// A sleeper that only records the waits asked for.
struct RecordedWaits {
    std::shared_ptr<std::vector<std::chrono::milliseconds>> waits =
        std::make_shared<std::vector<std::chrono::milliseconds>>();
    JobTiming timing() const
    {
        JobTiming timing;
        timing.sleep = [w = waits](std::chrono::milliseconds d) { w->push_back(d); };
        return timing;
    }
};

class DeviceJobs : public testing::SimulatedKeyboardTest {};

TEST_F(DeviceJobs, WriteKeysPostsTheLibrarysProgressWaitsAndEnds)
{
    auto context = openContext();
    context->modeAt(1, 0) = kModeSingle;
    context->codeAt(1, 0) = 43;
    RecordingWindow window;
    RecordedWaits waits;
    const JobOutcome outcome = runDeviceJob(kJobWriteKeys, *context, window.handle(), waits.timing());
    EXPECT_EQ(outcome.result, ModelResult{});
    EXPECT_EQ(*waits.waits, (std::vector<std::chrono::milliseconds>{2000ms}));
    const auto progress = window.progress();
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 167u);
    const auto messages = window.messages();
    EXPECT_EQ(messages.back().message, kMsgJobDone);
    EXPECT_EQ(messages.back().wParam, kJobSucceeded);
}

TEST_F(DeviceJobs, WriteColoursJumpsToTheEndThenWaitsASecond)
{
    auto context = openContext();
    RecordingWindow window;
    RecordedWaits waits;
    const JobOutcome outcome = runDeviceJob(kJobWriteColours, *context, window.handle(), waits.timing());
    EXPECT_TRUE(outcome.ok()) << outcome.result;
    EXPECT_EQ(*waits.waits, (std::vector<std::chrono::milliseconds>{1000ms}));
    const auto messages = window.messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].message, kMsgProgress);
    EXPECT_EQ(messages[0].wParam, 150u);
    EXPECT_EQ(messages[1].message, kMsgJobDone);
    EXPECT_EQ(messages[1].wParam, kJobSucceeded);
}

// What a window paints from: the cells and the colours.
struct Shown {
    std::array<std::int32_t, kCellCount> mode;
    std::array<std::int32_t, kCellCount> code;
    std::array<ActionList, kCellCount> list;
    BacklightColourTable colours;
    friend bool operator==(const Shown&, const Shown&) = default;
};

Shown shownBy(const ConfigContext& context)
{
    return {context.mode, context.code, context.list, context.colours};
}

class DeviceJobsRead : public DeviceJobs {
protected:
    void SetUp() override
    {
        DeviceJobs::SetUp();
        auto writer = openContext();
        writer->modeAt(2, 1) = kModeCombo;
        writer->listAt(2, 1).appendItem("A");
        writer->listAt(2, 1).appendItem("B");
        writer->colours.setAll({1, 2, 3});
        ASSERT_TRUE(writer->writeKeys(WindowHandle{}));
        ASSERT_TRUE(writer->writeColours());
    }

    // A context that differs from the keyboard in keys and colours.
    std::unique_ptr<ConfigContext> readerContext()
    {
        auto reader = openContext();
        reader->modeAt(5, 0) = kModeSingle;
        reader->codeAt(5, 0) = 43;
        reader->colours.setAll({9, 9, 9});
        return reader;
    }

    static void expectTheKeyboardsConfiguration(const ConfigContext& context)
    {
        EXPECT_EQ(context.modeAt(2, 1), kModeCombo);
        EXPECT_EQ(context.listAt(2, 1).items(), (std::vector<std::string>{"A", "B"}));
        EXPECT_EQ(context.modeAt(5, 0), 0);
        EXPECT_EQ(context.colours[84], (KeyColour{1, 2, 3}));
    }
};

TEST_F(DeviceJobsRead, TheWorkerBringsKeysAndColoursBackAndWritesNothing)
{
    auto reader = readerContext();
    const Shown before = shownBy(*reader);
    RecordingWindow window;
    RecordedWaits waits;
    JobOutcome outcome = runDeviceJob(kJobReadAll, *reader, window.handle(), waits.timing());
    EXPECT_TRUE(outcome.ok()) << outcome.result;
    EXPECT_EQ(*waits.waits, (std::vector<std::chrono::milliseconds>{2000ms}));
    EXPECT_EQ(window.messages().back().wParam, kJobSucceeded);
    ASSERT_TRUE(outcome.readBack.has_value());
    EXPECT_TRUE(shownBy(*reader) == before) << "the configuration changes only when the outcome is applied";

    EXPECT_TRUE(applyReadBack(*reader, outcome));
    expectTheKeyboardsConfiguration(*reader);
    EXPECT_FALSE(outcome.readBack.has_value()) << "moved out";
    const Shown applied = shownBy(*reader);
    EXPECT_FALSE(applyReadBack(*reader, outcome));
    EXPECT_TRUE(shownBy(*reader) == applied) << "taken over once";
}

TEST_F(DeviceJobsRead, ASlotsReadIsTakenOverFromTheOutcomeMovedOutOfTheSlot)
{
    auto reader = readerContext();
    const Shown before = shownBy(*reader);
    JobSlot slot;
    ASSERT_TRUE(slot.startDeviceJob(kJobReadAll, *reader, WindowHandle{}, RecordedWaits{}.timing()));
    slot.waitIdle();
    EXPECT_TRUE(shownBy(*reader) == before);

    std::optional<JobOutcome> outcome = slot.takeLastOutcome();
    ASSERT_TRUE(outcome.has_value());
    EXPECT_TRUE(outcome->ok()) << outcome->result;
    EXPECT_FALSE(slot.lastOutcome().has_value());
    EXPECT_TRUE(applyReadBack(*reader, *outcome));
    expectTheKeyboardsConfiguration(*reader);
}

TEST_F(DeviceJobs, WritesBringNothingBackToTakeOver)
{
    for (int job : {kJobWriteKeys, kJobWriteColours}) {
        SCOPED_TRACE(job);
        auto context = openContext();
        context->modeAt(1, 0) = kModeSingle;
        const Shown before = shownBy(*context);
        JobOutcome outcome = runDeviceJob(job, *context, WindowHandle{}, RecordedWaits{}.timing());
        EXPECT_TRUE(outcome.ok()) << outcome.result;
        EXPECT_FALSE(applyReadBack(*context, outcome));
        EXPECT_TRUE(shownBy(*context) == before);
    }
}

TEST_F(DeviceJobs, AFailedTransferEndsTheJobAsFailedWithTheReason)
{
    struct Case {
        const char* what;
        const char* state;
        int job;
    };
    const Case cases[] = {
        {"write keys, cable pulled", "disconnect-after 1\n", kJobWriteKeys},
        {"write colours, cable pulled", "disconnect-after 1\n", kJobWriteColours},
        {"read, keyboard silent", "mute\n", kJobReadAll},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeState(c.state);
        auto context = openContext();
        context->colours.setAll({9, 9, 9});
        RecordingWindow window;
        RecordedWaits waits;
        JobOutcome outcome = runDeviceJob(c.job, *context, window.handle(), waits.timing());
        EXPECT_FALSE(outcome.ok());
        EXPECT_FALSE(applyReadBack(*context, outcome));
        EXPECT_TRUE(waits.waits->empty()); // a failed job does not wait
        const auto messages = window.messages();
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages.back().message, kMsgJobDone);
        EXPECT_EQ(messages.back().wParam, kJobFailed);
        EXPECT_EQ(context->colours[1], (KeyColour{9, 9, 9}));
    }
}

// The key read of an empty keyboard takes two reports (request and end), so
// the cable is pulled between the keys and the colours.
TEST_F(DeviceJobs, AReadThatFailsAtTheColoursTakesOverNothing)
{
    writeState("disconnect-after 2\n");
    auto context = openContext();
    context->modeAt(7, 0) = kModeCombo;
    context->listAt(7, 0).appendItem("A");
    context->listAt(7, 0).appendItem("B");
    context->colours.setAll({9, 9, 9});
    JobOutcome outcome = runDeviceJob(kJobReadAll, *context, WindowHandle{}, RecordedWaits{}.timing());
    EXPECT_FALSE(outcome.ok());
    EXPECT_NE(english(outcome.result).find("light"), std::string::npos) << outcome.result;
    EXPECT_FALSE(applyReadBack(*context, outcome)) << "the keys read are not brought back alone";
    EXPECT_EQ(context->modeAt(7, 0), kModeCombo);
    EXPECT_EQ(context->listAt(7, 0).items(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(context->colours[1], (KeyColour{9, 9, 9}));
}

TEST_F(DeviceJobs, AnUnknownJobFailsWithoutTouchingTheDevice)
{
    auto context = openContext();
    for (int job : {0, 2, 5, -1}) {
        SCOPED_TRACE(job);
        EXPECT_FALSE(isDeviceJob(job));
        RecordingWindow window;
        const JobOutcome outcome = runDeviceJob(job, *context, window.handle(), RecordedWaits{}.timing());
        EXPECT_FALSE(outcome.ok());
        ASSERT_EQ(window.messages().size(), 1u);
        EXPECT_EQ(window.messages()[0].wParam, kJobFailed);
    }
    EXPECT_TRUE(isDeviceJob(1) && isDeviceJob(3) && isDeviceJob(4));
}

// A body that runs until the test lets it go.
struct HeldJob {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::function<JobOutcome()> body(JobOutcome outcome = {})
    {
        return [f = released, outcome] {
            f.wait();
            return outcome;
        };
    }
};

TEST(JobSlot, ASecondJobIsRefusedWhileTheFirstStillRuns)
{
    JobSlot slot;
    HeldJob first;
    ASSERT_TRUE(
        slot.tryStart(first.body(JobOutcome{ModelResult::failure(ModelCode::noOutcome, "first failed")})));
    EXPECT_TRUE(slot.busy());
    EXPECT_FALSE(slot.tryStart([] { return JobOutcome{}; }));
    EXPECT_FALSE(slot.tryStart([] { return JobOutcome{}; }, 10ms));
    EXPECT_FALSE(slot.waitIdleFor(5ms));

    first.release.set_value();
    slot.waitIdle();
    EXPECT_FALSE(slot.busy());
    ASSERT_TRUE(slot.lastOutcome().has_value());
    EXPECT_EQ(slot.lastOutcome()->result.detail(), "first failed");

    EXPECT_TRUE(slot.tryStart([] { return JobOutcome{}; }));
    slot.waitIdle();
    EXPECT_TRUE(slot.lastOutcome()->ok());
}

// In a process of its own (it limits its address space): starts a job with
// no room for its thread and exits 0 when the job ended, failing with the
// reason, and left the slot free.
[[noreturn]] void startAJobWithoutRoomForItsThread()
{
    // Never destroyed: a slot left running would wait for its job for ever.
    auto* slot = new JobSlot;
    testing::exitWithoutRoomForThreads([slot] {
        int ended = -1;
        const bool started = slot->tryStart([] { return JobOutcome{}; }, [&](bool ok) { ended = ok; });
        const std::optional<JobOutcome> outcome = slot->lastOutcome();
        const bool failedWithTheReason = outcome && outcome->result.code() == ModelCode::noWorkerThread;
        return started && ended == 0 && !slot->busy() && failedWithTheReason;
    });
}

TEST(JobSlotDeathTest, AJobTheSystemHasNoThreadForEndsFailingWithTheReason)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(startAJobWithoutRoomForItsThread(), ::testing::ExitedWithCode(0), "");
}

TEST(JobSlot, ANewJobMayWaitForThePreviousOne)
{
    JobSlot slot;
    HeldJob first;
    ASSERT_TRUE(slot.tryStart(first.body()));
    std::thread releaser([&] {
        std::this_thread::sleep_for(20ms);
        first.release.set_value();
    });
    EXPECT_TRUE(
        slot.tryStart([] { return JobOutcome{ModelResult::failure(ModelCode::noOutcome, "second")}; }, 10s));
    releaser.join();
    slot.waitIdle();
    EXPECT_EQ(slot.lastOutcome()->result.detail(), "second");
}

TEST_F(DeviceJobs, ACancelledDialogsWorkerStillHoldsTheSlot)
{
    auto context = openContext();
    JobSlot slot;
    RecordingWindow dialog;
    // The worker's wait is where the dialog gets cancelled.
    std::promise<void> cancelled;
    std::shared_future<void> cancelledSeen = cancelled.get_future().share();
    JobTiming timing;
    timing.sleep = [cancelledSeen](std::chrono::milliseconds) { cancelledSeen.wait(); };
    ASSERT_TRUE(slot.startDeviceJob(kJobWriteColours, *context, dialog.handle(), timing));

    dialog.close(); // Cancel: the dialog is gone, the worker goes on
    EXPECT_TRUE(slot.busy());
    RecordingWindow secondDialog;
    EXPECT_FALSE(
        slot.startDeviceJob(kJobWriteKeys, *context, secondDialog.handle(), RecordedWaits{}.timing()));

    cancelled.set_value();
    slot.waitIdle();
    ASSERT_TRUE(slot.lastOutcome().has_value());
    EXPECT_TRUE(slot.lastOutcome()->ok()) << slot.lastOutcome()->result;
    // The late end post found no window.
    for (const PostedMessage& m : dialog.messages())
        EXPECT_NE(m.message, kMsgJobDone);

    EXPECT_TRUE(
        slot.startDeviceJob(kJobWriteKeys, *context, secondDialog.handle(), RecordedWaits{}.timing()));
    EXPECT_TRUE(secondDialog.waitForEnd(10s));
    slot.waitIdle();
    EXPECT_EQ(secondDialog.messages().back().wParam, kJobSucceeded);
}

TEST_F(DeviceJobs, WhenTheEndArrivesTheSlotIsFreeAndHoldsTheOutcome)
{
    writeState("disconnect-after 1\n");
    auto context = openContext();
    JobSlot slot;
    std::promise<std::pair<bool, std::optional<JobOutcome>>> seen;
    const WindowHandle window = registerReceiver([&](const PostedMessage& m) {
        if (m.message == kMsgJobDone)
            seen.set_value({slot.busy(), slot.lastOutcome()});
    });
    ASSERT_TRUE(slot.startDeviceJob(kJobWriteKeys, *context, window, RecordedWaits{}.timing()));
    auto future = seen.get_future();
    ASSERT_EQ(future.wait_for(10s), std::future_status::ready);
    const auto [busy, outcome] = future.get();
    slot.waitIdle();
    unregisterReceiver(window);
    EXPECT_FALSE(busy);
    ASSERT_TRUE(outcome.has_value());
    EXPECT_FALSE(outcome->ok());
}

// The end post's receiver may ask the slot about its state while the next
// job is being started.
TEST_F(DeviceJobs, AReceiverOfTheEndMayAskTheSlotWhileTheNextJobStarts)
{
    auto context = openContext();
    JobSlot slot;
    std::promise<void> entered;
    std::atomic<bool> sawOutcome{false};
    const WindowHandle window = registerReceiver([&](const PostedMessage& m) {
        if (m.message != kMsgJobDone)
            return;
        entered.set_value();
        std::this_thread::sleep_for(20ms);           // let the next start get under way
        sawOutcome = slot.lastOutcome().has_value(); // answers although the next start holds the slot
    });
    ASSERT_TRUE(slot.startDeviceJob(kJobWriteColours, *context, window, RecordedWaits{}.timing()));
    entered.get_future().wait();
    auto next = std::async(std::launch::async, [&] { return slot.tryStart([] { return JobOutcome{}; }); });
    ASSERT_EQ(next.wait_for(10s), std::future_status::ready)
        << "the start and the receiver wait for each other";
    EXPECT_TRUE(next.get());
    slot.waitIdle();
    unregisterReceiver(window);
    EXPECT_TRUE(sawOutcome);
}

} // namespace
} // namespace tr60
