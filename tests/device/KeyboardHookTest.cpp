#include "device/KeyboardHook.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>
#include <linux/input.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <future>
#include <mutex>
#include <optional>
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
    source->push({KEY_RIGHTSHIFT, 1}); // each Shift as its side
    source->push({KEY_LEFTSHIFT, 0});
    const auto got = window.waitFor(6);
    ASSERT_EQ(got.size(), 6u);
    const std::vector<std::pair<std::uintptr_t, std::intptr_t>> expected{
        {0x40000012, 0}, {0xC0000012, 0}, {0x11, 0x01000000}, {0x41, 0}, {0xA1, 0}, {0x800000A0, 0}};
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
    EXPECT_TRUE(window.waitFor(0).empty()) << "an uninstalled hook has nothing to say";
    UninstallHook(); // twice is harmless
}

TEST_F(KeyboardHook, KeysThatEndByThemselvesAreToldToTheWindow)
{
    // Every keyboard went away: the window learns that no more keys come.
    HookWindow window;
    auto source = std::make_shared<QueuedKeySource>();
    ASSERT_TRUE(InstallHook(window.handle(), source));
    source->push({KEY_A, 1});
    ASSERT_EQ(window.waitFor(1).size(), 1u);
    source->stop();
    const auto got = window.waitFor(2);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1].message.message, kMsgKeysEnded);
    EXPECT_TRUE(eventually([] { return !HookInstalled(); }));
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
    EXPECT_EQ(renderResult(result, "en-US"), "no keyboard input device found: " + dir.path().string());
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

// Keyboards the tests type on: FIFOs named like event nodes, which the
// source reads as it reads a device, with the ioctls played by this object.
class FakeKeyboards {
public:
    explicit FakeKeyboards(const std::filesystem::path& folder, const char* name = "event0")
        : node_(folder / name)
    {
        EXPECT_EQ(::mkfifo(node_.c_str(), 0600), 0);
    }
    ~FakeKeyboards()
    {
        if (writer_ >= 0)
            ::close(writer_);
    }

    EvdevControl control()
    {
        return {
            .kindOf = [](int) { return EventDeviceKind::keyboard; },
            .grab =
                [this](int, bool on) {
                    std::lock_guard lock(mutex_);
                    grabs_.push_back(on);
                    changed_.notify_all();
                    return on ? refuseGrab_ : 0;
                },
            .anyKeyDown =
                [this](int) {
                    std::lock_guard lock(mutex_);
                    if (downAnswers_.empty())
                        return false;
                    const bool down = downAnswers_.front();
                    if (downAnswers_.size() > 1)
                        downAnswers_.erase(downAnswers_.begin());
                    return down;
                },
        };
    }
    // What anyKeyDown answers next, one after the other; the last one stays.
    void answerKeyDown(std::vector<bool> answers)
    {
        std::lock_guard lock(mutex_);
        downAnswers_ = std::move(answers);
    }
    void refuseGrabsWith(int error)
    {
        std::lock_guard lock(mutex_);
        refuseGrab_ = error;
    }
    // The grab calls so far: true to take, false to let go.
    std::vector<bool> grabs()
    {
        std::lock_guard lock(mutex_);
        return grabs_;
    }
    bool waitForGrabs(std::size_t count)
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, 5s, [&] { return grabs_.size() >= count; });
    }

    // After the source has opened the node.
    void type(std::uint16_t code, std::int32_t value)
    {
        if (writer_ < 0)
            writer_ = ::open(node_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        input_event event{};
        event.type = EV_KEY;
        event.code = code;
        event.value = value;
        ASSERT_EQ(::write(writer_, &event, sizeof event), static_cast<ssize_t>(sizeof event));
    }

private:
    std::filesystem::path node_;
    int writer_ = -1;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<bool> grabs_;
    std::vector<bool> downAnswers_;
    int refuseGrab_ = 0;
};

// One read of the source, or nothing when it blocks for long.
std::optional<std::vector<LinuxKeyEvent>> readOnce(KeyEventSource& source)
{
    auto pending = std::async(std::launch::async, [&source] {
        std::vector<LinuxKeyEvent> events;
        return source.read(events) ? std::optional(events) : std::nullopt;
    });
    if (pending.wait_for(5s) != std::future_status::ready) {
        source.stop();
        ADD_FAILURE() << "read() did not return";
    }
    return pending.get();
}

