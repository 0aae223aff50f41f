// A line drawn from the cache is the line drawText draws: the same pixels
// for every alignment the windows use, in both languages, when the text
// overflows its area (cut at the edges) and when it is drawn again.
#include <gtest/gtest.h>

#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <functional>
#include <string>

#include "app/TextLineCache.h"

namespace tr60 {
namespace {

struct Case {
    const char* name;
    int flags;
    int fontSize;
    const char* text;
    QRect area;
};

const Case kCases[] = {
    {"CaptionCentredTop", Qt::AlignHCenter | Qt::AlignTop, 13, "Key Settings", QRect(35, 101, 95, 29)},
    {"ChineseCaption", Qt::AlignHCenter | Qt::AlignTop, 13, "按键设置", QRect(35, 101, 95, 29)},
    {"OddWidthCentred", Qt::AlignHCenter | Qt::AlignTop, 13, "Esc", QRect(10, 10, 37, 20)},
    {"SubtitleLeftMiddle", Qt::AlignLeft | Qt::AlignVCenter, 14, "Programmable keyboard 中文",
     QRect(5, 40, 300, 24)},
    {"WiderThanItsArea", Qt::AlignHCenter | Qt::AlignTop, 13, "A caption far too long",
     QRect(60, 70, 50, 18)},
    {"TallerThanItsArea", Qt::AlignLeft | Qt::AlignVCenter, 19, "Tall", QRect(200, 90, 80, 8)},
    {"ControlCharacters", Qt::AlignHCenter | Qt::AlignTop, 13, "two\nlines\tand a tab",
     QRect(20, 60, 200, 30)},
    {"Empty", Qt::AlignHCenter | Qt::AlignTop, 13, "", QRect(20, 60, 200, 30)},
    {"RightToLeftText", Qt::AlignLeft | Qt::AlignVCenter, 13, "שלום abc", QRect(20, 60, 200, 30)},
};

QImage canvas()
{
    // Text is blended with what lies under it: a background that changes
    // everywhere shows any difference.
    QImage image(340, 130, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient gradient(0, 0, 340, 130);
    gradient.setColorAt(0, QColor(20, 40, 90));
    gradient.setColorAt(1, QColor(200, 120, 30));
    p.fillRect(image.rect(), gradient);
    return image;
}

QImage drawn(const Case& c, const std::function<void(QPainter&)>& draw)
{
    QImage image = canvas();
    QPainter p(&image);
    QFont font;
    font.setPixelSize(c.fontSize);
    p.setFont(font);
    p.setPen(QColor(255, 111, 0));
    draw(p);
    return image;
}

class TextLineCacheTest : public ::testing::TestWithParam<Case> {};

TEST_P(TextLineCacheTest, DrawsWhatDrawTextDraws)
{
    const Case& c = GetParam();
    const QString text = QString::fromUtf8(c.text);
    const QImage expected =
        drawn(c, [&](QPainter& p) { p.drawText(c.area, c.flags | Qt::TextSingleLine, text); });
    TextLineCache cache;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "laid out" : "from the cache");
        EXPECT_EQ(drawn(c, [&](QPainter& p) { cache.draw(p, c.area, c.flags, text); }), expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, TextLineCacheTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& param) {
                             return std::string(param.param.name);
                         });

} // namespace
} // namespace tr60
