#include "model/ConfigContext.h"

#include <gtest/gtest.h>

namespace tr60 {
namespace {

class ConfigContextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        context.setUpCatalogues();
        context.reset();
    }

    void assign(int key, int level, int mode, std::vector<std::string> items)
    {
        context.modeAt(key, level) = mode;
        for (const std::string& item : items)
            context.listAt(key, level).appendItem(item);
    }

    ConfigContext context;
};

TEST(ConfigContextFresh, StartsEmptyUntilSetUp)
{
    ConfigContext fresh;
    EXPECT_EQ(fresh.language, "");
    EXPECT_TRUE(fresh.catalogues.vkNames.empty());
    EXPECT_EQ(fresh.modeAt(5, 1), 0);
    EXPECT_EQ(fresh.codeAt(5, 1), 0);
    EXPECT_TRUE(fresh.setUpCatalogues());
    EXPECT_EQ(fresh.language, "zh-CN");
    EXPECT_EQ(fresh.catalogues.codeOf(27), 1);
}

TEST(ConfigContextFresh, OneProgramWideObject)
{
    EXPECT_EQ(&config(), &config());
}

TEST_F(ConfigContextTest, ResetGivesEveryCellModeZeroAndItsKeyNumber)
{
    context.modeAt(3, 1) = kModeMacro;
    context.codeAt(3, 1) = 77;
    context.listAt(3, 1).SizeOfView = 9;
    context.listAt(3, 1).appendItem("A Down");
    context.listAt(3, 1).Cycles = 5;
    context.predefinedCombos.appendItem("New Combo 1");
    context.predefinedMacros.SizeOfView = 2;
    context.colours.setAll({1, 2, 3});
    context.language = "en-US";
    context.currentKey = 12;
    context.currentLevel = 1;

    context.reset();

    for (int key = 0; key <= kKeyCount; ++key) {
        for (int level = 0; level < kLevelCount; ++level) {
            SCOPED_TRACE(std::to_string(key) + "/" + std::to_string(level));
            EXPECT_EQ(context.modeAt(key, level), 0);
            EXPECT_EQ(context.codeAt(key, level), key);
            EXPECT_TRUE(context.listAt(key, level).empty());
            EXPECT_EQ(context.listAt(key, level).Cycles, 1);
            EXPECT_EQ(context.describe(key, level), "");
        }
    }
    EXPECT_EQ(context.listAt(3, 1).SizeOfView, 9); // view sizes stay
    EXPECT_TRUE(context.predefinedCombos.empty());
    EXPECT_EQ(context.predefinedMacros.SizeOfView, 9);
    EXPECT_EQ(context.predefinedCombos.SizeOfView, 6);
    EXPECT_EQ(context.predefinedEmus.SizeOfView, 9);
    EXPECT_EQ(context.colours, BacklightColourTable{});
    EXPECT_EQ(context.language, "en-US");
    EXPECT_EQ(context.currentKey, 12);
    EXPECT_EQ(context.currentLevel, 1);
}

TEST_F(ConfigContextTest, CellsAreKeyTimesTwoPlusLevel)
{
    EXPECT_EQ(ConfigContext::cell(0, 0), 0);
    EXPECT_EQ(ConfigContext::cell(1, 1), 3);
    EXPECT_EQ(ConfigContext::cell(84, 1), 169);
    context.codeAt(2, 1) = 42;
    EXPECT_EQ(context.code[5], 42);
    EXPECT_FALSE(ConfigContext::isCell(85, 0));
    EXPECT_FALSE(ConfigContext::isCell(1, 2));
    EXPECT_FALSE(ConfigContext::isCell(-1, 0));
}

