#include <gtest/gtest.h>

#include <QString>

#include <cstdlib>
#include <string_view>

#include "app/ProgramOptions.h"
#include "app/Prompts.h"

namespace tr60 {
namespace {

TEST(ProgramOptions, SimulateAndTrace)
{
    ::unsetenv("TR60_SIMULATE");
    ::unsetenv("TR60_TRACE");
    struct Case {
        std::vector<std::string> args;
        std::optional<std::string> state;
        std::optional<std::string> trace;
    };
    const std::vector<Case> cases{
        {{}, std::nullopt, std::nullopt},
        {{"--simulate"}, defaultSimulatedStatePath(), std::nullopt},
        {{"--simulate="}, defaultSimulatedStatePath(), std::nullopt},
        {{"--simulate=/tmp/kb.txt", "--trace=/tmp/t.log"}, "/tmp/kb.txt", "/tmp/t.log"},
        {{"--trace", "/tmp/t.log"}, std::nullopt, "/tmp/t.log"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.empty() ? "(none)" : c.args.front());
        ProgramOptions options;
        std::string reason;
        ASSERT_TRUE(parseProgramOptions(c.args, options, reason)) << reason;
        EXPECT_EQ(options.ports.simulatedStatePath, c.state);
        EXPECT_EQ(options.ports.tracePath, c.trace);
    }
}

TEST(ProgramOptions, EnvironmentFillsWhatTheOptionsLeaveUnset)
{
    ::setenv("TR60_SIMULATE", "/tmp/env-kb.txt", 1);
    ::setenv("TR60_TRACE", "/tmp/env-trace.log", 1);
    ProgramOptions options;
    std::string reason;
    ASSERT_TRUE(parseProgramOptions({"--trace=/tmp/own.log"}, options, reason));
    EXPECT_EQ(options.ports.simulatedStatePath, "/tmp/env-kb.txt");
    EXPECT_EQ(options.ports.tracePath, "/tmp/own.log");
    ::unsetenv("TR60_SIMULATE");
    ::unsetenv("TR60_TRACE");
}

TEST(ProgramOptions, HelpAndVersion)
{
    for (const char* word : {"--help", "-h", "--version"}) {
        SCOPED_TRACE(word);
        ProgramOptions options;
        std::string reason;
        ASSERT_TRUE(parseProgramOptions({word, "--simulate"}, options, reason)) << reason;
        EXPECT_EQ(options.help, std::string_view(word) != "--version");
        EXPECT_EQ(options.version, std::string_view(word) == "--version");
    }
    EXPECT_EQ(programVersion().rfind("TR60 ", 0), 0u);
    EXPECT_NE(programUsage().find("--version"), std::string::npos);
}

// QApplication takes its own options out of the command line; the program
// reads the words before it, so it leaves Qt's (with their values) alone.
TEST(ProgramOptions, QtsOwnOptionsPassThrough)
{
    ::unsetenv("TR60_SIMULATE");
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"-platform", "offscreen", "--simulate=/tmp/kb.txt"},
             {"--platform", "offscreen", "--simulate=/tmp/kb.txt"},
             {"-style=fusion", "-reverse", "--simulate=/tmp/kb.txt"},
             {"-qwindowgeometry", "800x600+0+0", "--simulate=/tmp/kb.txt", "-style"}}) {
        SCOPED_TRACE(args.front());
        ProgramOptions options;
        std::string reason;
        ASSERT_TRUE(parseProgramOptions(args, options, reason)) << reason;
        EXPECT_EQ(options.ports.simulatedStatePath, "/tmp/kb.txt");
    }
}

TEST(ProgramOptions, WrongWordsAreRefusedWithAReason)
{
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--bogus"}, {"--trace"}, {"--trace="}, {"profile.pro"}, {"-platform=offscreen"}, {"-v"}}) {
        SCOPED_TRACE(args.front());
        ProgramOptions options;
        std::string reason;
        EXPECT_FALSE(parseProgramOptions(args, options, reason));
        EXPECT_FALSE(reason.empty());
    }
}

TEST(FileFilter, PipeFormBecomesQtForm)
{
    EXPECT_EQ(qtFileFilter(QStringLiteral("pro(*.pro)|*.pro|All Files(*.*)|*.*||")),
              QStringLiteral("pro (*.pro);;All Files (*)"));
    EXPECT_EQ(qtFileFilter(QStringLiteral("Firmware|*.hex;*.bin||")),
              QStringLiteral("Firmware (*.hex *.bin)"));
    EXPECT_EQ(qtFileFilter(QString()), QString());
}

} // namespace
} // namespace tr60
