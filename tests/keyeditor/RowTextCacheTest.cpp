#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <ostream>
#include <string>

#include "keyeditor/RowTextCache.h"

namespace tr60 {
namespace {

struct RowCase {
    const char* name;
    std::string text;
    int width;
};

void PrintTo(const RowCase& row, std::ostream* out)
{
    *out << row.name;
}

const RowCase kRows[] = {
    {"KeyStep", "A Down", 222},
    {"LongName", "Left CONTROL UP", 222},
    {"Delay", "<65535 ms>", 222},
    {"Chinese", "\xe5\xb7\xa6\xe9\x94\xae \xe6\x8c\x89\xe4\xb8\x8b", 222},
    {"Elided", "a name far longer than any row of the lists can show whole", 120},
    {"Narrow", "Right SHIFT Down", 16},
    {"Empty", "", 222},
    {"Spaces", "  two  spaces  ", 222},
    {"Ampersand", "Fn & A", 222},
    {"Tab", "tab\there", 222},
    {"NewLine", "two\nlines", 222},
};

// The row as the dialog drew it before the cache, and through the cache
// (twice, so that the second comes from what the first laid out).
QImage drawn(const RowCase& row, bool cached, qreal ratio = 1,
             Qt::LayoutDirection direction = Qt::LeftToRight, RowTextCache* shared = nullptr)
{
    const QRect area(6, 3, row.width, 24);
    QImage image(QSize(row.width + 20, 30) * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    QPainter painter(&image);
    // Lines across the background: glyph edges blend with what lies under them.
    for (int y = 0; y < 30; ++y)
        painter.fillRect(0, y, row.width + 20, 1, QColor(20 + 7 * y, 40, 200 - 5 * y));
    painter.setLayoutDirection(direction);
    QFont font;
    font.setPixelSize(13);
    painter.setFont(font);
    RowTextCache own;
    RowTextCache& cache = shared ? *shared : own;
    for (const QColor pen : {QColor(200, 200, 200), QColor(255, 255, 255)}) {
        painter.setPen(pen);
        if (cached) {
            cache.draw(painter, area, row.text);
        } else {
            const QString text = QString::fromStdString(row.text);
            painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                             painter.fontMetrics().elidedText(text, Qt::ElideRight, area.width()));
        }
    }
    return image;
}

class RowTextCacheTest : public testing::TestWithParam<RowCase> {};

TEST_P(RowTextCacheTest, DrawsTheRowAsDrawTextDoes)
{
    for (const qreal ratio : {1.0, 2.0}) {
        for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
            SCOPED_TRACE(testing::Message() << "ratio " << ratio << ", direction " << direction);
            EXPECT_EQ(drawn(GetParam(), true, ratio, direction), drawn(GetParam(), false, ratio, direction));
        }
    }
    if (!GetParam().text.empty()) {
        EXPECT_NE(drawn(GetParam(), true), drawn({"", "", GetParam().width}, true)) << "nothing drawn";
    }
}

TEST(RowTextCacheBound, DrawsTheSameAfterStartingAgain)
{
    RowTextCache cache;
    for (int i = 0; i < 2000; ++i)
        (void)drawn({"", "<" + std::to_string(i) + " ms>", 222}, true, 1, Qt::LeftToRight, &cache);
    const RowCase row{"", "A Down", 222};
    EXPECT_EQ(drawn(row, true, 1, Qt::LeftToRight, &cache), drawn(row, false));
}

INSTANTIATE_TEST_SUITE_P(Rows, RowTextCacheTest, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<RowCase>& row) { return row.param.name; });

} // namespace
} // namespace tr60