TEST_F(ConfigContextTest, DescribeByMode)
{
    struct Case {
        const char* what;
        int mode;
        int code;
        std::vector<std::string> items;
        std::string expected;
    };
    const Case cases[] = {
        {"not set", kModeNone, 27, {"A"}, ""},
        {"unknown mode", 9, 27, {"A"}, ""},
        {"single key", kModeSingle, 1, {}, "ESC"},
        {"single key without a name", kModeSingle, 170, {}, "-- --"},
        {"code outside the tables", kModeSingle, 5000, {}, "-- --"},
        {"multimedia", kModeMultimedia, 112, {}, "Mute"},
        {"mouse double click", kModeMouse, 199, {}, "Left Double Click"},
        {"function", kModeFunction, 156, {}, "FN"},
        {"power", kModePower, 77, {}, "Power"},
        {"combination", kModeCombo, 0, {"Left CONTROL", "V"}, "Left CONTROL | V"},
        {"empty combination", kModeCombo, 0, {}, ""},
        {"emulation of one item", kModeEmulation, 0, {"A"}, "A"},
        {"macro steps are shortened", kModeMacro, 0, {"A Down", "<100 ms>", "A UP"}, "A,100,A"},
        {"macro items that only look like steps",
         kModeMacro,
         0,
         {" UP", "Down", "<ms>", "x Down y"},
         " UP,Down,<ms>,x Down y"},
        {"a delay-shaped item whose first '>' is not last", kModeMacro, 0, {"<a> b>"}, "<a> b>"},
        {"the first suffix found must end the item",
         kModeMacro,
         0,
         {"PAGE UP UP", "PAGE UP Down"},
         "PAGE UP UP,PAGE UP"},
        {"names that end like a suffix, as a macro read back holds them",
         kModeMacro,
         0,
         {"PAGE UP", "Mouse Down", "Mouse Down Down", "A"},
         "PAGE UP,Mouse Down,Mouse Down Down,A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        context.reset();
        context.codeAt(10, 1) = c.code;
        assign(10, 1, c.mode, c.items);
        EXPECT_EQ(context.describe(10, 1), c.expected);
        EXPECT_EQ(context.describe(10, 0), "");
    }
}

TEST_F(ConfigContextTest, MacroSummaryIsCutAfterTheItemThatPasses120Characters)
{
    // Each step shortens to "KEYNAME" (10 characters) plus a comma.
    std::vector<std::string> items(20, "ABCDEFGHIJ Down");
    assign(1, 0, kModeMacro, items);
    const std::string text = context.describe(1, 0);
    // 11 items give 10*11 + 10 commas = 120 (not longer than 120); the 12th crosses.
    const std::string twelve = [] {
        std::string s;
        for (int i = 0; i < 12; ++i)
            s += (i ? "," : "") + std::string("ABCDEFGHIJ");
        return s;
    }();
    EXPECT_EQ(text, twelve + " ... ...");

    context.reset();
    assign(1, 0, kModeMacro, std::vector<std::string>(11, "ABCDEFGHIJ UP"));
    EXPECT_EQ(context.describe(1, 0).size(), 120u);
    EXPECT_EQ(context.describe(1, 0).find("..."), std::string::npos);
}

// The limit counts characters: a step of one Chinese character is three
// UTF-8 bytes but one character.
TEST_F(ConfigContextTest, MacroSummaryLimitCountsCharactersNotBytes)
{
    const std::string key = "\xe9\x94\xae"; // one character, three bytes
    const auto summaryOf = [&](int steps) {
        std::string s;
        for (int i = 0; i < steps; ++i)
            s += (i ? "," : "") + key;
        return s;
    };
    // 60 steps and 59 commas: 119 characters (239 bytes), nothing cut.
    assign(1, 0, kModeMacro, std::vector<std::string>(60, key + " Down"));
    EXPECT_EQ(context.describe(1, 0), summaryOf(60));
    // The 61st step makes 121 characters: cut after it.
    context.reset();
    assign(1, 0, kModeMacro, std::vector<std::string>(70, key + " UP"));
    EXPECT_EQ(context.describe(1, 0), summaryOf(61) + " ... ...");
}

TEST_F(ConfigContextTest, DescribeOutsideTheTableIsEmpty)
{
    EXPECT_EQ(context.describe(85, 0), "");
    EXPECT_EQ(context.describe(-1, 0), "");
    EXPECT_EQ(context.describe(1, 2), "");
}

TEST_F(ConfigContextTest, TextToCode)
{
    struct Case {
        std::string text;
        int code;
    };
    const Case cases[] = {
        {"A", 43},
        {"A Down", 43},
        {"A UP", 43},
        {"ESC", 1},
        {"Left CONTROL Down", 67},
        {"PAGE UP", 83},
        {"PAGE UP UP", 83},
        {"PAGE UP Down", 83},
        {"Mouse Down", 129},
        {"Mouse Down UP", 129},
        {"Left Double Click", 199},
        {"Sleep", 76},
        {"Sleep Down", 76},
        {"(Enter)", 107},
        {"\\", 41},
        {"<120 ms>", 120},
        {"<0 ms>", 0},
        {"<7 ms>", 7},
        {"<99999999999 ms>", 2147483647},
        {"ms>", 0},
        {"<ms>", 0},
        {"Reserved", 0},
        {"F13", 0},
        {"a", 0},
        {"A down", 0},
        {"A  UP", 0},
        {" UP", 0},
        {"", 0},
        {"-- --", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(context.textToCode(c.text), c.code);
    }
}

TEST_F(ConfigContextTest, TextToCodeReadsEveryNameWithAndWithoutStepSuffixes)
{
    for (int code = 1; code <= 199; ++code) {
        const int vk = context.catalogues.vkOf(code);
        if (vk == 0)
            continue;
        const std::string name = *context.catalogues.nameOf(vk);
        SCOPED_TRACE(name);
        EXPECT_EQ(context.textToCode(name), code);
        EXPECT_EQ(context.textToCode(name + " Down"), code);
        EXPECT_EQ(context.textToCode(name + " UP"), code);
    }
}

TEST_F(ConfigContextTest, ModeNameFollowsTheLanguage)
{
    EXPECT_EQ(context.modeName(2), "组合键");
    context.language = "en-US";
    EXPECT_EQ(context.modeName(2), "Combo");
    EXPECT_EQ(context.modeName(12), "");
}

} // namespace
} // namespace tr60
