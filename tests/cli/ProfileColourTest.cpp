// tr60ctl profile set-colour: the keys and colours it takes, and that a
// refusal leaves the file as it was.
#include <gtest/gtest.h>

#include "model/ConfigContext.h"
#include "profile/Profile.h"
#include "tests/cli/Tr60ctlFixture.h"

namespace tr60::cli {
namespace {

class ProfileColourTest : public Tr60ctlFixture {
protected:
    void SetUp() override
    {
        Tr60ctlFixture::SetUp();
        ASSERT_EQ(run({"profile", "new", profile()}).code, kExitOk);
    }
    std::string profile() const { return file("p.pro"); }
    BacklightColourTable colours() const
    {
        ConfigContext loaded;
        loaded.setUpCatalogues();
        EXPECT_TRUE(loadProfile(loaded, profile()));
        return loaded.colours;
    }
};

TEST_F(ProfileColourTest, KeysByLabelOrNumberTakeTheColour)
{
    const Outcome outcome = run({"profile", "set-colour", profile(), "Esc", "f1", "84", "#0A14ff"});
    EXPECT_EQ(outcome.code, kExitOk) << outcome.err;
    EXPECT_EQ(outcome.out, "3 keys set to #0a14ff\n");
    const BacklightColourTable table = colours();
    for (const int key : {1, 2, 84})
        EXPECT_EQ(table[key], (KeyColour{10, 20, 255})) << key;
    EXPECT_EQ(table[3], KeyColour{});

    ASSERT_EQ(run({"profile", "set-colour", profile(), "2", "1,2,3"}).code, kExitOk);
    EXPECT_EQ(colours()[2], (KeyColour{1, 2, 3}));
    EXPECT_EQ(colours()[1], (KeyColour{10, 20, 255}));
}

TEST_F(ProfileColourTest, AllSetsEveryKey)
{
    const Outcome outcome = run({"profile", "set-colour", profile(), "--all", "255,0,0"});
    EXPECT_EQ(outcome.code, kExitOk) << outcome.err;
    EXPECT_EQ(outcome.out, "84 keys set to #ff0000\n");
    const BacklightColourTable table = colours();
    for (int key = 1; key <= kKeyCount; ++key)
        EXPECT_EQ(table[key], (KeyColour{255, 0, 0})) << key;
}

TEST_F(ProfileColourTest, BadKeysAndColoursExit2AndLeaveTheFileUntouched)
{
    const std::string before = testing::readText(profile());
    const std::vector<std::vector<std::string>> refused{
        {"Esc", "#12345"},
        {"Esc", "#12345g"},
        {"Esc", "256,0,0"},
        {"Esc", "1,2"},
        {"Esc", "1,2,3,4"},
        {"Esc", "-1,0,0"},
        {"Esc", "red"},
        {"Nokey", "#000000"},
        {"85", "#000000"},
        {"0", "#000000"},
        {"Shift", "#000000"},
        {"#000000"},
        {"--all", "Esc", "#000000"},
        {"--bogus", "Esc", "#000000"},
    };
    for (const auto& words : refused) {
        SCOPED_TRACE(::testing::PrintToString(words));
        std::vector<std::string> args{"profile", "set-colour", profile()};
        args.insert(args.end(), words.begin(), words.end());
        const Outcome outcome = run(args);
        EXPECT_EQ(outcome.code, kExitUsage);
        EXPECT_FALSE(outcome.err.empty());
        EXPECT_TRUE(outcome.out.empty());
        EXPECT_EQ(testing::readText(profile()), before);
    }
    const Outcome missing = run({"profile", "set-colour", file("none.pro"), "Esc", "#000000"});
    EXPECT_EQ(missing.code, kExitFailure);
    EXPECT_FALSE(std::filesystem::exists(file("none.pro")));
}

} // namespace
} // namespace tr60::cli
