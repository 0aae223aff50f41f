#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

#include "device/HidPort.h"
#include "device/PathMatch.h"
#include "device/ReportPort.h"
#include "device/TracePort.h"
#include "sim/SimulatedKeyboard.h"
#include "tests/ResultText.h"
#include "tests/TempDir.h"

namespace tr60 {
namespace {

using namespace std::chrono_literals;

TEST(PathMatch, WindowsDevicePathRule)
{
    struct Case {
        const char* path;
        bool matches;
    };
    const Case cases[] = {
        {R"(\\?\hid#vid_0483&pid_5025&mi_01#7&1a2b&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030})", true},
        {R"(\\?\hid#vid_0483&pid_5025&mi_00#7&1a2b&0&0000#{4d1e55b2})", false}, // typing interface
        {R"(\\?\hid#VID_0483&PID_5025&MI_01#7&1a2b&0&0000#{4d1e55b2})", false}, // upper-case tags
        {R"(\\?\hid#VID_0483&pid_5025&mi_01#7&1a2b&0&0000#{4d1e55b2})", false}, // upper-case vendor tag
        {R"(\\?\hid#vid_0484&pid_5025&mi_01#7)", false},
        {R"(\\?\hid#vid_0483&pid_5026&mi_01#7)", false},
        {"mi_01#vid_0483&pid_5025", false}, // mi_01 at position 0
        {"x#mi_01#vid_0483&pid_5025", true},
        {R"(\\?\hid#vid_048&pid_5025&mi_01)", false},
        {R"(\\?\hid#vid_0483&pid_5025)", false},
        {"", false},
        {"vid_0483&pid_502", false},
        {R"(x#vid_1111&vid_0483&pid_5025&mi_01)", false}, // first vid_ counts
        {"/dev/hidraw3", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(matchesKeyboardPath(c.path), c.matches);
    }
}

// Restores the environment after each test.
class PortsTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        ::unsetenv("TR60_SIMULATE");
        ::unsetenv("TR60_TRACE");
    }

    void simulate(const std::string& state, std::optional<std::string> trace = std::nullopt)
    {
        options_ = PortOptions{};
        options_.simulatedStatePath = state;
        options_.tracePath = std::move(trace);
    }

