#include "model/KeyMapEdit.h"

#include <gtest/gtest.h>

#include <set>

#include "catalog/ActionCodes.h"
#include "model/ConfigContext.h"

namespace tr60 {
namespace {

ActionList named(std::initializer_list<const char*> names)
{
    ActionList list(kComboViewSize);
    for (const char* name : names)
        list.pushItem(name);
    return list;
}

TEST(NewEntryName, SmallestFreeNumberInTheLanguage)
{
    struct Case {
        ActionList library;
        int page;
        const char* language;
        const char* proposed;
    };
    const Case cases[] = {
        {named({}), kPageSingleCombo, kLanguageEnglish, "New Combo 1"},
        {named({"New Combo 1"}), kPageSingleCombo, kLanguageEnglish, "New Combo 2"},
        {named({"New Combo 2", "New Combo 2"}), kPageSingleCombo, kLanguageEnglish, "New Combo 1"},
        {named({"New Combo 1", "New Combo 3"}), kPageSingleCombo, kLanguageEnglish, "New Combo 2"},
        {named({"New Combo 01", "New Combo 1x", "New Combo -1"}), kPageSingleCombo, kLanguageEnglish,
         "New Combo 1"},
        {named({"New Combo 99999999999999999999"}), kPageSingleCombo, kLanguageEnglish, "New Combo 1"},
        {named({"组合键1"}), kPageSingleCombo, kLanguageChinese, "组合键2"},
        {named({"New Macro 1"}), kPageMacro, kLanguageEnglish, "New Macro 2"},
        {named({"New Macro 1"}), kPageMacro, kLanguageChinese, "宏定义1"},
        {named({}), kPageEmulation, kLanguageEnglish, "New Emu 1"},
        {named({}), kPageEmulation, kLanguageChinese, "模拟击键1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.proposed);
        EXPECT_EQ(newEntryName(c.library, c.page, c.language), c.proposed);
    }
}

TEST(NewEntryName, ALargeLibraryCostsOnePass)
{
    ActionList library(kComboViewSize);
    for (int i = 1; i <= 65535; ++i)
        library.pushItem("New Combo " + std::to_string(i));
    EXPECT_EQ(newEntryName(library, kPageSingleCombo, kLanguageEnglish), "New Combo 65536");
}

TEST(ParseDigits, DigitsOnlyAndSaturating)
{
    long long value = -1;
    EXPECT_TRUE(parseDigits("0", value));
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(parseDigits("60000", value));
    EXPECT_EQ(value, 60000);
    EXPECT_TRUE(parseDigits(std::string(400, '9'), value));
    EXPECT_GT(value, 60000);
    for (const char* bad : {"", "-1", "1 ", "+5", "1e3", "٣"})
        EXPECT_FALSE(parseDigits(bad, value)) << bad;
    EXPECT_EQ(clampedNumber(300, kCyclesMin, kCyclesMax), 255);
    EXPECT_EQ(clampedNumber(0, kCyclesMin, kCyclesMax), 1);
}

TEST(OfferedFunctions, EachPageOffersCodesOfItsMode)
{
    const std::size_t counts[] = {18, 10, 19, 3};
    std::set<int> codes;
    for (int page = kPageMultimedia; page <= kPagePower; ++page) {
        const auto functions = offeredFunctions(page);
        EXPECT_EQ(functions.size(), counts[page - kPageMultimedia]) << page;
        for (const OfferedFunction& f : functions) {
            EXPECT_EQ(category(f.code), page + 1) << f.element;
            EXPECT_EQ(offeredFunction(f.element), &f);
            codes.insert(f.code);
        }
    }
    EXPECT_TRUE(offeredFunctions(kPageMacro).empty());
    for (int unoffered : {140, 147, 149, 151, 154, 155})
        EXPECT_EQ(codes.count(unoffered), 0u) << unoffered;
    EXPECT_EQ(codes.size(), 50u);
}

TEST(SameSequence, ComparesItemsAndPlaySettingsButNotTheView)
{
    ActionList a = named({"A", "B"});
    ActionList b = a;
    b.ViewStartAt = 1;
    b.SizeOfView = 9;
    EXPECT_TRUE(sameSequence(a, b));
    for (auto change : {+[](ActionList& l) { l.Cycles = 2; }, +[](ActionList& l) { l.IsAutoInterval = 1; },
                        +[](ActionList& l) { l.Delay = 31; }, +[](ActionList& l) { l.PlayMode = 1; },
                        +[](ActionList& l) { l.itemAt(1) = "C"; }, +[](ActionList& l) { l.pushItem("C"); }}) {
        ActionList c = a;
        change(c);
        EXPECT_FALSE(sameSequence(a, c));
    }
}

class KeyMapRules : public ::testing::Test {
protected:
    void SetUp() override
    {
        config.setUpCatalogues();
        config.reset();
    }
    ConfigContext config;
};

TEST_F(KeyMapRules, OkResetsTheModeFirstSoAnEmptyPageLeavesTheKeyNotSet)
{
    config.modeAt(3, 0) = kModeMacro;
    config.listAt(3, 0) = named({"A Down"});
    for (int page = 1; page <= kKeyMapPageCount; ++page) {
        SCOPED_TRACE(page);
        KeyMapEdit edit = openKeyMapEdit(config, 3, 0);
        edit.page = page;
        clearPage(edit, page);
        edit.capturedKey = -1;
        applyKeyMapEdit(config, edit);
        EXPECT_EQ(config.modeAt(3, 0), kModeNone);
        config.modeAt(3, 0) = kModeMacro;
    }
}

TEST_F(KeyMapRules, SingleKeyTakesTheCodeOfTheLowNineBits)
{
    KeyMapEdit edit = openKeyMapEdit(config, 3, 1);
    edit.capturedKey = 65 + 512;
    applyKeyMapEdit(config, edit);
    EXPECT_EQ(config.modeAt(3, 1), kModeSingle);
    EXPECT_EQ(config.codeAt(3, 1), config.catalogues.codeOf(65));
    edit.capturedKey = 250; // "Play": no action code
    applyKeyMapEdit(config, edit);
    EXPECT_EQ(config.modeAt(3, 1), kModeNone);
}

TEST_F(KeyMapRules, ASingleKeyNoVirtualKeyStandsForKeepsItsCodeUntilAnotherIsCaptured)
{
    int uncapturable = 0;
    for (int code = 1; code < 256 && uncapturable == 0; ++code) {
        if (config.catalogues.codeOf(config.catalogues.vkOf(code)) == 0)
            uncapturable = code;
    }
    ASSERT_GT(uncapturable, 0) << "the table has codes no virtual key stands for";
    config.modeAt(3, 1) = kModeSingle;
    config.codeAt(3, 1) = uncapturable;

    KeyMapEdit edit = openKeyMapEdit(config, 3, 1);
    EXPECT_EQ(edit.capturedKey, -1) << "nothing to show as captured";
    applyKeyMapEdit(config, edit); // OK without a change
    EXPECT_EQ(config.modeAt(3, 1), kModeSingle);
    EXPECT_EQ(config.codeAt(3, 1), uncapturable);

    edit = openKeyMapEdit(config, 3, 1);
    edit.capturedKey = 65; // a key captured replaces it
    applyKeyMapEdit(config, edit);
    EXPECT_EQ(config.codeAt(3, 1), config.catalogues.codeOf(65));

    config.codeAt(3, 1) = uncapturable;
    edit = openKeyMapEdit(config, 3, 1);
    clearPage(edit, kPageSingleCombo); // and clearing the page unsets the key
    applyKeyMapEdit(config, edit);
    EXPECT_EQ(config.modeAt(3, 1), kModeNone);
}

TEST_F(KeyMapRules, OutOfRangeKeysChangeNothing)
{
    for (int key : {0, -1, 85, 1000}) {
        KeyMapEdit edit = openKeyMapEdit(config, key, 0);
        edit.page = kPageFunction;
        *edit.pickOf(kPageFunction) = kFnCode;
        applyKeyMapEdit(config, edit);
    }
    for (int key = 0; key < kKeyRows; ++key)
        EXPECT_EQ(config.modeAt(key, 0), kModeNone);
}

TEST_F(KeyMapRules, ViewsComeBackIntoRangeAndScrollingKeepsTheSelection)
{
    ActionList list = named({"a", "b", "c", "d", "e", "f", "g", "h"});
    list.ViewStartAt = 100;
    list.CursorPos = -50;
    normaliseView(list);
    EXPECT_EQ(list.ViewStartAt, 2);
    EXPECT_EQ(selectedIndex(list), 7);
    scrollView(list, 0);
    EXPECT_EQ(list.ViewStartAt, 0);
    EXPECT_EQ(selectedIndex(list), 7);
}

} // namespace
} // namespace tr60
