#include <gtest/gtest.h>

#include <QCoreApplication>

#include "app/DeviceWatcher.h"
#include "app/SkinResources.h"
#include "tests/app/WindowFixture.h"

namespace tr60 {
namespace {

TEST(SkinResources, MissingOrDamagedBitmapsGiveAReason)
{
    static const unsigned char garbage[] = {1, 2, 3, 4, 5};
    SkinResources resources([](int id, const unsigned char** data, std::size_t* size) {
        if (id != 7)
            return false;
        *data = garbage;
        *size = sizeof garbage;
        return true;
    });
    struct Case {
        int id;
        const char* words;
    };
    for (const Case& c : {Case{999, "no bitmap 999"}, Case{7, "bitmap 7"}}) {
        SCOPED_TRACE(c.id);
        std::string reason;
        EXPECT_TRUE(resources.bitmap(c.id, reason).isNull());
        EXPECT_NE(reason.find(c.words), std::string::npos) << reason;
    }
    std::string reason;
    EXPECT_FALSE(resources.require({999}, reason));
}

TEST(SkinResources, PicturesDecodedInParallelMatchTheLazyOnes)
{
    const BitmapSource source = testing::imageLibrary();
    std::map<int, QImage> decoded = decodeInParallel(source, {101, 102, 103, 1, 555});
    EXPECT_EQ(decoded.size(), 4u) << "the missing one is left out";
    SkinResources lazy(source);
    EXPECT_EQ(decoded.at(102), lazy.bitmap(102));
    SkinResources adopted(source);
    adopted.adopt(std::move(decoded));
    EXPECT_EQ(adopted.bitmap(101), lazy.bitmap(101));
    EXPECT_TRUE(adopted.bitmap(1).hasAlphaChannel()) << "the icon keeps its transparency";
}

TEST(SkinResources, TwentyFontsIPixelsHigh)
{
    SkinResources resources(testing::imageLibrary());
    for (int i = 1; i < kFontCount; ++i)
        EXPECT_EQ(resources.font(i).pixelSize(), i);
    EXPECT_EQ(resources.font(99).pixelSize(), 13);
    EXPECT_EQ(resources.backgroundBrush().color(), QColor(20, 20, 20));
}

TEST(DeviceWatcher, PollsWhereThereIsNoMonitor)
{
    int calls = 0;
    DeviceWatcher watcher([&] { ++calls; }, DeviceWatcher::Source::polling, std::chrono::milliseconds(5));
    EXPECT_FALSE(watcher.usesUdev());
    EXPECT_TRUE(testing::processEventsUntil([&] { return calls >= 2; }));
    watcher.stop();
    const int stopped = calls;
    testing::processEventsUntil([] { return false; }, std::chrono::milliseconds(30));
    EXPECT_EQ(calls, stopped);
}

} // namespace
} // namespace tr60
