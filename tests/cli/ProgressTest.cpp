// The terminal progress bar: every value posted reaches the screen's last
// state, however the posts and the drawing interleave.
#include "cli/Progress.h"

#include <gtest/gtest.h>

#include <future>
#include <sstream>
#include <streambuf>

#include "tests/NoRoomForThreads.h"

namespace tr60::cli {
namespace {

// A terminal whose first write waits until the job has posted its next
// value: the second post always lands while the first one is drawn.
class HeldTerminal : public std::stringbuf {
public:
    std::promise<void> drawing;
    std::shared_future<void> posted;

protected:
    std::streamsize xsputn(const char* text, std::streamsize count) override
    {
        if (!held_) {
            held_ = true;
            drawing.set_value();
            posted.wait();
        }
        return std::stringbuf::xsputn(text, count);
    }
    int_type overflow(int_type c) override
    {
        if (!held_) {
            held_ = true;
            drawing.set_value();
            posted.wait();
        }
        return std::stringbuf::overflow(c);
    }

private:
    bool held_ = false;
};

TEST(ProgressBar, AValuePostedWhileTheLastOneIsDrawnIsDrawnToo)
{
    HeldTerminal terminal;
    std::promise<void> posted;
    terminal.posted = posted.get_future().share();
    std::future<void> drawing = terminal.drawing.get_future();
    std::ostream out(&terminal);
    std::ostringstream err;
    CommandIo io{out, err, true};

    const bool result = runWithProgress(io, 2, [&](WindowHandle window) {
        postMessage(window, kMsgProgress, 1, 0);
        drawing.wait();
        postMessage(window, kMsgProgress, 2, 0);
        posted.set_value();
        return true;
    });

    EXPECT_TRUE(result);
    const std::string shown = terminal.str();
    EXPECT_EQ(shown.substr(shown.rfind('\r')), "\r" + progressLine(2, 2) + "\n") << shown;
}

TEST(ProgressBar, NothingIsDrawnOffATerminal)
{
    std::ostringstream out;
    std::ostringstream err;
    CommandIo io{out, err, false};
    EXPECT_FALSE(runWithProgress(io, 3, [](WindowHandle window) {
        for (std::uintptr_t v = 0; v <= 3; ++v)
            postMessage(window, kMsgProgress, v, 0);
        return false;
    }));
    EXPECT_EQ(out.str(), "");
}

// In a process of its own (it limits its address space): exits 0 when a job
// the system has no thread for ran all the same, its result came back and
// the bar showed where it ended.
[[noreturn]] void runWithoutRoomForAThread()
{
    std::ostringstream out;
    std::ostringstream err;
    CommandIo io{out, err, true};
    testing::exitWithoutRoomForThreads([&] {
        const bool result = runWithProgress(io, 4, [](WindowHandle window) {
            for (std::uintptr_t v = 0; v <= 4; ++v)
                postMessage(window, kMsgProgress, v, 0);
            return true;
        });
        return result && out.str() == "\r" + progressLine(4, 4) + "\n";
    });
}

TEST(ProgressBarDeathTest, AJobTheSystemHasNoThreadForRunsOnTheCallingThread)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(runWithoutRoomForAThread(), ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace tr60::cli
