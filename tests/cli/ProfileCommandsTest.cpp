#include <gtest/gtest.h>

#include <sstream>

#include "cli/Cli.h"
#include "cli/ProfileCommands.h"
#include "profile/Profile.h"
#include "tests/TempDir.h"
#include "tests/cli/Tr60ctlFixture.h"

namespace tr60::cli {
namespace {

using namespace std::chrono_literals;

class ConfigCommandsTest : public Tr60ctlFixture {
protected:
    void SetUp() override
    {
        Tr60ctlFixture::SetUp();
        JobTiming timing;
        timing.sleep = [waits = waits_](std::chrono::milliseconds d) { waits->push_back(d); };
        transferTiming_ = timing;
    }

    // A profile with a few assignments and colours, saved through the library.
    std::string sampleProfile()
    {
        auto config = clearedConfiguration();
        config->modeAt(1, 0) = kModeSingle;
        config->codeAt(1, 0) = 43;
        config->modeAt(2, 1) = kModeCombo;
        config->listAt(2, 1).appendItem("Left CONTROL");
        config->listAt(2, 1).appendItem("V");
        config->modeAt(3, 0) = kModeMacro;
        for (const char* item : {"A Down", "<100 ms>", "A UP"})
            config->listAt(3, 0).appendItem(item);
        config->modeAt(4, 0) = kModeMouse;
        config->codeAt(4, 0) = 199;
        config->modeAt(5, 0) = kModeEmulation;
        config->listAt(5, 0).appendItem("say \"hi\"\\");
        config->listAt(5, 0).appendItem("tab\there");
        config->colours.setAll({10, 20, 30});
        config->colours.setKey(84, {1, 2, 300});
        const std::string path = file("sample.pro");
        const ProfileResult saved = saveProfile(*config, path);
        EXPECT_TRUE(saved) << renderResult(saved, kLanguageEnglishTag);
        return path;
    }

    std::unique_ptr<ConfigContext> loaded(const std::string& path)
    {
        auto config = clearedConfiguration();
        const ProfileResult result = loadProfile(*config, path);
        EXPECT_TRUE(result) << renderResult(result, kLanguageEnglishTag);
        return config;
    }

