#include "catalog/Catalogues.h"

#include <gtest/gtest.h>

#include <set>

namespace tr60 {
namespace {

class CataloguesTest : public ::testing::Test {
protected:
    void SetUp() override { catalogues.fill(); }
    Catalogues catalogues;
};

TEST(CataloguesEmpty, ANewObjectHoldsNothing)
{
    const Catalogues fresh;
    EXPECT_TRUE(fresh.vkNames.empty());
    EXPECT_EQ(fresh.codeOf(27), 0);
    EXPECT_EQ(fresh.vkOf(1), 0);
    EXPECT_EQ(fresh.nameOf(65), nullptr);
    EXPECT_EQ(fresh.codeOfName("A"), 0);
}

TEST_F(CataloguesTest, CodeTablesBothWays)
{
    struct Case {
        int vk, code;
    };
    const Case cases[] = {
        {27, 1},    {112, 2},   {123, 13},  {192, 14},  {49, 15},   {48, 24},  {8, 27},
        {13, 54},   {160, 55},  {161, 66},  {331, 75},  {333, 77},  {44, 78},  {19, 80},
        {39, 90},   {144, 91},  {103, 94},  {105, 96},  {100, 97},  {97, 100}, {96, 103},
        {269, 107}, {364, 108}, {396, 140}, {415, 159}, {455, 199},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vk);
        EXPECT_EQ(catalogues.codeOf(c.vk), c.code);
        EXPECT_EQ(catalogues.vkOf(c.code), c.vk);
    }
}

// The runs of consecutive codes whose values are consecutive too.
TEST_F(CataloguesTest, CodeRunsFollowTheirValues)
{
    struct Run {
        int firstCode, lastCode, firstValue;
    };
    const Run runs[] = {
        {2, 13, 112},   // F1..F12
        {15, 23, 49},   // 1..9
        {94, 96, 103},  // (7)..(9)
        {97, 99, 100},  // (4)..(6)
        {100, 102, 97}, // (1)..(3)
        {108, 159, 364},
    };
    for (const Run& run : runs) {
        for (int code = run.firstCode; code <= run.lastCode; ++code) {
            SCOPED_TRACE(code);
            const int value = run.firstValue + code - run.firstCode;
            EXPECT_EQ(catalogues.vkOf(code), value);
            EXPECT_EQ(catalogues.codeOf(value), code);
        }
    }
}

TEST_F(CataloguesTest, UnlistedValuesAndCodesGiveZero)
{
    for (int vk : {0, 7, 250, 255, 456, 1023, 1024, -1, 100000}) {
        SCOPED_TRACE(vk);
        EXPECT_EQ(catalogues.codeOf(vk), 0);
    }
    for (int code = 160; code <= 198; ++code)
        EXPECT_EQ(catalogues.vkOf(code), 0) << code;
    for (int code : {200, 1023, 1024, -3})
        EXPECT_EQ(catalogues.vkOf(code), 0) << code;
    // The inverse is built over every value, so its unused entry 0 ends as 1023.
    EXPECT_EQ(catalogues.codeToVk[0], 1023);
}

TEST_F(CataloguesTest, EveryCodeHasOneValueAndTheTablesAreInverse)
{
    std::set<int> values;
    for (int code = 1; code <= 199; ++code) {
        if (code >= 160 && code < 199)
            continue;
        SCOPED_TRACE(code);
        const int vk = catalogues.vkOf(code);
        ASSERT_NE(vk, 0);
        EXPECT_EQ(catalogues.codeOf(vk), code);
        EXPECT_TRUE(values.insert(vk).second);
        EXPECT_NE(catalogues.nameOf(vk), nullptr);
    }
}

TEST(Category, ModesByCodeRange)
{
    struct Case {
        int code, mode;
    };
    const Case cases[] = {
        {0, kModeSingle},       {1, kModeSingle},     {74, kModeSingle},  {75, kModePower},
        {77, kModePower},       {78, kModeSingle},    {107, kModeSingle}, {108, kModeMultimedia},
        {125, kModeMultimedia}, {126, kModeMouse},    {134, kModeMouse},  {135, kModeFunction},
        {156, kModeFunction},   {159, kModeFunction}, {160, kModeSingle}, {199, kModeMouse},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(category(c.code), c.mode);
    }
}

TEST_F(CataloguesTest, Names)
{
    struct Case {
        int vk;
        const char* name;
    };
    const Case cases[] = {
        {65, "A"},
        {192, "`"},
        {186, ";"},
        {220, "\\"},
        {222, "'"},
        {21, "IME Hangul mode"},
        {25, "IME Kanji mode"},
        {269, "(Enter)"},
        {331, "Wake Up"},
        {333, "Power"},
        {95, "Sleep"},
        {332, "Sleep"},
        {396, "Backlight Area 4 Color Regulate"},
        {412, "FN"},
        {455, "Left Double Click"},
        {254, "Clear"},
        {12, "CLEAR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vk);
        ASSERT_NE(catalogues.nameOf(c.vk), nullptr);
        EXPECT_EQ(*catalogues.nameOf(c.vk), c.name);
    }
    for (int vk : {0, 7, 22, 26, 255, 256, 456, 1023}) {
        SCOPED_TRACE(vk);
        EXPECT_EQ(catalogues.nameOf(vk), nullptr);
    }
    EXPECT_EQ(catalogues.vkNames.size(), 234u);
}

TEST_F(CataloguesTest, CodeNamesUseTheValuesLow9Bits)
{
    EXPECT_EQ(catalogues.nameOfCode(1), "ESC");
    EXPECT_EQ(catalogues.nameOfCode(77), "Power");
    EXPECT_EQ(catalogues.nameOfCode(199), "Left Double Click");
    EXPECT_EQ(catalogues.nameOfCode(170), "-- --");
    EXPECT_EQ(catalogues.nameOfCode(0), "-- --"); // entry 0 leads to 1023, whose low bits name nothing
    EXPECT_EQ(catalogues.nameOfCode(-1), "-- --");
}

TEST_F(CataloguesTest, NameToCodeCoversEveryNamedCode)
{
    for (int code = 1; code <= 199; ++code) {
        const int vk = catalogues.vkOf(code);
        if (vk == 0)
            continue;
        SCOPED_TRACE(code);
        EXPECT_EQ(catalogues.codeOfName(*catalogues.nameOf(vk)), code);
    }
    bool known = true;
    EXPECT_EQ(catalogues.codeOfName("no such key", &known), 0);
    EXPECT_FALSE(known);
    EXPECT_EQ(catalogues.codeOfName("Reserved", &known), 0);
    EXPECT_TRUE(known);
    EXPECT_EQ(catalogues.codeOfName("a"), 0); // names are case-sensitive
}

TEST_F(CataloguesTest, ASharedNamePrefersTheValueThatHasACode)
{
    // "Sleep" names the Windows value 95 (no code) and the power function.
    EXPECT_EQ(catalogues.codeOfName("Sleep"), 76);
}

TEST_F(CataloguesTest, ModeNamesInBothLanguages)
{
    EXPECT_EQ(catalogues.modeName(0, "zh-CN"), "未设置");
    EXPECT_EQ(catalogues.modeName(3, "zh-CN"), "宏键");
    EXPECT_EQ(catalogues.modeName(8, "zh-CN"), "电源键");
    EXPECT_EQ(catalogues.modeName(0, "en-US"), "Not set");
    EXPECT_EQ(catalogues.modeName(4, "en-US"), "Emulation");
    EXPECT_EQ(catalogues.modeName(8, "en-US"), "Power");
    EXPECT_EQ(catalogues.modeName(9, "en-US"), "");
    EXPECT_EQ(catalogues.modeName(-1, "zh-CN"), "");
}

} // namespace
} // namespace tr60
