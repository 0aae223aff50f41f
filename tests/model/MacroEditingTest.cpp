#include "model/MacroEditing.h"

#include <gtest/gtest.h>

#include "catalog/Catalogues.h"
#include "model/ActionList.h"

namespace tr60 {
namespace {

using Strings = std::vector<std::string>;

ActionList macroOf(const Strings& items, int isAutoInterval = 0)
{
    ActionList macro(kMacroViewSize);
    macro.IsAutoInterval = isAutoInterval;
    for (const std::string& item : items)
        macro.appendItem(item);
    return macro;
}

TEST(MacroEditing, AutoDelayThenRecordDelayWithDelay30)
{
    ActionList macro = macroOf({"A Down", "<12 ms>", "A UP", "<7 ms>", "B Down"});
    macro.Delay = 30;
    macro.Cycles = 4;
    ASSERT_TRUE(useAutoDelay(macro));
    EXPECT_EQ(macro.items(), (Strings{"A Down", "A UP", "B Down"}));
    EXPECT_EQ(macro.IsAutoInterval, 1);
    ASSERT_TRUE(useRecordedDelay(macro));
    EXPECT_EQ(macro.items(), (Strings{"A Down", "<30 ms>", "A UP", "<30 ms>", "B Down"}));
    EXPECT_EQ(macro.IsAutoInterval, 0);
    EXPECT_EQ(macro.Cycles, 4);
    EXPECT_EQ(macro.Delay, 30);
}

TEST(MacroEditing, AutoDelayDropsTheDelaysOfAListThatDoesNotAlternate)
{
    // A profile saved while "Delete" took a delay alone holds two steps
    // side by side; keeping every other item would keep a delay as a step
    // and lose B's key-down.
    ActionList macro = macroOf({"A Down", "A UP", "<5 ms>", "B Down", "<7 ms>", "B UP"});
    ASSERT_TRUE(useAutoDelay(macro));
    EXPECT_EQ(macro.items(), (Strings{"A Down", "A UP", "B Down", "B UP"}));
}

TEST(MacroEditing, ChoosingTheStyleAlreadyShownChangesNothing)
{
    ActionList recorded = macroOf({"A Down", "<12 ms>", "A UP"});
    EXPECT_FALSE(useRecordedDelay(recorded));
    EXPECT_EQ(recorded.items(), (Strings{"A Down", "<12 ms>", "A UP"}));
    ActionList automatic = macroOf({"A Down", "A UP", "B Down"}, 1);
    EXPECT_FALSE(useAutoDelay(automatic)) << "a second click must not drop every other step";
    EXPECT_EQ(automatic.size(), 3u);
}

TEST(MacroEditing, EditingADelayClampsIt)
{
    ActionList macro = macroOf({"A Down", "<12 ms>", "A UP"});
    EXPECT_EQ(delayOfItem(macro, 1), 12);
    EXPECT_FALSE(delayOfItem(macro, 0));
    EXPECT_FALSE(delayOfItem(macro, 3));
    struct Case {
        const char* typed;
        const char* row;
    };
    for (const Case c : {Case{"250", "<250 ms>"}, Case{"70000", "<65535 ms>"},
                         Case{"99999999999", "<65535 ms>"}, Case{"-5", "<0 ms>"}, Case{"", "<0 ms>"}}) {
        SCOPED_TRACE(c.typed);
        ASSERT_TRUE(commitDelay(macro, 1, c.typed));
        EXPECT_EQ(macro.itemAt(1), c.row);
    }
    EXPECT_FALSE(commitDelay(macro, 0, "5"));
    EXPECT_EQ(macro.itemAt(0), "A Down");
}

struct Insertion {
    const char* name;
    Strings before;
    int isAutoInterval;
    std::size_t index;
    MouseButton button;
    MouseInsertion what;
    Strings after;
};

class MouseSteps : public ::testing::TestWithParam<Insertion> {};

TEST_P(MouseSteps, KeepStepsAndDelaysAlternating)
{
    Catalogues catalogues;
    catalogues.fill();
    const Insertion& c = GetParam();
    ActionList macro = macroOf(c.before, c.isAutoInterval);
    insertMouseSteps(macro, catalogues, c.index, c.button, c.what);
    EXPECT_EQ(macro.items(), c.after);
}

const Strings kRecorded{"A Down", "<5 ms>", "A UP"};

INSTANTIATE_TEST_SUITE_P(
    Menu, MouseSteps,
    ::testing::Values(
        Insertion{"ClickBeforeAStep",
                  kRecorded,
                  0,
                  0,
                  MouseButton::left,
                  MouseInsertion::click,
                  {"Mouse Key Left", "<0 ms>", "Mouse Key Left", "<0 ms>", "A Down", "<5 ms>", "A UP"}},
        Insertion{"PressBeforeALaterStep",
                  kRecorded,
                  0,
                  2,
                  MouseButton::right,
                  MouseInsertion::press,
                  {"A Down", "<5 ms>", "Mouse Key Right", "<0 ms>", "A UP"}},
        Insertion{"ReleaseBeforeADelay",
                  kRecorded,
                  0,
                  1,
                  MouseButton::middle,
                  MouseInsertion::release,
                  {"A Down", "<0 ms>", "Mouse Key Middle", "<5 ms>", "A UP"}},
        Insertion{"ClickBeforeADelay",
                  kRecorded,
                  0,
                  1,
                  MouseButton::left,
                  MouseInsertion::click,
                  {"A Down", "<0 ms>", "Mouse Key Left", "<0 ms>", "Mouse Key Left", "<5 ms>", "A UP"}},
        Insertion{"WheelUp",
                  kRecorded,
                  0,
                  0,
                  MouseButton::right,
                  MouseInsertion::wheelUp,
                  {"Mouse Wheel Up", "<0 ms>", "A Down", "<5 ms>", "A UP"}},
        Insertion{"WheelDownPastTheEnd",
                  kRecorded,
                  0,
                  9,
                  MouseButton::left,
                  MouseInsertion::wheelDown,
                  {"A Down", "<5 ms>", "A UP", "<0 ms>", "Mouse Wheel Dn"}},
        Insertion{"AutomaticDelayInsertsNoDelays",
                  {"A Down", "A UP"},
                  1,
                  1,
                  MouseButton::right,
                  MouseInsertion::click,
                  {"A Down", "Mouse Key Right", "Mouse Key Right", "A UP"}}),
    [](const auto& param) { return std::string(param.param.name); });

struct Removal {
    const char* name;
    Strings before;
    int isAutoInterval;
    std::size_t index;
    Strings after;
};

class MacroRowRemoval : public ::testing::TestWithParam<Removal> {};

TEST_P(MacroRowRemoval, KeepsStepsAndDelaysAlternating)
{
    const Removal& c = GetParam();
    ActionList macro = macroOf(c.before, c.isAutoInterval);
    EXPECT_EQ(removeMacroItem(macro, c.index), c.index < c.before.size());
    EXPECT_EQ(macro.items(), c.after);
    EXPECT_EQ(macro.children().size(), macro.size());
}

const Strings kTwoKeys{"A Down", "<5 ms>", "A UP", "<7 ms>", "B Down"};

INSTANTIATE_TEST_SUITE_P(
    Menu, MacroRowRemoval,
    ::testing::Values(
        Removal{"FirstStepWithTheDelayAfterIt", kTwoKeys, 0, 0, {"A UP", "<7 ms>", "B Down"}},
        Removal{"MiddleStepWithTheDelayAfterIt", kTwoKeys, 0, 2, {"A Down", "<5 ms>", "B Down"}},
        Removal{"LastStepWithTheDelayBeforeIt", kTwoKeys, 0, 4, {"A Down", "<5 ms>", "A UP"}},
        Removal{"DelayBecomesNoWait", kTwoKeys, 0, 1, {"A Down", "<0 ms>", "A UP", "<7 ms>", "B Down"}},
        Removal{"OnlyStep", {"A Down"}, 0, 0, {}}, Removal{"PastTheEnd", kTwoKeys, 0, 5, kTwoKeys},
        Removal{"AutomaticDelayTakesTheRowAlone", {"A Down", "A UP", "B Down"}, 1, 1, {"A Down", "B Down"}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(MacroEditing, RemovingAtTheEndOfAScrolledViewTakesTheRightRows)
{
    // Twelve rows seen nine at a time: the view moves back as the list
    // shrinks, and the delay before the last step still goes with it.
    Strings items;
    for (int i = 0; i < 6; ++i) {
        if (i > 0)
            items.push_back("<" + std::to_string(i) + " ms>");
        items.push_back(std::string(1, static_cast<char>('A' + i)) + " Down");
    }
    ActionList macro = macroOf(items);
    ASSERT_EQ(macro.size(), 11u);
    ASSERT_GT(macro.ViewStartAt, 0);
    ASSERT_TRUE(removeMacroItem(macro, 10));
    EXPECT_EQ(macro.size(), 9u);
    EXPECT_EQ(macro.itemAt(8), "E Down");
}

TEST(MacroEditing, InsertingCountsFromTheWholeListNotTheView)
{
    Catalogues catalogues;
    catalogues.fill();
    ActionList macro = macroOf({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}, 1);
    ASSERT_GT(macro.ViewStartAt, 0);
    insertMouseSteps(macro, catalogues, 10, MouseButton::left, MouseInsertion::press);
    EXPECT_EQ(macro.itemAt(10), "Mouse Key Left");
    EXPECT_EQ(macro.itemAt(11), "11");
}

} // namespace
} // namespace tr60