    std::shared_ptr<std::vector<std::chrono::milliseconds>> waits_ =
        std::make_shared<std::vector<std::chrono::milliseconds>>();
};

void expectFailureLine(const Outcome& outcome, int code, const std::string& mentions)
{
    EXPECT_EQ(outcome.code, code) << outcome.err;
    EXPECT_EQ(outcome.err.rfind("tr60ctl: ", 0), 0u) << outcome.err;
    EXPECT_NE(outcome.err.find(mentions), std::string::npos) << outcome.err;
}

TEST_F(ConfigCommandsTest, WrongUsage)
{
    struct Case {
        std::vector<std::string> args;
        const char* mentions;
    };
    const Case cases[] = {
        {{"profile"}, "usage: tr60ctl profile"},
        {{"profile", "frob"}, "unknown profile command"},
        {{"profile", "new"}, "usage: tr60ctl profile new OUT"},
        {{"profile", "show"}, "usage: tr60ctl profile show"},
        {{"profile", "show", "a.pro", "--lang=fr-FR"}, "unknown language"},
        {{"profile", "show", "a.pro", "b.pro"}, "usage: tr60ctl profile show"},
        {{"profile", "resave", "a.pro"}, "usage: tr60ctl profile resave IN OUT"},
        {{"read"}, "usage: tr60ctl read -o OUT"},
        {{"read", "-o"}, "usage: tr60ctl read -o OUT"},
        {{"write-keys"}, "usage: tr60ctl write-keys PROFILE"},
        {{"write-colours", "a", "b"}, "usage: tr60ctl write-colours PROFILE"},
        {{"write"}, "usage: tr60ctl write PROFILE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.empty() ? "" : c.args[0]);
        expectFailureLine(run(c.args), kExitUsage, c.mentions);
    }
}

TEST_F(ConfigCommandsTest, NewProfileIsTheClearedConfiguration)
{
    const std::string path = file("new.pro");
    const Outcome made = run({"profile", "new", path});
    ASSERT_EQ(made.code, kExitOk) << made.err;
    const auto config = loaded(path);
    const auto cleared = clearedConfiguration();
    EXPECT_EQ(config->mode, cleared->mode);
    EXPECT_EQ(config->code, cleared->code);
    EXPECT_EQ(config->colours, cleared->colours);

    const Outcome shown = run({"profile", "show", path});
    ASSERT_EQ(shown.code, kExitOk) << shown.err;
    EXPECT_EQ(shown.out.find("LevelUp"), std::string::npos); // no key lines
    EXPECT_NE(shown.out.find("84\tRight\t#000000\n"), std::string::npos) << shown.out;
}

TEST_F(ConfigCommandsTest, ShowListsAssignedKeysAndColours)
{
    const std::string path = sampleProfile();
    const Outcome english = run({"profile", "show", path, "--lang=en-US"});
    ASSERT_EQ(english.code, kExitOk) << english.err;
    for (const char* line : {"1\tEsc\tLevelUp\tSingle\tA\n", "2\tF1\tLevelDn\tCombo\tLeft CONTROL | V\n",
                             "3\tF2\tLevelUp\tMacro\tA,100,A\n", "4\tF3\tLevelUp\tMouse\tLeft Double Click\n",
                             "1\tEsc\t#0a141e\n", "84\tRight\t#01022c\n"}) {
        EXPECT_NE(english.out.find(line), std::string::npos) << line << "\nin\n" << english.out;
    }

    const Outcome chinese = run({"profile", "show", path, "--lang=zh-CN"});
    ASSERT_EQ(chinese.code, kExitOk) << chinese.err;
    EXPECT_NE(chinese.out.find("2\tF1\t下档键\t组合键\tLeft CONTROL | V\n"), std::string::npos)
        << chinese.out;

    const Outcome json = run({"profile", "show", path, "--json"});
    ASSERT_EQ(json.code, kExitOk) << json.err;
    EXPECT_NE(json.out.find("\"items\":[\"Left CONTROL\",\"V\"]"), std::string::npos) << json.out;
    EXPECT_NE(json.out.find(R"("items":["say \"hi\"\\","tab\u0009here"])"), std::string::npos) << json.out;
    EXPECT_NE(json.out.find(
                  "\"key\":84,\"label\":\"Right\",\"red\":1,\"green\":2,\"blue\":300,\"hex\":\"#01022c\""),
              std::string::npos)
        << json.out;
}

TEST_F(ConfigCommandsTest, ShowWritesTheProfilesControlCharactersEscaped)
{
    // A profile's texts must neither break the table's lines and columns
    // nor act on the terminal.
    auto config = clearedConfiguration();
    config->modeAt(5, 0) = kModeEmulation;
    for (const char* item : {"tab\there", "line\nbreak", "\x1b[2J"})
        config->listAt(5, 0).appendItem(item);
    config->modeAt(6, 0) = kModeMacro;
    config->listAt(6, 0).appendItem("\x1b[31m ms>");
    const std::string path = file("controls.pro");
    ASSERT_TRUE(saveProfile(*config, path));

    const Outcome shown = run({"profile", "show", path, "--lang=en-US"});
    ASSERT_EQ(shown.code, kExitOk) << shown.err;
    EXPECT_NE(shown.out.find("5\tF4\tLevelUp\tEmulation\ttab\\x09here | line\\x0abreak | \\x1b[2J\n"),
              std::string::npos)
        << shown.out;
    EXPECT_EQ(shown.out.find('\x1b'), std::string::npos) << shown.out;
}

TEST_F(ConfigCommandsTest, ResaveKeepsTheProfile)
{
    const std::string path = sampleProfile();
    const std::string again = file("again.pro");
    ASSERT_EQ(run({"profile", "resave", path, again}).code, kExitOk);
    EXPECT_EQ(tr60::testing::readText(again), tr60::testing::readText(path));
}

TEST_F(ConfigCommandsTest, AProfileThatCannotBeLoadedIsAFailure)
{
    tr60::testing::writeText(file("not-a-profile.pro"), "<?xml version=\"1.0\"?><Other/>");
    for (const std::string& name : {std::string("missing.pro"), std::string("not-a-profile.pro")}) {
        SCOPED_TRACE(name);
        expectFailureLine(run({"profile", "show", file(name)}), kExitFailure, "cannot load the profile");
        expectFailureLine(run({"profile", "resave", file(name), file("out.pro")}), kExitFailure,
                          "cannot load the profile");
        // The keyboard is never reached.
        expectFailureLine(run({simulate(), "write", file(name)}), kExitFailure, "cannot load the profile");
    }
    EXPECT_FALSE(std::filesystem::exists(file("keyboard.txt")));
    EXPECT_FALSE(std::filesystem::exists(file("out.pro")));
}

TEST_F(ConfigCommandsTest, WriteThenReadThroughTheKeyboard)
{
    const std::string path = sampleProfile();
    const Outcome written = run({simulate(), "write", path});
    ASSERT_EQ(written.code, kExitOk) << written.err;
    EXPECT_EQ(written.out, "OK!\n");
    EXPECT_EQ(*waits_, (std::vector<std::chrono::milliseconds>{2000ms, 1000ms}));

    waits_->clear();
    const std::string readBack = file("read.pro");
    const Outcome read = run({simulate(), "read", "-o", readBack});
    ASSERT_EQ(read.code, kExitOk) << read.err;
    EXPECT_EQ(*waits_, (std::vector<std::chrono::milliseconds>{2000ms}));

    const auto config = loaded(readBack);
    EXPECT_EQ(config->modeAt(1, 0), kModeSingle);
    EXPECT_EQ(config->codeAt(1, 0), 43);
    EXPECT_EQ(config->modeAt(2, 1), kModeCombo);
    EXPECT_EQ(config->listAt(2, 1).items(), (std::vector<std::string>{"Left CONTROL", "V"}));
    EXPECT_EQ(config->modeAt(3, 0), kModeMacro);
    EXPECT_EQ(config->listAt(3, 0).items(), (std::vector<std::string>{"A", "<100 ms>", "A"}));
    EXPECT_EQ(config->modeAt(4, 0), kModeMouse);
    EXPECT_EQ(config->codeAt(4, 0), 199);
    EXPECT_EQ(config->colours[1], (KeyColour{10, 20, 30}));
    EXPECT_EQ(config->colours[84], (KeyColour{1, 2, 44}));
}

TEST_F(ConfigCommandsTest, KeysAndColoursCanBeWrittenAlone)
{
    const std::string path = sampleProfile();
    ASSERT_EQ(run({simulate(), "write-colours", path}).code, kExitOk);
    EXPECT_EQ(*waits_, (std::vector<std::chrono::milliseconds>{1000ms}));
    ASSERT_EQ(run({simulate(), "read", "--output=" + file("colours.pro")}).code, kExitOk);
    const auto afterColours = loaded(file("colours.pro"));
    EXPECT_EQ(afterColours->colours[1], (KeyColour{10, 20, 30}));
    EXPECT_EQ(afterColours->modeAt(1, 0), kModeNone);

    waits_->clear();
    ASSERT_EQ(run({simulate(), "write-keys", path}).code, kExitOk);
    EXPECT_EQ(*waits_, (std::vector<std::chrono::milliseconds>{2000ms}));
    ASSERT_EQ(run({simulate(), "read", "-o", file("keys.pro")}).code, kExitOk);
    EXPECT_EQ(loaded(file("keys.pro"))->modeAt(1, 0), kModeSingle);
}

TEST_F(ConfigCommandsTest, AFailedTransferIsReportedAsAFailure)
{
    const std::string path = sampleProfile();
    // An empty profile's keys take 170 reports: the start, 168 records, the end.
    const std::string empty = file("empty.pro");
    ASSERT_EQ(run({"profile", "new", empty}).code, kExitOk);
    struct Case {
        const char* state;
        std::vector<std::string> command;
        const char* mentions;
    };
    const Case cases[] = {
        {"disconnect-after 1\n", {"write-keys", path}, "writing the keys failed"},
        {"disconnect-after 1\n", {"write-colours", path}, "writing the colours failed"},
        {"disconnect-after 1\n", {"write", path}, "writing the keys failed"},
        {"disconnect-after 170\n",
         {"write", empty},
         "writing the colours failed: keyboard disconnected: writing the light image; check the cable and "
         "try "
         "again (the keys were written)"},
        {"mute\n", {"read", "-o", file("never.pro")}, "reading keys and colours failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mentions);
        tr60::testing::writeText(file("keyboard.txt"), c.state);
        std::vector<std::string> args{simulate()};
        args.insert(args.end(), c.command.begin(), c.command.end());
        const Outcome outcome = run(args);
        expectFailureLine(outcome, kExitFailure, c.mentions);
        EXPECT_EQ(outcome.out.find("OK!"), std::string::npos);
    }
    EXPECT_FALSE(std::filesystem::exists(file("never.pro")));
}

// What the key image cannot carry is refused before anything is sent, named
// by key and layer, without sending the user to the cable; profile show says
// the same of those keys.
TEST_F(ConfigCommandsTest, AProfileTheKeyboardCannotCarryIsRefusedNamingTheKey)
{
    struct Case {
        const char* name;
        void (*edit)(ConfigContext&);
        const char* mentions;
    };
    const Case cases[] = {
        {"play mode 5",
         [](ConfigContext& c) {
             c.modeAt(3, 0) = kModeMacro;
             c.listAt(3, 0).appendItem("A Down");
             c.listAt(3, 0).PlayMode = 5;
         },
         "which the keyboard cannot store: key 3 F2 (LevelUp): play mode 5"},
        {"combination of 59 keys",
         [](ConfigContext& c) {
             c.modeAt(2, 1) = kModeCombo;
             for (int i = 0; i < 59; ++i)
                 c.listAt(2, 1).appendItem("A");
         },
         "more keys than the 58 the keyboard can store: key 2 F1 (LevelDn): 59 keys"},
        {"emulation of 57 keys",
         [](ConfigContext& c) {
             c.modeAt(84, 0) = kModeEmulation;
             for (int i = 0; i < 57; ++i)
                 c.listAt(84, 0).appendItem("B");
         },
         "more keys than the 56 the keyboard can store: key 84 Right (LevelUp): 57 keys"},
        {"cycles 300",
         [](ConfigContext& c) {
             c.modeAt(3, 0) = kModeMacro;
             c.listAt(3, 0).appendItem("A Down");
             c.listAt(3, 0).Cycles = 300;
         },
         "beyond what the keyboard can store: key 3 F2 (LevelUp): cycles 300 (0 to 255)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto config = clearedConfiguration();
        c.edit(*config);
        const std::string path = file(std::string(c.name) + ".pro");
        ASSERT_TRUE(saveProfile(*config, path));
        const std::string trace = file(std::string(c.name) + ".trace");
        tr60::testing::writeText(trace, "");

        const Outcome written = run({simulate(), "--trace=" + trace, "write-keys", path});
        expectFailureLine(written, kExitFailure, c.mentions);
        EXPECT_EQ(written.err.find("cable"), std::string::npos) << written.err;
        EXPECT_EQ(tr60::testing::readText(trace), "") << "nothing was sent";

        const Outcome shown = run({"profile", "show", path});
        EXPECT_EQ(shown.code, kExitOk) << shown.err;
        EXPECT_NE(shown.out.find(c.mentions), std::string::npos) << shown.out;
        const Outcome json = run({"profile", "show", path, "--json"});
        EXPECT_NE(json.out.find("\"notWritable\":"), std::string::npos) << json.out;
    }
}

// "check the cable" follows what the link to the keyboard did, and nothing else.
TEST_F(ConfigCommandsTest, OnlyFailuresOfTheLinkSendTheUserToTheCable)
{
    const std::string path = sampleProfile();
    tr60::testing::writeText(file("keyboard.txt"), "mute\n");
    const Outcome silent = run({simulate(), "read", "-o", file("never.pro")});
    expectFailureLine(silent, kExitFailure, "no answer from the keyboard");
    EXPECT_NE(silent.err.find("; check the cable and try again"), std::string::npos) << silent.err;

    // A keyboard that cannot keep what it got (its state file has no room
    // for a temporary beside it) is no matter of the cable.
    const std::string unkept = file(tr60::testing::nameWithoutRoomForATemporary());
    tr60::testing::writeText(unkept, "version V1\n");
    const Outcome notKept = run({"--simulate=" + unkept, "write-keys", path});
    expectFailureLine(notKept, kExitFailure, "could not keep what was written");
    EXPECT_EQ(notKept.err.find("cable"), std::string::npos) << notKept.err;
}

} // namespace
} // namespace tr60::cli