    testing::TempDir dir_;
    PortOptions options_;
};

std::array<std::uint8_t, kReportSize> versionRequest()
{
    std::array<std::uint8_t, kReportSize> report{};
    report[2] = 0xF9;
    return report;
}

TEST_F(PortsTest, TraceLogsBothDirectionsAsHexLines)
{
    const std::string trace = dir_.file("trace.txt");
    testing::writeText(trace, "earlier line\n");
    simulate(dir_.file("state.txt"), trace);
    OpenedPort opened = openKeyboardPort(options_);
    ASSERT_TRUE(opened.port) << opened.result;
    auto& port = opened.port;
    ASSERT_TRUE(port->writeReport(versionRequest()).ok());
    std::array<std::uint8_t, kPayloadSize> payload{};
    ASSERT_TRUE(port->readReport(payload, 0ms).ok());
    EXPECT_FALSE(port->readReport(payload, 0ms).ok()) << "nothing more to read, and no line for it";

    const std::string expected = "earlier line\n"
                                 "> 00f9" +
                                 std::string(124, '0') +
                                 "\n"
                                 "< 00f9" +
                                 toHex(std::span(payload).subspan(2)) + "\n";
    EXPECT_EQ(testing::readText(trace), expected);
}

TEST_F(PortsTest, FailedReportsLeaveNoTraceLine)
{
    const std::string state = dir_.file("state.txt");
    testing::writeText(state, "disconnect-after 1\n");
    const std::string trace = dir_.file("trace.txt");
    simulate(state, trace);
    OpenedPort opened = openKeyboardPort(options_);
    ASSERT_TRUE(opened.port) << opened.result;
    auto& port = opened.port;
    EXPECT_TRUE(port->writeReport(versionRequest()).ok());
    EXPECT_EQ(port->writeReport(versionRequest()).code(), DeviceCode::disconnected);
    std::array<std::uint8_t, kPayloadSize> payload{};
    EXPECT_FALSE(port->readReport(payload, 0ms).ok());
    EXPECT_EQ(testing::readText(trace), "> 00f9" + std::string(124, '0') + "\n");
}

TEST_F(PortsTest, UnwritableTraceFailsTheOpenWithAReason)
{
    simulate(dir_.file("state.txt"), dir_.file("no/such/folder/trace.txt"));
    const OpenedPort opened = openKeyboardPort(options_);
    EXPECT_FALSE(opened.port);
    EXPECT_EQ(opened.result.code(), DeviceCode::traceUnwritable) << opened.result;
}

// The trace appends to its file; on the simulated keyboard's state file it
// would break the keyboard's memory. Refused before anything is written,
// however the two paths are spelled.
TEST_F(PortsTest, TraceOnTheSimulatedKeyboardsStateFileIsRefused)
{
    const std::string state = dir_.file("state.txt");
    testing::writeText(state, "version V9\n");
    std::filesystem::create_directory(dir_.file("sub"));
    std::filesystem::create_symlink(state, dir_.file("link.txt"));
    for (const std::string& trace : {state, dir_.file("sub/../state.txt"), dir_.file("link.txt")}) {
        SCOPED_TRACE(trace);
        simulate(state, trace);
        const OpenedPort opened = openKeyboardPort(options_);
        EXPECT_FALSE(opened.port);
        EXPECT_EQ(opened.result.code(), DeviceCode::traceUnwritable) << opened.result;
        EXPECT_EQ(testing::readText(state), "version V9\n");
    }
    // A state file not made yet is the same file too.
    const std::string fresh = dir_.file("fresh.txt");
    simulate(fresh, fresh);
    EXPECT_EQ(openKeyboardPort(options_).result.code(), DeviceCode::traceUnwritable);
}

// A trace on a full device: the exchange goes on (the reports crossed the
// link), and the lost trace is said once on the warning stream.
TEST_F(PortsTest, TraceThatCannotBeWrittenIsSaidOnce)
{
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    std::FILE* warnings = std::tmpfile();
    ASSERT_NE(warnings, nullptr);
    OpenedPort opened = TracePort::wrap(std::make_unique<SimulatedKeyboard>(), "/dev/full", warnings);
    ASSERT_TRUE(opened.port) << opened.result;
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(opened.port->writeReport(versionRequest()).ok());
        std::array<std::uint8_t, kPayloadSize> payload{};
        EXPECT_TRUE(opened.port->readReport(payload, 0ms).ok());
    }
    opened.port.reset();
    std::rewind(warnings);
    std::string said;
    for (int c = std::fgetc(warnings); c != EOF; c = std::fgetc(warnings))
        said += static_cast<char>(c);
    std::fclose(warnings);
    EXPECT_EQ(said, "tr60: cannot write the trace file: /dev/full: No space left on device\n");
}

TEST_F(PortsTest, BrokenStateFileFailsTheOpenNamingTheLine)
{
    const std::string state = dir_.file("state.txt");
    testing::writeText(state, "version a\nlight 00\n");
    simulate(state);
    const OpenedPort opened = openKeyboardPort(options_);
    EXPECT_FALSE(opened.port);
    EXPECT_NE(english(opened.result).find("line 2"), std::string::npos) << opened.result;
    EXPECT_FALSE(keyboardPresent(options_));
    const DeviceResult found = findKeyboard(options_);
    EXPECT_NE(english(found).find("line 2"), std::string::npos) << found;
    EXPECT_EQ(testing::readText(state), "version a\nlight 00\n");
}

