#include "platform/WindowHandle.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace tr60 {
namespace {

TEST(WindowHandle, PostReachesRegisteredReceiverOnly)
{
    std::vector<PostedMessage> got;
    const WindowHandle window = registerReceiver([&](const PostedMessage& m) { got.push_back(m); });
    ASSERT_TRUE(window);
    EXPECT_TRUE(postMessage(window, kMsgProgress, 42, 7));
    EXPECT_FALSE(postMessage(WindowHandle{}, kMsgProgress, 1, 0));
    unregisterReceiver(window);
    EXPECT_FALSE(postMessage(window, kMsgProgress, 43, 0)) << "a gone window swallows the post";
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].message, kMsgProgress);
    EXPECT_EQ(got[0].wParam, 42u);
    EXPECT_EQ(got[0].lParam, 7);
}

TEST(WindowHandle, HandlesAreNeverReused)
{
    const WindowHandle a = registerReceiver([](const PostedMessage&) {});
    unregisterReceiver(a);
    const WindowHandle b = registerReceiver([](const PostedMessage&) {});
    EXPECT_NE(a, b);
    unregisterReceiver(b);
}

TEST(WindowHandle, NoDeliveryAfterUnregisterWhileWorkersPost)
{
    std::atomic<bool> unregistered{false};
    std::atomic<int> lateCalls{0};
    const WindowHandle window = registerReceiver([&](const PostedMessage&) {
        if (unregistered.load())
            ++lateCalls;
    });
    std::atomic<bool> stop{false};
    std::vector<std::thread> workers;
    for (int i = 0; i < 4; ++i)
        workers.emplace_back([&] {
            while (!stop.load())
                postMessage(window, kMsgProgress, 1, 0);
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    unregisterReceiver(window);
    unregistered = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    stop = true;
    for (auto& w : workers)
        w.join();
    EXPECT_EQ(lateCalls.load(), 0);
}

} // namespace
} // namespace tr60
