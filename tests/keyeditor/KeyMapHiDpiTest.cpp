// On a screen with two pixels per window pixel (QT_SCALE_FACTOR=2, set by
// this binary's main) the key settings dialog's skinned scroll bars draw the
// library's scroll-bar skin drawn at twice the size, not the small one
// enlarged, and keep their size in window pixels.
#include <gtest/gtest.h>

#include <QImage>

#include "app/SkinScrollBar.h"
#include "keyeditor/KeyMapSettingsDialog.h"
#include "resources/PictureLayout.h"
#include "tests/app/WindowFixture.h"

namespace tr60 {
namespace {

namespace ks = res::keysettings;
namespace sb = res::scrollbar;

class KeyMapHiDpiTest : public testing::WindowTest {};

// Pixels of `shot` inside `area` that differ from `picture` at `from`.
int differing(const QImage& shot, QRect area, const QImage& picture, QPoint from)
{
    int count = 0;
    for (int y = 0; y < area.height(); ++y) {
        for (int x = 0; x < area.width(); ++x)
            count += (shot.pixel(area.x() + x, area.y() + y) & 0xFFFFFF) !=
                     (picture.pixel(from.x() + x, from.y() + y) & 0xFFFFFF);
    }
    return count;
}

TEST_F(KeyMapHiDpiTest, TheScrollBarsDrawTheSharpSkin)
{
    config->currentKey = 2;
    config->currentLevel = 0;
    CTR51DialogKeyMapSettings dialog(resources, *config, prompts);
    ASSERT_TRUE(dialog.ok()) << dialog.failure();
    ASSERT_EQ(dialog.devicePixelRatioF(), 2.0) << "QT_SCALE_FACTOR=2 did not reach the window";
    const Rect place = ks::page1::kLibraryScrollBar;
    const auto* bar = dialog.childAt(place.left + 2, place.top + 2);
    ASSERT_NE(dynamic_cast<const CSkinScrollBar*>(bar), nullptr) << "no scroll bar at the library list";
    EXPECT_EQ(bar->width(), sb::kCell); // the bar is as thick as a cell in window pixels

    const QImage shot = dialog.grab().toImage();
    const QImage sharp = resources.sharpBitmap(sb::kSkin);
    ASSERT_EQ(sharp.size(), QSize(2 * sb::kSize.width, 2 * sb::kSize.height));
    const QImage enlarged =
        resources.bitmap(sb::kSkin).scaled(sharp.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    // The up arrow: the skin's first cell, normal row, at the bar's top.
    const QRect upArrow(2 * place.left, 2 * place.top, 2 * sb::kCell, 2 * sb::kCell);
    EXPECT_EQ(differing(shot, upArrow, sharp, {0, 0}), 0) << "the bar shows the sharp skin";
    EXPECT_GT(differing(shot, upArrow, enlarged, {0, 0}), upArrow.width() * upArrow.height() / 20)
        << "the sharp skin has detail the enlarged one lacks";
}

} // namespace
} // namespace tr60