TEST(EvdevKeyboards, AKeyDownAtTheGrabIsLeftToTheDesktopUntilAllKeysAreUp)
{
    testing::TempDir dir;
    FakeKeyboards keyboard(dir.path());
    // Down at the start; then up, but a key goes down while the grab is
    // taken; then all up for good.
    keyboard.answerKeyDown({true, false, true, false, false});
    std::unique_ptr<KeyEventSource> source;
    ASSERT_TRUE(openEvdevKeyboards(source, dir.path(), keyboard.control()));
    EXPECT_EQ(keyboard.grabs(), (std::vector<bool>{true, false})) << "grabbed to be sure it is ours, let go";

    auto read = std::async(std::launch::async, [&] { return readOnce(*source); });
    keyboard.type(KEY_LEFTSHIFT, 0); // the desktop's: it saw the press
    ASSERT_TRUE(keyboard.waitForGrabs(4));
    EXPECT_EQ(keyboard.grabs(), (std::vector<bool>{true, false, true, false})) << "a key went down meanwhile";
    keyboard.type(KEY_B, 0); // that key, up again
    ASSERT_TRUE(keyboard.waitForGrabs(5));
    keyboard.type(KEY_A, 1); // ours from now on
    const auto events = read.get();
    ASSERT_TRUE(events);
    EXPECT_EQ(*events, (std::vector<LinuxKeyEvent>{{KEY_A, 1}}));

    source->stop();
    EXPECT_EQ(keyboard.grabs().back(), false) << "stop lets go";
}

TEST(EvdevKeyboards, AKeyboardTakenWhileItsKeysWereDownIsLetGo)
{
    testing::TempDir dir;
    FakeKeyboards keyboard(dir.path());
    keyboard.answerKeyDown({true, false});
    std::unique_ptr<KeyEventSource> source;
    ASSERT_TRUE(openEvdevKeyboards(source, dir.path(), keyboard.control()));
    keyboard.refuseGrabsWith(EBUSY); // another program grabbed it meanwhile
    keyboard.type(KEY_LEFTSHIFT, 0);
    EXPECT_EQ(readOnce(*source), std::nullopt) << "no keyboard is left to read";
}

// The node an open descriptor reads, by its file name.
std::string nodeOf(int fd)
{
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), error).filename().string();
}

TEST(EvdevKeyboards, AKeyboardsMediaKeysAreTakenWithIt)
{
    // The kernel gives a keyboard's media keys an event device of their own.
    testing::TempDir dir;
    FakeKeyboards keyboard(dir.path());
    FakeKeyboards mediaKeys(dir.path(), "event1");
    EvdevControl control = keyboard.control();
    control.kindOf = [](int fd) {
        return nodeOf(fd) == "event1" ? EventDeviceKind::otherKeys : EventDeviceKind::keyboard;
    };
    std::unique_ptr<KeyEventSource> source;
    ASSERT_TRUE(openEvdevKeyboards(source, dir.path(), control));
    EXPECT_EQ(keyboard.grabs(), (std::vector<bool>{true, true}));
    mediaKeys.type(KEY_VOLUMEUP, 1);
    EXPECT_EQ(readOnce(*source), (std::vector<LinuxKeyEvent>{{KEY_VOLUMEUP, 1}}));
}

TEST(EvdevKeyboards, MediaKeysWithoutAKeyboardAreNoKeyboard)
{
    testing::TempDir dir;
    FakeKeyboards mediaKeys(dir.path());
    EvdevControl control = mediaKeys.control();
    control.kindOf = [](int) { return EventDeviceKind::otherKeys; };
    std::unique_ptr<KeyEventSource> source;
    EXPECT_EQ(openEvdevKeyboards(source, dir.path(), control).code(), HookCode::noKeyboardDevice);
    EXPECT_EQ(source, nullptr);
}

TEST(EvdevKeyboards, KeyboardsAndDevicesWithOtherKeysAreTakenButNoPointer)
{
    struct Device {
        const char* what;
        std::vector<int> keys;
        EventDeviceKind kind;
    };
    const Device devices[] = {
        {"keyboard", {KEY_A, KEY_Z, KEY_SPACE, KEY_ENTER}, EventDeviceKind::keyboard},
        {"keyboard with a pointer's buttons", {KEY_A, KEY_Z, KEY_SPACE, BTN_LEFT}, EventDeviceKind::keyboard},
        {"media keys", {KEY_VOLUMEUP, KEY_PLAYPAUSE, KEY_POWER}, EventDeviceKind::otherKeys},
        {"keypad", {KEY_KP1, KEY_KPENTER}, EventDeviceKind::otherKeys},
        {"mouse with a media key", {BTN_LEFT, BTN_RIGHT, KEY_VOLUMEUP}, EventDeviceKind::none},
        {"touch surface", {BTN_TOUCH, KEY_MUTE}, EventDeviceKind::none},
        {"power button", {KEY_POWER}, EventDeviceKind::none},
        {"no keys", {}, EventDeviceKind::none},
    };
    for (const Device& device : devices) {
        SCOPED_TRACE(device.what);
        EXPECT_EQ(eventDeviceKind([&](int code) {
                      return std::find(device.keys.begin(), device.keys.end(), code) != device.keys.end();
                  }),
                  device.kind);
    }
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
