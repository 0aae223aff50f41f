#include "device/KeyboardHook.h"

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <vector>

#include "tests/TempDir.h"

namespace tr60 {
namespace {

using namespace std::chrono_literals;

// A window that collects what the hook posts, as seen when it arrives.
class HookWindow {
public:
    struct Got {
        PostedMessage message;
        bool leftShiftDown; // HookKeyDown(0xA0) when the message arrived
    };

    HookWindow()
    {
        handle_ = registerReceiver([this](const PostedMessage& m) {
            std::lock_guard lock(mutex_);
            got_.push_back({m, HookKeyDown(kVkLeftShift)});
            arrived_.notify_all();
        });
    }
    ~HookWindow() { close(); }
    void close()
    {
        if (handle_)
            unregisterReceiver(handle_);
        handle_ = {};
    }
    WindowHandle handle() const { return handle_; }

    // Waits until `count` messages arrived (at most 5 s) and returns them all.
    std::vector<Got> waitFor(std::size_t count)
    {
        std::unique_lock lock(mutex_);
        arrived_.wait_for(lock, 5s, [&] { return got_.size() >= count; });
        return got_;
    }

private:
    WindowHandle handle_;
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<Got> got_;
};

// Tells whether the hook let go of it.
class WatchedSource final : public KeyEventSource {
public:
    QueuedKeySource queue;
    std::atomic<int> stops{0};
    bool read(std::vector<LinuxKeyEvent>& events) override { return queue.read(events); }
    void stop() override
    {
        ++stops;
        queue.stop();
    }
};

bool eventually(const std::function<bool()>& condition)
{
    for (int i = 0; i < 500 && !condition(); ++i)
        std::this_thread::sleep_for(10ms);
    return condition();
}

class KeyboardHook : public ::testing::Test {
protected:
    void TearDown() override { UninstallHook(); }
};

TEST_F(KeyboardHook, PostsEveryEventOfItsSourceToTheWindow)
{
    HookWindow window;
    auto source = std::make_shared<QueuedKeySource>();
    ASSERT_TRUE(InstallHook(window.handle(), source));
    EXPECT_TRUE(HookInstalled());
    source->push({KEY_LEFTALT, 1});
    source->push({KEY_LEFTALT, 0});
    source->push({KEY_RIGHTCTRL, 1});
    source->push({KEY_POWER, 1}); // no virtual key: not posted
    source->push({KEY_A, 1});
    const auto got = window.waitFor(4);
    ASSERT_EQ(got.size(), 4u);
    const std::vector<std::pair<std::uintptr_t, std::intptr_t>> expected{
        {0x40000012, 0}, {0xC0000012, 0}, {0x11, 0x01000000}, {0x41, 0}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].message.message, 0x466u);
        EXPECT_EQ(got[i].message.wParam, expected[i].first);
        EXPECT_EQ(got[i].message.lParam, expected[i].second);
    }
}

TEST_F(KeyboardHook, KeepsTheShiftStatesBeforePosting)
{
    HookWindow window;
    auto source = std::make_shared<QueuedKeySource>();
    ASSERT_TRUE(InstallHook(window.handle(), source));
    source->push({KEY_LEFTSHIFT, 1});
    ASSERT_EQ(window.waitFor(1).size(), 1u);
    EXPECT_TRUE(window.waitFor(1)[0].leftShiftDown);
    EXPECT_TRUE(HookKeyDown(kVkLeftShift));
    EXPECT_FALSE(HookKeyDown(kVkRightShift));
    source->push({KEY_RIGHTSHIFT, 1});
    source->push({KEY_LEFTSHIFT, 0});
    const auto got = window.waitFor(3);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_FALSE(got[2].leftShiftDown);
    EXPECT_TRUE(HookKeyDown(kVkRightShift));
    UninstallHook();
    EXPECT_FALSE(HookKeyDown(kVkRightShift)) << "no hook, no key held";
    EXPECT_FALSE(HookKeyDown(0x41));
}

