#include "cli/Cli.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "cli/HeldSignals.h"
#include "cli/Progress.h"
#include "tests/NoRoomForThreads.h"
#include "tests/TempDir.h"
#include "tests/cli/Tr60ctlFixture.h"

namespace tr60::cli {
namespace {

using namespace std::chrono_literals;

using Tr60ctlTest = Tr60ctlFixture;

void expectOneErrorLine(const Outcome& outcome)
{
    EXPECT_FALSE(outcome.err.empty());
    EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
    EXPECT_EQ(outcome.err.rfind("tr60ctl: ", 0), 0u) << outcome.err;
    EXPECT_EQ(outcome.err.back(), '\n');
}

TEST_F(Tr60ctlTest, WrongUsageExitsWith2AndOneLine)
{
    struct Case {
        std::vector<std::string> args;
        const char* mentions;
    };
    const Case cases[] = {
        {{}, "no command given"},
        {{"frobnicate"}, "unknown command \"frobnicate\""},
        {{"--bogus", "version"}, "unknown option \"--bogus\""},
        {{"--trace"}, "--trace needs a file name"},
        {{"--trace=", "version"}, "--trace needs a file name"},
        // Not a trace file named "--simulate" and the real keyboard.
        {{"--trace", "--simulate", "version"}, "not the option \"--simulate\""},
        {{"--simulate", "version", "extra"}, "usage: tr60ctl version"},
        {{"--simulate", "detect", "extra"}, "usage: tr60ctl detect"},
        {{"--simulate", "firmware"}, "usage: tr60ctl firmware [--no-backup] FILE"},
        {{"--simulate", "firmware", "a.hex", "b.hex"}, "usage: tr60ctl firmware [--no-backup] FILE"},
        {{"--simulate", "firmware", "--no-backup"}, "usage: tr60ctl firmware [--no-backup] FILE"},
        {{"udev-rule", "now"}, "usage: tr60ctl udev-rule"},
        {{"version", "--simulate"}, "goes before the command"},
        // A file name or value left out, as by an unset shell variable.
        {{"profile", "new", ""}, "argument 2 of \"profile\" is empty"},
        {{"--simulate", "write-keys", ""}, "argument 1 of \"write-keys\" is empty"},
        {{"--simulate", "read", "-o", ""}, "argument 2 of \"read\" is empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const Outcome outcome = run(c.args);
        EXPECT_EQ(outcome.code, kExitUsage);
        expectOneErrorLine(outcome);
        EXPECT_NE(outcome.err.find(c.mentions), std::string::npos) << outcome.err;
        EXPECT_NE(outcome.err.find("tr60ctl --help"), std::string::npos) << outcome.err;
        EXPECT_TRUE(outcome.out.empty());
    }
}

TEST_F(Tr60ctlTest, HelpListsEveryCommandAndVersionNamesTheProgram)
{
    const Outcome help = run({"--help"});
    EXPECT_EQ(help.code, kExitOk);
    for (const char* usage : {"detect", "version", "firmware [--no-backup] FILE", "udev-rule",
                              "--simulate[=STATE]", "--trace=FILE"}) {
        EXPECT_NE(help.out.find(usage), std::string::npos) << usage;
    }
    EXPECT_EQ(run({"-h"}).out, help.out);

    const Outcome version = run({"--version"});
    EXPECT_EQ(version.code, kExitOk);
    EXPECT_EQ(version.out.rfind("tr60ctl ", 0), 0u) << version.out;
}

TEST_F(Tr60ctlTest, VersionPrintsTheSimulatedKeyboardsText)
{
    testing::writeText(state(), "# my keyboard\nversion TR60 V2.3 TEST\n");
    const Outcome outcome = run({simulate(), "version"});
    EXPECT_EQ(outcome.code, kExitOk) << outcome.err;
    EXPECT_EQ(outcome.out, "TR60 V2.3 TEST\n");
    EXPECT_TRUE(outcome.err.empty());
}

TEST_F(Tr60ctlTest, VersionBytesAboveAsciiPrintAsUtf8)
{
    testing::writeText(state(), "version TR60 \xe9\xff\n"); // bytes the keyboard sends, not UTF-8
    const Outcome outcome = run({simulate(), "version"});
    EXPECT_EQ(outcome.code, kExitOk) << outcome.err;
    EXPECT_EQ(outcome.out, "TR60 \u00e9\u00ff\n");
}

TEST_F(Tr60ctlTest, VersionControlBytesPrintEscaped)
{
    // The keyboard's bytes must not act on the terminal that shows them.
    // Their 8-bit controls (0x9B CSI, 0x9D OSC) as well as the 7-bit ones.
    testing::writeText(state(), "version TR60\x1b]0;owned\x07 V1\x9b"
                                "2J\x9d"
                                "0;x\x9c\n");
    const Outcome outcome = run({simulate(), "version"});
    EXPECT_EQ(outcome.code, kExitOk) << outcome.err;
    EXPECT_EQ(outcome.out, "TR60\\x1b]0;owned\\x07 V1\\u009b2J\\u009d0;x\\u009c\n");
}

TEST_F(Tr60ctlTest, VersionOnAFreshSimulatedKeyboardCreatesItsState)
{
    const Outcome outcome = run({simulate(), "version"});
    EXPECT_EQ(outcome.code, kExitOk) << outcome.err;
    EXPECT_EQ(outcome.out, "TR60 V1.0.5 SIM\n");
    EXPECT_TRUE(std::filesystem::exists(state()));
}

TEST_F(Tr60ctlTest, EnvironmentChoosesTheSimulatedKeyboard)
{
    testing::writeText(state(), "version FROM ENV\n");
    ::setenv("TR60_SIMULATE", state().c_str(), 1);
    const Outcome outcome = run({"version"});
    ::unsetenv("TR60_SIMULATE");
    EXPECT_EQ(outcome.code, kExitOk) << outcome.err;
    EXPECT_EQ(outcome.out, "FROM ENV\n");
}

TEST_F(Tr60ctlTest, KeyboardFailuresExitWith1AndSayWhatToDo)
{
    struct Case {
        const char* name;
        std::string stateText;
        std::vector<std::string> args;
        const char* mentions;
    };
    const Case cases[] = {
        {"broken state", "version a\nrecord 12\n", {"version"}, "line 2"},
        {"broken state detect", "nonsense\n", {"detect"}, "no TR60 keyboard found"},
        {"broken state detect names the line", "version a\nnonsense\n", {"detect"}, "line 2"},
        {"mute",
         "mute\n",
         {"version"},
         "no answer from the keyboard: reading the version, waited 50 ms; check the cable"},
        {"pulled cable", "disconnect-after 0\n", {"version"}, "keyboard disconnected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::writeText(state(), c.stateText);
        std::vector<std::string> args = {simulate()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Outcome outcome = run(args);
        EXPECT_EQ(outcome.code, kExitFailure);
        expectOneErrorLine(outcome);
        EXPECT_NE(outcome.err.find(c.mentions), std::string::npos) << outcome.err;
        EXPECT_EQ(testing::readText(state()), c.stateText) << "the state file is left as it was";
    }
}

TEST_F(Tr60ctlTest, DetectFindsTheSimulatedKeyboard)
{
    const Outcome outcome = run({simulate(), "detect"});
    EXPECT_EQ(outcome.code, kExitOk) << outcome.err;
    EXPECT_EQ(outcome.out, "TR60 keyboard found\n");
}

const char* const kFirmwareText = ":020000040800F2\r\n"
                                  ":10000000000102030405060708090A0B0C0D0E0F78\r\n"
                                  ":040010001122334442\r\n"
                                  ":00000001FF\r\n";
const char* const kFirmwareDone =
    "The Firmware is downloaded successfully.\n"
    "Please keep the USB plug in until three indicator lights flash simultaneously.\n"
    "Then firmware updated completely,pleased unplug the USB and plug in.\n";

// The backup's reads come first, then one report per record.
TEST_F(Tr60ctlTest, FirmwareTracesOneReportPerRecordAndEndsWithTheOutcome)
{
    testing::writeText(file("f.hex"), kFirmwareText);
    const Outcome outcome = run({simulate(), "--trace=" + file("t.txt"), "firmware", file("f.hex")});
    EXPECT_EQ(outcome.code, kExitOk) << outcome.err;
    const std::string done(kFirmwareDone);
    EXPECT_EQ(outcome.out.substr(0, done.size() - 1), done.substr(0, done.size() - 1))
        << "no progress bar when not on a terminal";
    EXPECT_NE(
        outcome.out.find("\nA backup of the keyboard's settings is in " + stateHome() + "/tr60/backups/"),
        std::string::npos)
        << outcome.out;
    EXPECT_TRUE(outcome.err.empty());

    const std::vector<std::string> trace = testing::linesOf(testing::readText(file("t.txt")));
    ASSERT_GT(trace.size(), 4u) << "the backup's reads";
    const std::vector<std::string> records(trace.end() - 4, trace.end());
    for (const std::string& line : records) {
        EXPECT_EQ(line.rfind("> 003a", 0), 0u) << line;
        EXPECT_EQ(line.size(), 2u + 128u) << line;
    }
    for (auto line = trace.begin(); line != trace.end() - 4; ++line)
        EXPECT_NE(line->rfind("> 003a", 0), 0u) << "no record before the backup is read";
    const auto padded = [](std::string start) { return start + std::string(2 + 128 - start.size(), '0'); };
    EXPECT_EQ(records[1], padded("> 003a10000000000102030405060708090a0b0c0d0e0f78"));
    EXPECT_EQ(records[3], padded("> 003a00000001ff"));
}

// Blank lines after the end record are no lines to send: the bar still
// ends full.
TEST_F(Tr60ctlTest, FirmwareDrawsAProgressBarOnATerminal)
{
    const std::string texts[] = {kFirmwareText, std::string(kFirmwareText) + "\r\n\r\n\r\n"};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.size());
        testing::writeText(file("f.hex"), text);
        const Outcome outcome = run({simulate(), "firmware", "--no-backup", file("f.hex")}, true);
        EXPECT_EQ(outcome.code, kExitOk) << outcome.err;
        EXPECT_NE(outcome.out.find('\r'), std::string::npos);
        EXPECT_NE(outcome.out.find(progressLine(150, 150) + "\n"), std::string::npos) << outcome.out;
        EXPECT_EQ(outcome.out.substr(outcome.out.size() - std::string(kFirmwareDone).size()), kFirmwareDone);
    }
}

TEST_F(Tr60ctlTest, FirmwareFailuresGiveTheOutcomeTextOnOneLine)
{
    struct Case {
        const char* name;
        std::string stateText;
        std::string
            hexText; // "" for no file at all, "folder" for a folder, "fifo" for a FIFO, "/..." that file
        const char* mentions;
        std::size_t reportsTraced;
    };
    const Case cases[] = {
        {"missing file", "", "", "Can't open firmware file", 0},
        {"folder", "", "folder", "Can't open firmware file", 0},
        {"fifo without writer", "", "fifo", "not a regular file", 0}, // and no wait for a writer
        {"endless device", "", "/dev/zero", "not a regular file", 0},
        {"not a firmware file", "", "hello\r\n", "Firmware download failed.", 0},
        {"empty file", "", "\n", "Firmware download failed.", 0},
        {"blank line in the middle", "", ":020000040800F2\r\n\r\n:00000001FF\r\n", "line 2: a blank line", 0},
        {"NUL in the middle", "", std::string(":020000040800F2\r\n\0:00000001FF\r\n", 31),
         "line 2: it contains a NUL", 0},
        {"bare LF after CR LF", "", ":020000040800F2\r\n\n:00000001FF\r\n", "line 2: a blank line", 0},
        {"bad checksum", "", ":0400100011223344E2\r\n:00000001FF\r\n",
         "line 1: the record's checksum is wrong", 0},
        {"no end record", "", ":020000040800F2\r\n", "line 1: the file ends without an end-of-file record",
         0},
        {"cable pulled after two lines", "disconnect-after 2\n", kFirmwareText, "Firmware download failed.",
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::writeText(state(), c.stateText);
        const bool elsewhere = c.hexText.starts_with('/');
        const std::string hex = elsewhere ? c.hexText : file(std::string(c.name) + ".hex");
        if (c.hexText == "folder") {
            std::filesystem::create_directory(hex);
        } else if (c.hexText == "fifo") {
            ASSERT_EQ(::mkfifo(hex.c_str(), 0600), 0);
        } else if (!elsewhere && !c.hexText.empty()) {
            testing::writeText(hex, c.hexText);
        }
        const std::string trace = file(std::string(c.name) + ".trace");
        const Outcome outcome = run({simulate(), "--trace=" + trace, "firmware", "--no-backup", hex});
        EXPECT_EQ(outcome.code, kExitFailure);
        expectOneErrorLine(outcome);
        EXPECT_NE(outcome.err.find(c.mentions), std::string::npos) << outcome.err;
        EXPECT_TRUE(outcome.out.empty()) << outcome.out;
        EXPECT_EQ(testing::linesOf(testing::readText(trace)).size(), c.reportsTraced);
    }
}

// With no room for a thread's stack every transfer fails with that reason
// (nothing sent, no backup taken for granted) instead of ending the program.
TEST_F(Tr60ctlTest, TransfersTheSystemHasNoThreadForFailWithTheReason)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string profile = file("p.pro");
    ASSERT_EQ(run({"profile", "new", profile}).code, kExitOk);
    testing::writeText(file("f.hex"), kFirmwareText);
    const struct {
        std::vector<std::string> command;
        const char* says;
    } cases[] = {
        {{simulate(), "read", "-o", file("read.pro")}, "reading keys and colours failed"},
        {{simulate(), "write", profile}, "writing the keys failed"},
        {{simulate(), "firmware", file("f.hex")}, "no backup of the keyboard's settings, nothing was sent"},
        {{simulate(), "firmware", "--no-backup", file("f.hex")}, "Firmware download failed."},
    };
    // In a process of its own (it limits its address space); exits 0 when
    // every command failed so, otherwise says which did not.
    auto allSayWhy = [&] {
        bool allSaidWhy = true;
        for (const auto& c : cases) {
            const Outcome outcome = run(c.command, true);
            if (outcome.code != kExitFailure || outcome.err.find(c.says) == std::string::npos ||
                outcome.err.find("the system could not start a thread for the job") == std::string::npos) {
                std::fprintf(stderr, "%s: exit %d, %s", c.command[1].c_str(), outcome.code,
                             outcome.err.c_str());
                allSaidWhy = false;
            }
        }
        return allSaidWhy;
    };
    EXPECT_EXIT(testing::exitWithoutRoomForThreads(allSayWhy, 4 << 20), ::testing::ExitedWithCode(0), "");
}

TEST_F(Tr60ctlTest, FifosWithoutTheOtherEndAreRefusedAtOnce)
{
    const std::string fifo = file("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        const char* name;
        std::vector<std::string> args;
        const char* mentions;
    } cases[] = {
        {"profile show", {"profile", "show", fifo}, "not a regular file"},
        {"simulated state", {"--simulate=" + fifo, "version"}, "not a regular file"},
        {"trace", {simulate(), "--trace=" + fifo, "version"}, "trace file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = run(c.args);
        EXPECT_EQ(outcome.code, kExitFailure);
        EXPECT_NE(outcome.err.find(c.mentions), std::string::npos) << outcome.err;
    }
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

TEST_F(Tr60ctlTest, UdevRulePrintsThePackagedRule)
{
    const Outcome outcome = run({"udev-rule"});
    EXPECT_EQ(outcome.code, kExitOk);
    EXPECT_EQ(outcome.out, testing::readText(TR60_SOURCE_DIR "/packaging/60-tr60.rules"));
}

TEST(UdevRule, GrantsOnlyTheConfigurationInterfaceToTheSeatUser)
{
    const std::string rule = testing::readText(TR60_SOURCE_DIR "/packaging/60-tr60.rules");
    for (const char* needed :
         {"SUBSYSTEM!=\"hidraw\"", "ATTRS{idVendor}==\"0483\"", "ATTRS{idProduct}==\"5025\"",
          "IMPORT{builtin}=\"usb_id\"", "ENV{ID_USB_INTERFACE_NUM}==\"01\"", "TAG+=\"uaccess\""}) {
        EXPECT_NE(rule.find(needed), std::string::npos) << needed;
    }
    EXPECT_EQ(rule.find("MODE="), std::string::npos) << "access comes from uaccess, never a file mode";
    EXPECT_EQ(rule.find("MODE:="), std::string::npos);
    EXPECT_EQ(rule.find("ID_USB_INTERFACE_NUM}==\"00\""), std::string::npos);
    EXPECT_LT(std::string("60-tr60.rules"), std::string("73-seat-late.rules"));
}

TEST(ProgressLine, ClampsAndNeverDividesByZero)
{
    EXPECT_EQ(progressLine(0, 150), "[" + std::string(40, ' ') + "]   0%");
    EXPECT_EQ(progressLine(75, 150), "[" + std::string(20, '#') + std::string(20, ' ') + "]  50%");
    EXPECT_EQ(progressLine(150, 150), "[" + std::string(40, '#') + "] 100%");
    EXPECT_EQ(progressLine(900, 150), progressLine(150, 150));
    EXPECT_EQ(progressLine(-3, 150), progressLine(0, 150));
    EXPECT_EQ(progressLine(1, 0), progressLine(1, 1));
}

// The real program, to see main's wiring: exit codes through the process.
TEST(Tr60ctlProgram, RunsVersionAndFirmwareOnTheSimulatedKeyboard)
{
    testing::TempDir dir;
    testing::writeText(dir.file("f.hex"), kFirmwareText);
    const std::string program = TR60CTL_PATH;
    const std::string prefix = "cd '" + dir.path().string() +
                               "' && env -u TR60_SIMULATE -u TR60_TRACE XDG_STATE_HOME='" +
                               dir.path().string() + "/xdg' '" + program + "' ";
    auto capture = [](const std::string& command, int& code) {
        std::string output;
        FILE* pipe = ::popen(command.c_str(), "r");
        if (pipe == nullptr) {
            code = -1;
            return output;
        }
        std::array<char, 256> buffer{};
        while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) {
            output += buffer.data();
        }
        const int status = ::pclose(pipe);
        code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return output;
    };
    int code = -1;
    EXPECT_EQ(capture(prefix + "--simulate version", code), "TR60 V1.0.5 SIM\n");
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(std::filesystem::exists(dir.file("xdg/tr60/simulated-keyboard.txt")));

    EXPECT_EQ(capture(prefix + "--simulate --trace=t.txt firmware --no-backup f.hex", code), kFirmwareDone);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(testing::linesOf(testing::readText(dir.file("t.txt"))).size(), 4u);

    capture(prefix + "no-such-command 2>/dev/null", code);
    EXPECT_EQ(code, 2);
    EXPECT_EQ(capture(prefix + "udev-rule 2>&1 >/dev/full", code),
              "tr60ctl: writing the output failed; check where it goes\n");
    EXPECT_EQ(code, 1);
    capture(prefix + "--simulate firmware missing.hex 2>/dev/null", code);
    EXPECT_EQ(code, 1);
}

// Starts the program in `folder` with `words`, its output to `out` and its
// errors to `err` (-1: closed), as a shell starts it (SIGPIPE as the system
// leaves it). Returns its process id, -1 when it could not be started.
pid_t startProgram(const std::string& folder, std::vector<std::string> words, int out, int err)
{
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        std::signal(SIGPIPE, SIG_DFL);
        for (auto [from, to] : {std::pair{out, STDOUT_FILENO}, std::pair{err, STDERR_FILENO}}) {
            if (from < 0)
                ::close(to);
            else if (::dup2(from, to) < 0)
                ::_exit(100);
        }
        if (::chdir(folder.c_str()) != 0)
            ::_exit(100);
        words.insert(words.begin(), TR60CTL_PATH);
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        ::execv(TR60CTL_PATH, argv.data());
        ::_exit(101);
    }
    return child;
}

// The wait status of a started program once it has ended.
int waitForProgram(pid_t child)
{
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child ? status : -1;
}

int runProgram(const std::string& folder, std::vector<std::string> words, int out, int err)
{
    return waitForProgram(startProgram(folder, std::move(words), out, err));
}

// A reader that went away before tr60ctl wrote (tr60ctl ... | head -c1 on a
// longer output) is a failure said on one line, not a death by SIGPIPE.
TEST(Tr60ctlProgram, OutputToAPipeWithoutAReaderFailsWithTheReason)
{
    testing::TempDir dir;
    const int err = ::open(dir.file("errors.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(err, 0);
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ::close(ends[0]);
    const int status = runProgram(dir.path().string(), {"udev-rule"}, ends[1], err);
    ::close(ends[1]);
    ::close(err);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(testing::readText(dir.file("errors.txt")),
              "tr60ctl: writing the output failed; check where it goes\n");
}

// Started with its error stream closed, tr60ctl's failure line goes nowhere,
// not into the first file it opened (here the trace).
TEST(Tr60ctlProgram, AClosedErrorStreamLeavesTheFilesItOpensAlone)
{
    testing::TempDir dir;
    testing::writeText(dir.file("keyboard.txt"), "version V1\ndisconnect-after 1\n");
    const int out = ::open("/dev/null", O_WRONLY);
    ASSERT_GE(out, 0);
    const int status =
        runProgram(dir.path().string(), {"--simulate=keyboard.txt", "--trace=trace.txt", "version"}, out, -1);
    ::close(out);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::vector<std::string> lines = testing::linesOf(testing::readText(dir.file("trace.txt")));
    EXPECT_FALSE(lines.empty()) << "the report that went out";
    for (const std::string& line : lines)
        EXPECT_TRUE(line.rfind("> ", 0) == 0 || line.rfind("< ", 0) == 0) << line;
}

// Ctrl+C while the firmware goes out does not stop it halfway: tr60ctl says
// so, sends every record, and ends as a held signal has it (128 + SIGINT).
// The trace is a FIFO the test stops reading, so the signal surely comes
// while records are still to go.
TEST(Tr60ctlProgram, CtrlCWhileTheFirmwareIsSentEndsOnlyAfterTheLastRecord)
{
    testing::TempDir dir;
    std::string firmware;
    constexpr int kRecords = 3000;
    for (int record = 0; record < kRecords; ++record) {
        const unsigned address = static_cast<unsigned>(record) * 16;
        unsigned sum = 0x10 + (address >> 8) + (address & 0xFF);
        char line[64];
        int at = std::snprintf(line, sizeof line, ":10%04X00", address);
        for (unsigned byte = 0; byte < 16; ++byte) {
            at += std::snprintf(line + at, sizeof line - static_cast<std::size_t>(at), "%02X", byte);
            sum += byte;
        }
        std::snprintf(line + at, sizeof line - static_cast<std::size_t>(at), "%02X\r\n",
                      (0x100 - sum % 0x100) % 0x100);
        firmware += line;
    }
    firmware += ":00000001FF\r\n";
    testing::writeText(dir.file("f.hex"), firmware);
    const std::string trace = dir.file("trace");
    ASSERT_EQ(::mkfifo(trace.c_str(), 0600), 0);
    // Open before tr60ctl does, so that its opening finds a reader.
    const int traceReader = ::open(trace.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(traceReader, 0);
    const int out = ::open(dir.file("out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = ::open(dir.file("errors.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(out, 0);
    ASSERT_GE(err, 0);
    const pid_t child = startProgram(
        dir.path().string(), {"--simulate=keyboard.txt", "--trace=trace", "firmware", "--no-backup", "f.hex"},
        out, err);
    ::close(out);
    ::close(err);
    ASSERT_GT(child, 0);

    // readSome: what the trace holds now, waiting for it up to `patience`.
    std::string traced;
    auto readSome = [&](std::chrono::milliseconds patience) {
        const auto until = std::chrono::steady_clock::now() + patience;
        char buffer[4096];
        while (std::chrono::steady_clock::now() < until) {
            const ssize_t got = ::read(traceReader, buffer, sizeof buffer);
            if (got > 0) {
                traced.append(buffer, static_cast<std::size_t>(got));
                return true;
            }
            if (got == 0 && !traced.empty())
                return false; // the writer has closed it
            std::this_thread::sleep_for(1ms);
        }
        return false;
    };
    while (traced.find("> 003a10") == std::string::npos && readSome(20s)) {
    }
    ASSERT_NE(traced.find("> 003a10"), std::string::npos) << "no record went out";
    // The records go on until the FIFO is full; then tr60ctl waits on it.
    std::this_thread::sleep_for(200ms);
    ASSERT_EQ(::kill(child, SIGINT), 0);
    while (readSome(20s)) {
    }
    ::close(traceReader);
    const int status = waitForProgram(child);

    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGINT);
    std::size_t records = 0;
    for (const std::string& line : testing::linesOf(traced))
        records += line.rfind("> 003a", 0) == 0 ? 1 : 0;
    EXPECT_EQ(records, static_cast<std::size_t>(kRecords) + 1) << "every record, the end record too";
    EXPECT_EQ(testing::readText(dir.file("out.txt")), kFirmwareDone);
    EXPECT_NE(testing::readText(dir.file("errors.txt")).find("stopping halfway would leave the keyboard"),
              std::string::npos)
        << testing::readText(dir.file("errors.txt"));
}

// The holder itself: the signal is noted and said once, and the handlers
// that were there before come back.
TEST(HeldTerminationSignals, NotesTheFirstSignalSaysItOnceAndPutsThePreviousHandlersBack)
{
    static volatile std::sig_atomic_t before = 0;
    struct sigaction mine {};
    mine.sa_handler = [](int number) { before = number; };
    ::sigemptyset(&mine.sa_mask);
    struct sigaction saved {};
    ASSERT_EQ(::sigaction(SIGHUP, &mine, &saved), 0);
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    {
        const HeldTerminationSignals held("held\n", ends[1]);
        ASSERT_TRUE(held.holding());
        EXPECT_EQ(held.caught(), 0);
        ::raise(SIGHUP);
        ::raise(SIGHUP);
        EXPECT_EQ(held.caught(), SIGHUP);
        EXPECT_FALSE(HeldTerminationSignals("second\n", ends[1]).holding()) << "one holder at a time";
        EXPECT_EQ(before, 0);
    }
    ::close(ends[1]);
    char said[32] = {};
    EXPECT_EQ(::read(ends[0], said, sizeof said), 5);
    EXPECT_STREQ(said, "held\n");
    ::close(ends[0]);
    ::raise(SIGHUP);
    EXPECT_EQ(before, SIGHUP);
    ::sigaction(SIGHUP, &saved, nullptr);

    EXPECT_EQ(exitCodeAfterHeld(kExitOk, 0), kExitOk);
    EXPECT_EQ(exitCodeAfterHeld(kExitFailure, 0), kExitFailure);
    EXPECT_EQ(exitCodeAfterHeld(kExitOk, SIGINT), 130);
    EXPECT_EQ(exitCodeAfterHeld(kExitFailure, SIGTERM), 143);
}

} // namespace
} // namespace tr60::cli
