// On a screen with two pixels per window pixel (QT_SCALE_FACTOR=2, set by
// this binary's main) the main window keeps its size, its elements and its
// hit tests, but draws the library's pictures drawn at twice the size.
#include <gtest/gtest.h>

#include <QBitmap>
#include <QImage>
#include <QRegion>

#include "app/MainWindow.h"
#include "catalog/Layout.h"
#include "tests/app/WindowFixture.h"

namespace tr60 {
namespace {

class HiDpiTest : public testing::MainWindowFixture {
protected:
    // Pixels of `a` and `b` (same size) that differ inside `area` (image pixels).
    static int differing(const QImage& a, const QImage& b, QRect area)
    {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x)
                count += (a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF);
        }
        return count;
    }
};

TEST_F(HiDpiTest, TheWindowDrawsTheSharpPicturesAtItsOwnSize)
{
    ASSERT_EQ(window->devicePixelRatioF(), 2.0) << "QT_SCALE_FACTOR=2 did not reach the window";
    EXPECT_EQ(window->size(), QSize(1040, 680));
    const QImage shot = window->grab().toImage();
    ASSERT_EQ(shot.size(), QSize(2080, 1360));

    const QImage sharp = resources.sharpBitmap(101);
    ASSERT_EQ(sharp.size(), QSize(2080, 1360));
    const QImage blurred =
        resources.bitmap(101).scaled(2080, 1360, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    // The body's left rim, a 1.5-pixel line, and the word mark above the
    // commands: only background lies there.
    for (const QRect area : {QRect(0, 400, 12, 200), QRect(40, 20, 320, 100)}) {
        SCOPED_TRACE(::testing::Message() << "area " << area.x() << "," << area.y());
        EXPECT_EQ(differing(shot, sharp, area), 0) << "the window shows the sharp picture";
        EXPECT_GT(differing(shot, blurred, area), area.width() * area.height() / 50)
            << "the sharp picture has detail the enlarged one lacks";
    }
}

// The window and tray icon: 256 window pixels hold the icon drawn at 512.
TEST_F(HiDpiTest, TheIconHasItsSharpPicture)
{
    const QImage shown = window->windowIcon().pixmap(QSize(256, 256), 2.0).toImage();
    const QImage sharp = resources.sharpBitmap(kProgramIconBitmap);
    ASSERT_EQ(sharp.size(), QSize(512, 512));
    ASSERT_EQ(shown.size(), QSize(512, 512)) << "only the small icon, enlarged or not";
    EXPECT_EQ(shown.convertToFormat(QImage::Format_ARGB32_Premultiplied),
              sharp.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

TEST_F(HiDpiTest, ElementsAndHitTestsStayInWindowPixels)
{
    EXPECT_EQ(window->element(mainid::kHelp)->rectangle, (Rect{940, 20, 965, 50}));
    const Rect esc = layoutOf(1)->rect;
    EXPECT_EQ(window->hitTestAt({(esc.left + esc.right) / 2, (esc.top + esc.bottom) / 2}), HitCode::client);
    EXPECT_EQ(window->hitTestAt({20, 400}), HitCode::caption); // the body drags
    // The outline (the window's mask) is the picture's, in window pixels.
    EXPECT_FALSE(window->mask().contains(QPoint(0, 0)));
    EXPECT_TRUE(window->mask().contains(QPoint(520, 340)));
    EXPECT_EQ(window->mask().boundingRect(), QRect(0, 0, 1040, 680));
    // Cut from the sharp picture, it is the plain picture's outline exactly.
    const QImage plain = resources.bitmap(101);
    const QRegion plainOutline(
        QBitmap::fromImage(plain.createMaskFromColor(qRgb(0, 0, 255), Qt::MaskInColor)));
    EXPECT_EQ(window->mask(), plainOutline);
}

} // namespace
} // namespace tr60