TEST_F(KeyboardHook, InstallingTwiceReplacesTheFirst)
{
    HookWindow first;
    HookWindow second;
    auto a = std::make_shared<WatchedSource>();
    auto b = std::make_shared<QueuedKeySource>();
    ASSERT_TRUE(InstallHook(first.handle(), a));
    ASSERT_TRUE(InstallHook(second.handle(), b));
    EXPECT_GE(a->stops.load(), 1) << "the first grab ended";
    a->queue.push({KEY_A, 1});
    b->push({KEY_B, 1});
    ASSERT_EQ(second.waitFor(1).size(), 1u);
    EXPECT_EQ(second.waitFor(1)[0].message.wParam, 0x42u);
    EXPECT_TRUE(first.waitFor(0).empty());
}

TEST_F(KeyboardHook, UninstallEndsTheGrab)
{
    HookWindow window;
    auto source = std::make_shared<WatchedSource>();
    ASSERT_TRUE(InstallHook(window.handle(), source));
    UninstallHook();
    EXPECT_GE(source->stops.load(), 1);
    EXPECT_FALSE(HookInstalled());
    UninstallHook(); // twice is harmless
}

TEST_F(KeyboardHook, LetsGoWhenTheWindowIsGone)
{
    auto source = std::make_shared<WatchedSource>();
    {
        HookWindow window;
        ASSERT_TRUE(InstallHook(window.handle(), source));
    } // the recording window closed without uninstalling
    source->queue.push({KEY_A, 1});
    EXPECT_TRUE(eventually([&] { return source->stops.load() >= 1 && !HookInstalled(); }));
}

TEST_F(KeyboardHook, NoWindowInstallsNothing)
{
    auto source = std::make_shared<WatchedSource>();
    const HookResult result = InstallHook(WindowHandle{}, source);
    EXPECT_EQ(result.code(), HookCode::noWindow);
    EXPECT_GE(source->stops.load(), 1);
    EXPECT_FALSE(HookInstalled());
    EXPECT_EQ(InstallHook(WindowHandle{}).code(), HookCode::noWindow);
}

TEST(EvdevKeyboards, AFolderWithoutKeyboardsIsAReason)
{
    testing::TempDir dir;
    std::ofstream(dir.path() / "event0") << "not a device";
    std::ofstream(dir.path() / "mouse0") << "ignored";
    std::unique_ptr<KeyEventSource> source;
    const HookResult result = openEvdevKeyboards(source, dir.path());
    EXPECT_EQ(result.code(), HookCode::noKeyboardDevice);
    EXPECT_EQ(source, nullptr);
    EXPECT_EQ(renderResult(result, "en-US"), "No keyboard input device found: " + dir.path().string());
}

TEST(EvdevKeyboards, AMissingFolderIsAReason)
{
    testing::TempDir dir;
    std::unique_ptr<KeyEventSource> source;
    const HookResult result = openEvdevKeyboards(source, dir.path() / "input");
    EXPECT_EQ(result.code(), HookCode::noKeyboardDevice);
    EXPECT_NE(result.detail().find("input"), std::string::npos);
}

TEST(EvdevKeyboards, NodesWeMayNotOpenAreNamed)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root opens every node";
    testing::TempDir dir;
    const auto node = dir.path() / "event3";
    std::ofstream(node) << "";
    ::chmod(node.c_str(), 0);
    std::unique_ptr<KeyEventSource> source;
    const HookResult result = openEvdevKeyboards(source, dir.path());
    EXPECT_EQ(result.code(), HookCode::keyboardNotAllowed);
    EXPECT_NE(result.detail().find("event3"), std::string::npos);
}

TEST(HookCodes, EveryFailureSaysWhatInBothLanguages)
{
    for (HookCode code : {HookCode::noWindow, HookCode::noKeyboardDevice, HookCode::keyboardNotAllowed,
                          HookCode::keyboardBusy, HookCode::inputError}) {
        EXPECT_STRNE(describe(code).zh, "");
        EXPECT_STRNE(describe(code).en, "");
    }
}

} // namespace
} // namespace tr60
