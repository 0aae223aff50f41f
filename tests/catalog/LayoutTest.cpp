#include "catalog/Layout.h"

#include <gtest/gtest.h>

#include <string>

namespace tr60 {
namespace {

TEST(Layout, EveryKeyIsNumberedInOrderAndLookedUpByNumber)
{
    ASSERT_EQ(keyLayouts().size(), 84u);
    for (int key = 1; key <= kKeyCount; ++key) {
        SCOPED_TRACE(key);
        const KeyLayout* entry = layoutOf(key);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->key, key);
        EXPECT_EQ(entry, &keyLayouts()[static_cast<std::size_t>(key - 1)]);
        EXPECT_GT(entry->rect.width(), 0);
        EXPECT_EQ(entry->rect.height(), 45);
    }
}

TEST(Layout, LookupOutsideTheKeysFindsNothing)
{
    for (int key : {-1, 0, 85, 1000}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(layoutOf(key), nullptr);
    }
}

TEST(Layout, KnownEntries)
{
    struct Case {
        int key;
        const char* label;
        Rect rect;
    };
    const Case cases[] = {
        {1, "Esc", {172, 167, 219, 212}},        {16, "delete", {939, 167, 986, 212}},
        {30, "BackSpace", {836, 218, 936, 263}}, {45, "\\", {864, 268, 936, 313}},
        {58, "'", {773, 319, 820, 364}},         {72, "Shift", {804, 369, 886, 414}},
        {78, "Space", {324, 420, 680, 465}},     {80, "Fn", {735, 420, 782, 465}},
        {84, "Right", {939, 420, 986, 465}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(std::string(layoutOf(c.key)->label), c.label);
        EXPECT_EQ(layoutOf(c.key)->rect, c.rect);
    }
}

// The six rows: their keys, tops and bottoms, keys left to right with gaps
// of 3 to 5 pixels, 47 pixels wide but for the named wide keys.
TEST(Layout, RowsRunLeftToRightWithStandardKeysAndGaps)
{
    struct Row {
        int first, last, top, bottom;
    };
    const Row rows[] = {
        {1, 16, 167, 212},  {17, 31, 218, 263}, {32, 46, 268, 313},
        {47, 60, 319, 364}, {61, 74, 369, 414}, {75, 84, 420, 465},
    };
    struct Wide {
        int key, width;
    };
    const Wide wide[] = {{30, 100}, {32, 75}, {45, 72}, {47, 87}, {59, 112}, {61, 117}, {72, 82}, {78, 356}};
    const auto widthOf = [&](int key) {
        for (const Wide& w : wide) {
            if (w.key == key)
                return w.width;
        }
        return 47;
    };
    for (const Row& row : rows) {
        for (int key = row.first; key <= row.last; ++key) {
            SCOPED_TRACE(key);
            const Rect& rect = layoutOf(key)->rect;
            EXPECT_EQ(rect.top, row.top);
            EXPECT_EQ(rect.bottom, row.bottom);
            EXPECT_EQ(rect.width(), widthOf(key));
            if (key > row.first) {
                const int gap = rect.left - layoutOf(key - 1)->rect.right;
                EXPECT_GE(gap, 3);
                EXPECT_LE(gap, 5);
            } else {
                EXPECT_EQ(rect.left, 172);
            }
        }
    }
}

TEST(Layout, SpaceIsTheWidestKey)
{
    int widest = 0;
    for (const KeyLayout& entry : keyLayouts()) {
        if (widest == 0 || entry.rect.width() > layoutOf(widest)->rect.width())
            widest = entry.key;
    }
    EXPECT_EQ(widest, 78);
    EXPECT_EQ(layoutOf(78)->rect.width(), 356);
}

TEST(Layout, HitTestTreatsRightAndBottomAsExclusive)
{
    struct Case {
        int x, y, key;
    };
    const Case cases[] = {
        {172, 167, 1},  // top-left corner of Esc
        {218, 211, 1},  // last pixel inside Esc
        {219, 190, 0},  // Esc's right edge is outside
        {220, 190, 0},  // the gap between Esc and F1
        {223, 190, 2},  // F1 starts
        {190, 212, 0},  // Esc's bottom edge
        {190, 218, 17}, // "~" below it
        {500, 440, 78}, // Space
        {985, 464, 84}, // last pixel of Right
        {986, 464, 0},  {0, 0, 0}, {-5, -5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(keyAt(c.x, c.y), c.key);
    }
}

TEST(Layout, EveryKeyHitsItselfAndNoTwoKeysOverlap)
{
    for (const KeyLayout& entry : keyLayouts()) {
        SCOPED_TRACE(entry.key);
        EXPECT_EQ(keyAt(entry.rect.left, entry.rect.top), entry.key);
        EXPECT_EQ(keyAt(entry.rect.right - 1, entry.rect.bottom - 1), entry.key);
        for (const KeyLayout& other : keyLayouts()) {
            if (other.key == entry.key)
                continue;
            const bool overlap = entry.rect.left < other.rect.right && other.rect.left < entry.rect.right &&
                                 entry.rect.top < other.rect.bottom && other.rect.top < entry.rect.bottom;
            EXPECT_FALSE(overlap) << "with key " << other.key;
        }
    }
}

TEST(Layout, ElementIdsAreKeyPlus99)
{
    EXPECT_EQ(elementIdOfKey(1), 100);
    EXPECT_EQ(elementIdOfKey(84), 183);
    struct Case {
        int id, key;
    };
    for (const Case& c : {Case{99, 0}, Case{100, 1}, Case{183, 84}, Case{184, 0}, Case{1, 0}, Case{-1, 0}}) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(keyOfElementId(c.id), c.key);
    }
}

} // namespace
} // namespace tr60