TEST_F(PortsTest, SimulatedKeyboardIsPresentBeforeItsFileExists)
{
    simulate(dir_.file("state.txt"));
    EXPECT_TRUE(keyboardPresent(options_));
    EXPECT_FALSE(std::filesystem::exists(dir_.file("state.txt"))) << "detection creates nothing";
    const OpenedPort opened = openKeyboardPort(options_);
    EXPECT_TRUE(opened.port) << opened.result;
    EXPECT_TRUE(std::filesystem::exists(dir_.file("state.txt")));
}

TEST_F(PortsTest, EnvironmentFillsOnlyUnsetOptions)
{
    ::setenv("TR60_SIMULATE", "/from/env", 1);
    ::setenv("TR60_TRACE", "/trace/env", 1);
    PortOptions options;
    applyEnvironment(options);
    EXPECT_EQ(options.simulatedStatePath, "/from/env");
    EXPECT_EQ(options.tracePath, "/trace/env");

    PortOptions given;
    given.simulatedStatePath = "/given";
    given.tracePath = "/given-trace";
    applyEnvironment(given);
    EXPECT_EQ(given.simulatedStatePath, "/given");
    EXPECT_EQ(given.tracePath, "/given-trace");
}

TEST_F(PortsTest, EmptySimulateVariableMeansTheDefaultStateFile)
{
    ::setenv("TR60_SIMULATE", "", 1);
    ::setenv("TR60_TRACE", "", 1);
    PortOptions options;
    applyEnvironment(options);
    EXPECT_EQ(options.simulatedStatePath, defaultSimulatedStatePath());
    EXPECT_FALSE(options.tracePath);

    ::unsetenv("TR60_SIMULATE");
    PortOptions none;
    applyEnvironment(none);
    EXPECT_FALSE(none.simulatedStatePath);
}

TEST_F(PortsTest, DefaultStateFileFollowsXdgStateHome)
{
    const char* xdg = std::getenv("XDG_STATE_HOME");
    const std::string savedXdg = xdg != nullptr ? xdg : "";
    const char* home = std::getenv("HOME");
    const std::string savedHome = home != nullptr ? home : "";

    ::setenv("XDG_STATE_HOME", "/x/state", 1);
    EXPECT_EQ(defaultSimulatedStatePath(), "/x/state/tr60/simulated-keyboard.txt");
    ::unsetenv("XDG_STATE_HOME");
    ::setenv("HOME", "/home/u", 1);
    EXPECT_EQ(defaultSimulatedStatePath(), "/home/u/.local/state/tr60/simulated-keyboard.txt");

    xdg != nullptr ? ::setenv("XDG_STATE_HOME", savedXdg.c_str(), 1) : ::unsetenv("XDG_STATE_HOME");
    home != nullptr ? ::setenv("HOME", savedHome.c_str(), 1) : ::unsetenv("HOME");
}

} // namespace
} // namespace tr60

namespace tr60 {
namespace {

TEST(HidPort, OpenFailureSaysWhatToDo)
{
    EXPECT_EQ(english(HidPort::openFailure("/dev/hidraw3", EACCES)),
              "permission denied on the keyboard's device (install packaging/60-tr60.rules): /dev/hidraw3");
    EXPECT_EQ(HidPort::openFailure("/dev/hidraw3", EPERM).code(), DeviceCode::permissionDenied);
    EXPECT_EQ(english(HidPort::openFailure("/dev/hidraw9", ENOENT)),
              "cannot open the keyboard: /dev/hidraw9: No such file or directory");
}

TEST(HidPort, NoKeyboardGivesAReasonAndNoPort)
{
    if (HidPort::present()) {
        GTEST_SKIP() << "a TR60 is plugged in";
    }
    const OpenedPort opened = HidPort::open();
    EXPECT_FALSE(opened.port);
    EXPECT_NE(english(opened.result).find("no TR60 keyboard found"), std::string::npos) << opened.result;
}

} // namespace
} // namespace tr60
