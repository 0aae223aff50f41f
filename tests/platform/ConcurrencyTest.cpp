#include "platform/Concurrency.h"

#include <gtest/gtest.h>

#include <thread>

#include "tests/NoRoomForThreads.h"

namespace tr60 {
namespace {

TEST(StartBeside, RunsTheWorkOnAThreadOfItsOwn)
{
    std::future<std::thread::id> started = startBeside([] { return std::this_thread::get_id(); });
    EXPECT_NE(started.get(), std::this_thread::get_id());
}

// In a process of its own (it limits its address space): exits 0 when work
// the system has no thread for still ran, on the thread that asked for it.
[[noreturn]] void startWithoutRoomForAThread()
{
    testing::exitWithoutRoomForThreads([] {
        std::future<std::thread::id> started = startBeside([] { return std::this_thread::get_id(); });
        const bool waits = runsWhenAsked(started);
        return waits && started.get() == std::this_thread::get_id();
    });
}

TEST(StartBesideDeathTest, WorkTheSystemHasNoThreadForRunsWhenItsResultIsAskedFor)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(startWithoutRoomForAThread(), ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace tr60
