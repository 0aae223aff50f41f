#include <gtest/gtest.h>

#include "cli/ProfileCommands.h"
#include "model/KeyMapEdit.h"
#include "profile/Profile.h"
#include "tests/cli/Tr60ctlFixture.h"

namespace tr60::cli {
namespace {

class ProfileSetTest : public Tr60ctlFixture {
protected:
    void SetUp() override
    {
        Tr60ctlFixture::SetUp();
        path = file("p.pro");
        ASSERT_EQ(run({"profile", "new", path}).code, kExitOk);
    }
    Outcome set(std::vector<std::string> words)
    {
        words.insert(words.begin(), {"profile", "set", path});
        return run(words);
    }
    std::unique_ptr<ConfigContext> loaded()
    {
        auto config = clearedConfiguration();
        const ProfileResult result = loadProfile(*config, path);
        EXPECT_TRUE(result) << renderResult(result, kLanguageEnglishTag);
        return config;
    }
    std::vector<std::string> itemsOf(const ActionList& list) { return list.items(); }

    std::string path;
};

TEST_F(ProfileSetTest, EachFunctionAsTheDialogGivesIt)
{
    struct Case {
        std::vector<std::string> words;
        int key, level, mode, code;
        std::vector<std::string> items;
    };
    const Case cases[] = {
        {{"F1", "--single=A"}, 2, 0, kModeSingle, 0, {}},
        {{"f1", "--layer=lower", "--combo=Left CONTROL+C"}, 2, 1, kModeCombo, -1, {"Left CONTROL", "C"}},
        {{"Caps Lock", "--emulate=H,I"}, 47, 0, kModeEmulation, -1, {"H", "I"}},
        {{"3", "--combo=A+\\+"}, 3, 0, kModeCombo, -1, {"A", "+"}},
        {{"4", "--emulate=\\,,B"}, 4, 0, kModeEmulation, -1, {",", "B"}},
        {{"5", "--multimedia=Play/Pause"}, 5, 0, kModeMultimedia, 111, {}},
        {{"6", "--multimedia=计算器"}, 6, 0, kModeMultimedia, 117, {}},
        {{"7", "--mouse=Left Double Click"}, 7, 0, kModeMouse, kDoubleClickCode, {}},
        {{"8", "--mouse=Mouse Key Right"}, 8, 0, kModeMouse, 131, {}},
        {{"9", "--function=Keyboard Lock"}, 9, 0, kModeFunction, 150, {}},
        {{"10", "--power=Sleep"}, 10, 0, kModePower, 76, {}},
        {{"11", "--power=唤醒"}, 11, 0, kModePower, 75, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words.back());
        const Outcome outcome = set(c.words);
        ASSERT_EQ(outcome.code, kExitOk) << outcome.err;
        const auto config = loaded();
        EXPECT_EQ(config->modeAt(c.key, c.level), c.mode);
        if (c.code == 0) {
            EXPECT_EQ(config->codeAt(c.key, c.level), config->catalogues.codeOf('A'));
        }
        if (c.code > 0) {
            EXPECT_EQ(config->codeAt(c.key, c.level), c.code);
        }
        EXPECT_EQ(itemsOf(config->listAt(c.key, c.level)), c.items);
    }
}

TEST_F(ProfileSetTest, FnSetsBothLayersOfKey80)
{
    ASSERT_EQ(set({"80", "--function=FN"}).code, kExitOk);
    const auto config = loaded();
    for (int level : {0, 1}) {
        EXPECT_EQ(config->modeAt(80, level), kModeFunction);
        EXPECT_EQ(config->codeAt(80, level), kFnCode);
    }
}

TEST_F(ProfileSetTest, TheLibraryGetsTheEntryOnceAsOkWouldGiveIt)
{
    ASSERT_EQ(set({"F1", "--combo=A+B"}).code, kExitOk);
    ASSERT_EQ(set({"F2", "--combo=A+B"}).code, kExitOk);
    ASSERT_EQ(set({"F3", "--combo=C"}).code, kExitOk);
    const auto config = loaded();
    ASSERT_EQ(config->predefinedCombos.size(), 2u) << "an equal entry is found, not added again";
    EXPECT_EQ(config->predefinedCombos.itemAt(0), kDefaultEntryName);
    EXPECT_EQ(itemsOf(config->predefinedCombos.childAt(0)), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(itemsOf(config->predefinedCombos.childAt(1)), (std::vector<std::string>{"C"}));
    EXPECT_TRUE(config->predefinedMacros.empty());
}

TEST_F(ProfileSetTest, MacroFromAStepsFile)
{
    const std::string steps = file("steps.txt");
    testing::writeText(
        steps, "# typing A twice\ncycles=3\nplay-mode=2\nA Down\n<20 ms>\nA UP\n<0 ms>\n\nMouse Key Left\n");
    const Outcome outcome = set({"F5", "--macro=" + steps});
    ASSERT_EQ(outcome.code, kExitOk) << outcome.err;
    const auto config = loaded();
    const ActionList& macro = config->listAt(6, 0);
    EXPECT_EQ(config->modeAt(6, 0), kModeMacro);
    EXPECT_EQ(macro.items(),
              (std::vector<std::string>{"A Down", "<20 ms>", "A UP", "<0 ms>", "Mouse Key Left"}));
    EXPECT_EQ(macro.Cycles, 3);
    EXPECT_EQ(macro.PlayMode, 2);
    ASSERT_EQ(config->predefinedMacros.size(), 1u);
    EXPECT_EQ(config->predefinedMacros.childAt(0).items(), macro.items());
}

TEST_F(ProfileSetTest, ClearLeavesTheKeyNotSet)
{
    ASSERT_EQ(set({"F1", "--single=B"}).code, kExitOk);
    ASSERT_EQ(set({"F1", "--clear"}).code, kExitOk);
    EXPECT_EQ(loaded()->modeAt(2, 0), kModeNone);
}

TEST_F(ProfileSetTest, RefusalsNameTheBadWordAndLeaveTheFileUntouched)
{
    ASSERT_EQ(set({"F1", "--single=B"}).code, kExitOk);
    const std::string before = testing::readText(path);
    const std::string steps = file("steps.txt");
    std::string tooMany;
    for (int i = 0; i < 400; ++i)
        tooMany += "A Down\n<1 ms>\n";
    testing::writeText(file("long.txt"), tooMany);
    testing::writeText(file("bad.txt"), "A Down\nA Dwn\n");
    testing::writeText(file("empty.txt"), "# nothing\n");
    testing::writeText(file("step-after-step.txt"), "A Down\nA UP\n");
    testing::writeText(file("delay-first.txt"), "# a pause\n<5 ms>\nA Down\n");
    testing::writeText(file("two-delays.txt"), "A Down\n<5 ms>\n<6 ms>\nA UP\n");
    testing::writeText(file("delay-last.txt"), "A Down\n<5 ms>\n");
    testing::writeText(file("auto-delay-with-a-delay.txt"), "A Down\n<5 ms>\nA UP\nauto-delay\n");
    struct Case {
        std::vector<std::string> words;
        int code;
        const char* mentions;
    };
    const Case cases[] = {
        {{"F1"}, kExitUsage, "usage: tr60ctl profile set"},
        {{"F1", "--single=A", "--clear"}, kExitUsage, "one function at a time"},
        {{"F1", "--frob=1"}, kExitUsage, "--frob"},
        {{"F1", "--clear=1"}, kExitUsage, "usage"},
        {{"F1", "--frob"}, kExitUsage, "--frob"},
        {{"F1", "--single"}, kExitUsage, "--single=NAME"},
        {{"F1", "--clear=1"}, kExitUsage, "--clear takes no value"},
        {{"F1", "--layer=lower", "--layer=upper", "--clear"}, kExitUsage, "--layer twice"},
        {{"F1", "--single=A", "extra"}, kExitUsage, "\"extra\""},
        {{"F1", "--layer=middle", "--clear"}, kExitUsage, "middle"},
        {{"F99", "--clear"}, kExitUsage, "F99"},
        {{"85", "--clear"}, kExitUsage, "85"},
        {{"Shift", "--clear"}, kExitUsage, "give its number"},
        {{"F1", "--single=Nothing"}, kExitUsage, "Nothing"},
        {{"F1", "--single=Play/Pause"}, kExitUsage, "Play/Pause"},
        {{"F1", "--combo=A+Bee"}, kExitUsage, "Bee"},
        {{"F1", "--combo="}, kExitUsage, "empty key name"},
        {{"F1", "--combo=A+"}, kExitUsage, "empty key name"},
        {{"F1", "--combo=A\\"}, kExitUsage, "backslash"},
        {{"F1", "--combo=A+B+C+D+E+F+G"}, kExitUsage, "at most 6"},
        {{"F1", "--emulate=A,B,C,D,E,F,G"}, kExitUsage, "at most 6"},
        {{"F1", "--multimedia=Sleep"}, kExitUsage, "Sleep"},
        {{"F1", "--power=Play/Pause"}, kExitUsage, "Play/Pause"},
        {{"F1", "--macro=" + file("missing.txt")}, kExitFailure, "missing.txt"},
        {{"F1", "--macro="}, kExitUsage, "--macro= names no steps file"},
        {{"F1", "--macro=" + file("bad.txt")}, kExitFailure, "line 2: \"A Dwn\""},
        {{"F1", "--macro=" + file("empty.txt")}, kExitFailure, "no steps"},
        {{"F1", "--macro=" + file("long.txt")}, kExitFailure, "at most 798"},
        // The keyboard reads recorded delays at every second item and no
        // delays at all with auto-delay: another order plays another macro.
        {{"F1", "--macro=" + file("step-after-step.txt")},
         kExitFailure,
         "line 2: \"A UP\" stands where a delay belongs"},
        {{"F1", "--macro=" + file("delay-first.txt")},
         kExitFailure,
         "line 2: \"<5 ms>\" stands where a step belongs"},
        {{"F1", "--macro=" + file("two-delays.txt")},
         kExitFailure,
         "line 3: \"<6 ms>\" stands where a step belongs"},
        {{"F1", "--macro=" + file("delay-last.txt")},
         kExitFailure,
         "line 2: \"<5 ms>\" is a delay after the last step"},
        {{"F1", "--macro=" + file("auto-delay-with-a-delay.txt")},
         kExitFailure,
         "line 2: \"<5 ms>\" stands where a step belongs; with auto-delay"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words.back());
        const Outcome outcome = set(c.words);
        EXPECT_EQ(outcome.code, c.code) << outcome.err;
        EXPECT_EQ(outcome.err.rfind("tr60ctl: ", 0), 0u) << outcome.err;
        EXPECT_NE(outcome.err.find(c.mentions), std::string::npos) << outcome.err;
        EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << "one line";
        EXPECT_EQ(testing::readText(path), before);
    }
    const Outcome missingProfile = run({"profile", "set", file("none.pro"), "F1", "--clear"});
    EXPECT_EQ(missingProfile.code, kExitFailure);
    // Wrong words are wrong usage whatever the files are.
    EXPECT_EQ(run({"profile", "set", file("none.pro"), "F1", "--frob=1"}).code, kExitUsage);
}

TEST_F(ProfileSetTest, AutoDelayMacrosMayHoldUpTo1599Steps)
{
    std::string steps = "auto-delay\n";
    for (int i = 0; i < 1599; ++i)
        steps += i % 2 ? "A UP\n" : "A Down\n";
    testing::writeText(file("auto.txt"), steps);
    ASSERT_EQ(set({"F1", "--macro=" + file("auto.txt")}).code, kExitOk);
    EXPECT_EQ(loaded()->listAt(2, 0).size(), 1599u);
    testing::writeText(file("over.txt"), steps + "A UP\n");
    EXPECT_EQ(set({"F1", "--macro=" + file("over.txt")}).code, kExitFailure);
}

TEST_F(ProfileSetTest, NamesWithMarkupAndCjkSurviveTheSave)
{
    // A library entry's name the dialog gave, kept through a set on another key.
    auto config = loaded();
    ActionList entry(kComboViewSize);
    entry.pushItem("A");
    config->predefinedCombos.pushItem("a&b<c>\"d'e 组合", entry);
    ASSERT_TRUE(saveProfile(*config, path));
    ASSERT_EQ(set({"F1", "--combo=B"}).code, kExitOk);
    const auto after = loaded();
    ASSERT_EQ(after->predefinedCombos.size(), 2u);
    EXPECT_EQ(after->predefinedCombos.itemAt(0), "a&b<c>\"d'e 组合");
}

} // namespace
} // namespace tr60::cli
