#include "model/BacklightColourTable.h"

#include <gtest/gtest.h>

namespace tr60 {
namespace {

std::array<int, kLightArraySize> repeated(int r, int g, int b)
{
    std::array<int, kLightArraySize> colours{};
    for (std::size_t i = 0; i < colours.size(); i += 3) {
        colours[i] = r;
        colours[i + 1] = g;
        colours[i + 2] = b;
    }
    return colours;
}

TEST(BacklightColourTable, DeviceArrayLayouts)
{
    struct Case {
        const char* what;
        void (*edit)(BacklightColourTable&);
        std::array<int, kLightArraySize> expected;
    };
    std::array<int, kLightArraySize> lastKeyOnly{};
    lastKeyOnly[249] = 1;
    lastKeyOnly[250] = 2;
    lastKeyOnly[251] = 3;
    std::array<int, kLightArraySize> escOnly{};
    escOnly[0] = 7;
    escOnly[1] = 8;
    escOnly[2] = 9;
    const Case cases[] = {
        {"fresh table", [](BacklightColourTable&) {}, repeated(0, 0, 0)},
        {"default after a colour in the spare entry",
         [](BacklightColourTable& t) {
             t[0] = {1, 2, 3};
             t[5] = {4, 5, 6};
             t.setDefault();
         },
         repeated(0, 0, 0)},
        {"set all",
         [](BacklightColourTable& t) {
             t.setAll({10, 20, 30});
         },
         repeated(10, 20, 30)},
        {"key 84 only",
         [](BacklightColourTable& t) {
             t.setKey(84, {1, 2, 3});
         },
         lastKeyOnly},
        {"spare entry is never sent",
         [](BacklightColourTable& t) {
             t[0] = {9, 9, 9};
             t.setKey(1, {7, 8, 9});
         },
         escOnly},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BacklightColourTable table;
        c.edit(table);
        EXPECT_EQ(table.toDeviceArray(), c.expected);
    }
}

TEST(BacklightColourTable, ValuesAreStoredAsGivenAndShownByTheirLowByte)
{
    BacklightColourTable table;
    table.setKey(3, {300, 256, -1});
    EXPECT_EQ(table[3].red, 300);
    EXPECT_EQ(table.toDeviceArray()[6], 300); // the device library keeps the low byte
    EXPECT_EQ(table[3].colourValue(), 44u | (0u << 8) | (0xFFu << 16));
    EXPECT_EQ((KeyColour{1, 2, 3}.colourValue()), 0x030201u);
}

TEST(BacklightColourTable, ReadingFillsKeysOneTo84AndLeavesTheSpare)
{
    BacklightColourTable table;
    table[0] = {5, 5, 5};
    std::array<int, kLightReadBufferSize> image{};
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<int>(i % 256);
    table.fromDeviceArray(image.data());
    EXPECT_EQ(table[0], (KeyColour{5, 5, 5}));
    EXPECT_EQ(table[1], (KeyColour{0, 1, 2}));
    EXPECT_EQ(table[84], (KeyColour{249, 250, 251}));
    std::array<int, kLightArraySize> first252{};
    std::copy_n(image.begin(), kLightArraySize, first252.begin());
    EXPECT_EQ(table.toDeviceArray(), first252);
}

TEST(BacklightColourTable, SetKeyReportsAChangeAndIgnoresNonKeys)
{
    BacklightColourTable table;
    EXPECT_TRUE(table.setKey(10, {1, 1, 1}));
    EXPECT_FALSE(table.setKey(10, {1, 1, 1}));
    EXPECT_FALSE(table.setKey(0, {1, 1, 1}));
    EXPECT_FALSE(table.setKey(85, {1, 1, 1}));
    EXPECT_EQ(table[0], KeyColour{});
}

TEST(BacklightColourTable, SetSelectedTouchesOnlySelectedKeys)
{
    BacklightColourTable table;
    table.setAll({1, 1, 1});
    std::array<bool, kKeyRows> selected{};
    selected[2] = selected[84] = true;
    table.setSelected(selected, {9, 8, 7});
    for (int key = 0; key <= kKeyCount; ++key) {
        SCOPED_TRACE(key);
        const KeyColour expected = (key == 2 || key == 84) ? KeyColour{9, 8, 7} : KeyColour{1, 1, 1};
        EXPECT_EQ(table[key], expected);
    }
}

} // namespace
} // namespace tr60
