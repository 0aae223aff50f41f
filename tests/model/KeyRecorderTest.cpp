#include "model/KeyRecorder.h"

#include <gtest/gtest.h>

#include "tests/device/HostKeys.h"
#include "tests/model/RecordingFixture.h"

namespace tr60 {
namespace {

using Strings = std::vector<std::string>;

class KeyRecorderTest : public ::testing::Test, protected test::RecordingFixture {
protected:
    ActionList macro{kMacroViewSize};
    ActionList combo{kComboViewSize};
    ActionList emu{kEmulationViewSize};
    int captured = -1;
};

TEST_F(KeyRecorderTest, MacroWithRecordedDelaysIgnoresKeyRepeat)
{
    recorder.startList(RecordingActivity::macro, macro);
    press(KEY_A);
    for (int i = 0; i < 5; ++i) {
        advance(100);
        key(KEY_A, 2); // the key repeats while held
    }
    advance(40);
    release(KEY_A);
    EXPECT_EQ(macro.items(), (Strings{"A Down", "<540 ms>", "A UP"}));
}

TEST_F(KeyRecorderTest, MacroDelaysAreTheTimeBetweenSteps)
{
    recorder.startList(RecordingActivity::macro, macro);
    press(KEY_LEFTSHIFT);
    advance(15);
    press(KEY_B);
    advance(70000);
    release(KEY_B);
    advance(3);
    release(KEY_LEFTSHIFT);
    EXPECT_EQ(macro.items(), (Strings{"Left SHIFT Down", "<15 ms>", "B Down", "<65535 ms>", "B UP", "<3 ms>",
                                      "Left SHIFT UP"}));
}

TEST_F(KeyRecorderTest, MacroWithAutomaticDelayRecordsStepsOnly)
{
    macro.IsAutoInterval = 1;
    recorder.startList(RecordingActivity::macro, macro);
    press(KEY_KPENTER);
    advance(20);
    release(KEY_KPENTER);
    EXPECT_EQ(macro.items(), (Strings{"(Enter) Down", "(Enter) UP"}));
}

TEST_F(KeyRecorderTest, MacroStopsGrowingAtItsLimits)
{
    struct Case {
        int isAutoInterval;
        std::size_t before;
        std::size_t afterOne; // after one more press
    };
    for (const Case c : {Case{0, 797, 799}, Case{0, 799, 799}, Case{1, 1599, 1600}, Case{1, 1600, 1600}}) {
        SCOPED_TRACE(c.before);
        ActionList list(kMacroViewSize);
        list.IsAutoInterval = c.isAutoInterval;
        recorder.startList(RecordingActivity::macro, list);
        press(KEY_Z); // gives the recording a previous event
        release(KEY_Z);
        list.resize(c.before);
        press(KEY_A);
        EXPECT_EQ(list.size(), c.afterOne);
        release(KEY_A);
        EXPECT_LE(list.size(), c.isAutoInterval ? 1600u : 799u);
        recorder.stop();
    }
}

TEST_F(KeyRecorderTest, MacroStartKeepsThePlaySettingsAndShowsTheFirstRow)
{
    macro.Cycles = 7;
    macro.IsAutoInterval = 1;
    macro.Delay = 90;
    macro.PlayMode = 2;
    for (int i = 0; i < 20; ++i)
        macro.appendItem("old");
    recorder.startList(RecordingActivity::macro, macro);
    EXPECT_TRUE(macro.empty());
    EXPECT_EQ(macro.ViewStartAt, 0);
    EXPECT_EQ(macro.Cycles, 7);
    EXPECT_EQ(macro.IsAutoInterval, 1);
    EXPECT_EQ(macro.Delay, 90);
    EXPECT_EQ(macro.PlayMode, 2);
}

TEST_F(KeyRecorderTest, TheRecordListFollowsTheNewItem)
{
    macro.IsAutoInterval = 1;
    recorder.startList(RecordingActivity::macro, macro);
    for (int code : {KEY_Q, KEY_W, KEY_E, KEY_R, KEY_T, KEY_Y})
        tap(code);
    ASSERT_EQ(macro.size(), 12u);
    EXPECT_EQ(macro.ViewStartAt, 3);
    EXPECT_EQ(macro.CursorPos, 8);
    EXPECT_EQ(macro.itemText(macro.CursorPos), "Y UP");
}

TEST_F(KeyRecorderTest, ASeventhCombinationKeyIsIgnored)
{
    combo.appendItem("old");
    recorder.startList(RecordingActivity::combination, combo);
    EXPECT_TRUE(combo.empty());
    press(KEY_LEFTCTRL);
    key(KEY_LEFTCTRL, 2); // repeat: the same value again
    for (int code : {KEY_LEFTALT, KEY_RIGHTSHIFT, KEY_A, KEY_B, KEY_C, KEY_D})
        press(code);
    EXPECT_EQ(combo.items(), (Strings{"Left CONTROL", "Left Alt", "Right SHIFT", "A", "B", "C"}));
}

TEST_F(KeyRecorderTest, CombinationTakesPressesThatDifferFromTheLastEvent)
{
    recorder.startList(RecordingActivity::combination, combo);
    tap(KEY_A);
    tap(KEY_A); // a release came between: taken again
    press(KEY_RIGHTCTRL);
    EXPECT_EQ(combo.items(), (Strings{"A", "A", "Right CONTROL"}));
}

TEST_F(KeyRecorderTest, EmulationMatchesPressesAndReleases)
{
    emu.Delay = 250;
    recorder.startList(RecordingActivity::emulation, emu);
    EXPECT_EQ(emu.Delay, 250);
    release(KEY_X); // held before the recording: not ours
    press(KEY_A);
    key(KEY_A, 2);
    release(KEY_A);
    press(KEY_A);
    for (int code : {KEY_B, KEY_C, KEY_D, KEY_E, KEY_F, KEY_G})
        press(code);
    EXPECT_EQ(emu.items(), (Strings{"A", "A", "B", "C", "D", "E"}));
}

TEST_F(KeyRecorderTest, ShiftIsResolvedToItsSideFromTheKeyStates)
{
    // The generic Shift (16), as a hook that does not know the side posts it.
    struct Step {
        int code, value, expected;
    };
    recorder.startList(RecordingActivity::macro, macro);
    for (const Step s : {Step{KEY_LEFTSHIFT, 1, 160}, Step{KEY_RIGHTSHIFT, 1, 161},
                         Step{KEY_LEFTSHIFT, 0, 160 + 512}, Step{KEY_RIGHTSHIFT, 0, 161 + 512},
                         Step{KEY_RIGHTSHIFT, 1, 161}, Step{KEY_RIGHTSHIFT, 0, 161 + 512}}) {
        SCOPED_TRACE(s.expected);
        sidedDown[sidedModifierOf(s.code)] = s.value != 0;
        const std::uintptr_t genericShift = s.value == 0 ? 0x80000010u : 0x10u;
        EXPECT_EQ(recorder.keyEventValue(genericShift, 0), s.expected);
    }
}

TEST_F(KeyRecorderTest, SingleKeyCaptureTakesPressesOnly)
{
    recorder.startSingleKey(captured);
    release(KEY_B);
    EXPECT_EQ(captured, -1);
    const KeyRecorder::Outcome outcome = key(KEY_RIGHTALT, 1);
    EXPECT_TRUE(outcome.changed);
    EXPECT_FALSE(outcome.message);
    EXPECT_EQ(captured, 165);
}

TEST_F(KeyRecorderTest, AKeyWithoutActionCodeShowsTheThreeNumbers)
{
    recorder.startSingleKey(captured);
    const KeyRecorder::Outcome outcome = key(KEY_PLAY, 1);
    ASSERT_TRUE(outcome.message);
    EXPECT_EQ(*outcome.message, "a=250, b=0, c=" + std::to_string(catalogues.vkOf(0)));
    EXPECT_EQ(catalogues.codeOf(captured & 0x1FF), 0) << "OK stores nothing for it";
}

TEST_F(KeyRecorderTest, NothingIsTakenWhileNothingRuns)
{
    recorder.startList(RecordingActivity::combination, combo);
    recorder.stop();
    EXPECT_FALSE(key(KEY_A, 1).changed);
    EXPECT_TRUE(combo.empty());
    EXPECT_FALSE(recorder.running());
}

// Every key a keyboard sends records as itself, and every key of the
// keyboard's layout as a key the keyboard has an action code for.
class EveryHostKey : public ::testing::TestWithParam<test::HostKey>, protected test::RecordingFixture {};

TEST_P(EveryHostKey, CapturesAsItsVirtualKey)
{
    const test::HostKey& hostKey = GetParam();
    int got = -1;
    recorder.startSingleKey(got);
    sidedDown[sidedModifierOf(hostKey.linuxCode)] = true;
    const std::optional<HookWord> word =
        translator.translate({static_cast<std::uint16_t>(hostKey.linuxCode), 1});
    ASSERT_TRUE(word);
    EXPECT_EQ(recorder.keyEventValue(word->wParam, word->lParam), hostKey.recordedVk);
    if (hostKey.layoutKey != 0) {
        recorder.startSingleKey(got);
        const KeyRecorder::Outcome outcome = recorder.handle(word->wParam, word->lParam);
        EXPECT_FALSE(outcome.message) << *outcome.message;
        EXPECT_EQ(got, hostKey.recordedVk);
        EXPECT_NE(catalogues.codeOf(got), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, EveryHostKey, ::testing::ValuesIn(test::kHostKeys),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
} // namespace tr60
