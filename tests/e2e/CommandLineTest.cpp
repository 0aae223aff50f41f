// The real TR60 where there is no display at all: help, the version and a
// wrong word are answered before Qt looks for one (Qt would abort), so the
// man page can be made and a script can ask for the version on a server.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/TempDir.h"
#include "tests/e2e/Processes.h"

namespace tr60 {
namespace {

using namespace std::chrono_literals;

struct Finished {
    int exitCode = -1;
    std::string out, err;
};

// TR60 with the words given, no X11 or Wayland display and the X11 platform
// asked for, so that reaching Qt's platform set-up would end it with an abort.
// Its output goes to `outTo` when one is given (and is then not read back),
// or to the descriptor `outFd`.
Finished runWithoutDisplay(const std::vector<std::string>& words, const char* outTo = nullptr, int outFd = -1)
{
    testing::TempDir folder;
    const std::string outPath = outTo != nullptr ? outTo : folder.file("out"), errPath = folder.file("err");
    const int out = outFd >= 0
                        ? ::dup(outFd)
                        : ::open(outPath.c_str(),
                                 O_WRONLY | O_CREAT | (outTo != nullptr ? 0 : O_TRUNC) | O_CLOEXEC, 0600);
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    std::vector<std::string> argv{TR60_PROGRAM};
    argv.insert(argv.end(), words.begin(), words.end());
    Finished run;
    {
        testing::Child child(argv, {"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM=xcb"}, out, err);
        run.exitCode = child.exitCode(20s);
    }
    ::close(out);
    ::close(err);
    if (outTo == nullptr && outFd < 0)
        run.out = testing::readText(outPath);
    run.err = testing::readText(errPath);
    return run;
}

TEST(CommandLineWithoutDisplay, VersionIsPrinted)
{
    const Finished run = runWithoutDisplay({"--version"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, std::string("TR60 ") + TR60_VERSION + "\n");
}

TEST(CommandLineWithoutDisplay, HelpIsPrinted)
{
    for (const char* word : {"--help", "-h"}) {
        SCOPED_TRACE(word);
        const Finished run = runWithoutDisplay({"--simulate", word});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out.rfind("Usage: TR60 ", 0), 0u) << run.out;
        EXPECT_NE(run.out.find("--version"), std::string::npos);
    }
}

// Output that never arrived is a failure, said on the error stream.
TEST(CommandLineWithoutDisplay, HelpOrVersionThatCannotBeWrittenFails)
{
    for (const char* word : {"--help", "--version"}) {
        SCOPED_TRACE(word);
        const Finished full = runWithoutDisplay({word}, "/dev/full");
        EXPECT_EQ(full.exitCode, 1);
        EXPECT_EQ(full.err, "TR60: writing the output failed; check where it goes\n");

        // A pipe whose reader went away (TR60 --help | head -c0): the same
        // line, not a death by SIGPIPE (exitCode -1).
        int ends[2];
        ASSERT_EQ(::pipe(ends), 0);
        ::close(ends[0]);
        const Finished unread = runWithoutDisplay({word}, nullptr, ends[1]);
        ::close(ends[1]);
        EXPECT_EQ(unread.exitCode, 1);
        EXPECT_EQ(unread.err, "TR60: writing the output failed; check where it goes\n");
    }
}

TEST(CommandLineWithoutDisplay, AWrongWordIsAUsageError)
{
    const Finished run = runWithoutDisplay({"--bogus"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err.rfind("TR60: unknown argument \"--bogus\"\nUsage: TR60 ", 0), 0u) << run.err;
    EXPECT_TRUE(run.out.empty());
}

} // namespace
} // namespace tr60
