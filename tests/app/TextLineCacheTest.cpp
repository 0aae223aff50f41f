// A line drawn from the cache is the line drawText draws: the same pixels
// for every alignment the windows use, in both languages, elided or not,
// when the text overflows its area (cut at the edges), at one and two device
// pixels per pixel, in every layout direction, and when it is drawn again.
#include <gtest/gtest.h>

#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <functional>
#include <string>
#include <vector>

#include "app/TextLineCache.h"

namespace tr60 {
namespace {

constexpr int kCaption = Qt::AlignHCenter | Qt::AlignTop;
constexpr int kSubtitle = Qt::AlignLeft | Qt::AlignVCenter;
// The key settings dialog's list rows: left, centred in height, elided.
constexpr int kRow = Qt::AlignLeft | Qt::AlignVCenter;

struct Case {
    const char* name;
    int flags;
    int fontSize;
    std::string text;
    QRect area;
    Qt::TextElideMode elide = Qt::ElideNone;
};

Case row(const char* name, std::string text, int width)
{
    return {name, kRow, 13, std::move(text), QRect(6, 3, width, 24), Qt::ElideRight};
}

const Case kCases[] = {
    {"CaptionCentredTop", kCaption, 13, "Key Settings", QRect(35, 101, 95, 29)},
    {"ChineseCaption", kCaption, 13, "按键设置", QRect(35, 101, 95, 29)},
    {"OddWidthCentred", kCaption, 13, "Esc", QRect(10, 10, 37, 20)},
    {"SubtitleLeftMiddle", kSubtitle, 14, "Programmable keyboard 中文", QRect(5, 40, 300, 24)},
    {"WiderThanItsArea", kCaption, 13, "A caption far too long", QRect(60, 70, 50, 18)},
    {"TallerThanItsArea", kSubtitle, 19, "Tall", QRect(200, 90, 80, 8)},
    {"ControlCharacters", kCaption, 13, "two\nlines\tand a tab", QRect(20, 60, 200, 30)},
    {"Empty", kCaption, 13, "", QRect(20, 60, 200, 30)},
    {"RightToLeftText", kSubtitle, 13, "שלום abc", QRect(20, 60, 200, 30)},
    row("RowKeyStep", "A Down", 222),
    row("RowLongName", "Left CONTROL UP", 222),
    row("RowDelay", "<65535 ms>", 222),
    row("RowChinese", "左键 按下", 222),
    row("RowElided", "a name far longer than any row of the lists can show whole", 120),
    row("RowNarrow", "Right SHIFT Down", 16),
    row("RowEmpty", "", 222),
    row("RowSpaces", "  two  spaces  ", 222),
    row("RowAmpersand", "Fn & A", 222),
    row("RowTab", "tab\there", 222),
    row("RowNewLine", "two\nlines", 222),
    row("RowRightToLeftElided", "שלום עולם וכל מה שיש בו ועוד", 90),
};

struct Surface {
    qreal ratio = 1;
    Qt::LayoutDirection direction = Qt::LeftToRight;
};

const Surface kSurfaces[] = {
    {1, Qt::LeftToRight}, {2, Qt::LeftToRight},         {1, Qt::RightToLeft},
    {2, Qt::RightToLeft}, {1, Qt::LayoutDirectionAuto},
};

QImage canvas(qreal ratio)
{
    // Text is blended with what lies under it: a background that changes
    // everywhere shows any difference.
    QImage image(QSize(340, 130) * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    QPainter p(&image);
    QLinearGradient gradient(0, 0, 340, 130);
    gradient.setColorAt(0, QColor(20, 40, 90));
    gradient.setColorAt(1, QColor(200, 120, 30));
    p.fillRect(QRect(0, 0, 340, 130), gradient);
    return image;
}

// The case drawn twice, in two pens: the second comes from what the first
// laid out.
QImage drawn(const Case& c, Surface surface, const std::function<void(QPainter&)>& draw)
{
    QImage image = canvas(surface.ratio);
    QPainter p(&image);
    p.setLayoutDirection(surface.direction);
    QFont font;
    font.setPixelSize(c.fontSize);
    p.setFont(font);
    for (const QColor pen : {QColor(255, 111, 0), QColor(230, 230, 230)}) {
        p.setPen(pen);
        draw(p);
    }
    return image;
}

QImage byDrawText(const Case& c, Surface surface)
{
    return drawn(c, surface, [&](QPainter& p) {
        QString text = QString::fromStdString(c.text);
        if (c.elide != Qt::ElideNone)
            text = p.fontMetrics().elidedText(text, c.elide, c.area.width());
        p.drawText(c.area, c.flags | Qt::TextSingleLine, text);
    });
}

QImage byCache(const Case& c, Surface surface, TextLineCache& cache)
{
    return drawn(c, surface, [&](QPainter& p) { cache.draw(p, c.area, c.flags, c.text, c.elide); });
}

class TextLineCacheTest : public ::testing::TestWithParam<Case> {};

TEST_P(TextLineCacheTest, DrawsWhatDrawTextDraws)
{
    const Case& c = GetParam();
    for (const Surface surface : kSurfaces) {
        SCOPED_TRACE(::testing::Message()
                     << "ratio " << surface.ratio << ", direction " << surface.direction);
        const QImage expected = byDrawText(c, surface);
        if (!c.text.empty()) {
            EXPECT_NE(expected, canvas(surface.ratio)) << "nothing drawn";
        }
        TextLineCache cache;
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round == 0 ? "laid out" : "from the cache");
            EXPECT_EQ(byCache(c, surface, cache), expected);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, TextLineCacheTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& param) {
                             return std::string(param.param.name);
                         });

// One text in two fonts, elided to two widths and not elided: each is its
// own line, whichever came first.
TEST(TextLineCacheKeys, KeepsFontsAndWidthsApart)
{
    const std::string text = "Left SHIFT Down, then a long delay";
    const std::vector<Case> variants = {
        {"Wide", kRow, 13, text, QRect(6, 3, 160, 24), Qt::ElideRight},
        {"Narrow", kRow, 13, text, QRect(6, 3, 70, 24), Qt::ElideRight},
        {"Whole", kRow, 13, text, QRect(6, 3, 70, 24)},
        {"Larger", kRow, 19, text, QRect(6, 3, 160, 24), Qt::ElideRight},
    };
    TextLineCache cache;
    for (int round = 0; round < 2; ++round) {
        for (const Case& c : variants) {
            SCOPED_TRACE(::testing::Message() << c.name << ", round " << round);
            EXPECT_EQ(byCache(c, Surface{}, cache), byDrawText(c, Surface{}));
        }
    }
}

TEST(TextLineCacheBound, DrawsTheSameAfterStartingAgain)
{
    TextLineCache cache;
    QImage image = canvas(1);
    QPainter p(&image);
    QFont font;
    font.setPixelSize(13);
    p.setFont(font);
    for (int i = 0; i < 2000; ++i)
        cache.draw(p, QRect(6, 3, 222, 24), kRow, "<" + std::to_string(i) + " ms>", Qt::ElideRight);
    p.end();
    for (const Case& c : {kCases[0], row("", "A Down", 222)})
        EXPECT_EQ(byCache(c, Surface{}, cache), byDrawText(c, Surface{}));
}

} // namespace
} // namespace tr60
