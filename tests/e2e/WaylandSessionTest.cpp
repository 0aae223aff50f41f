// The real TR60 under Weston's headless backend with Qt's Wayland platform:
// its window appears (a toplevel with the desktop entry's app id, configured
// and given a buffer), its outline is cut by transparency (no colour-key
// pixel on the compositor's screen), and it ends cleanly when the session
// ends it (SIGTERM). Skipped where Weston or Qt's Wayland platform is missing.
#include <gtest/gtest.h>

#include <cstdio>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/TempDir.h"
#include "tests/e2e/Processes.h"

namespace tr60 {
namespace {

using namespace std::chrono_literals;

class WaylandSession : public ::testing::Test {
protected:
    void SetUp() override
    {
        weston = testing::findProgram("weston");
        if (!weston)
            GTEST_SKIP() << "weston is not installed (apt-get install weston qt6-wayland)";
        ASSERT_FALSE(folder.path().empty());
        runtime = folder.file("runtime");
        std::filesystem::create_directory(runtime);
        std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
        const std::string socket = "tr60-test";
        // The pixman renderer draws the screen, so a screenshot shows what a user would see.
        compositor = std::make_unique<testing::Child>(
            std::vector<std::string>{*weston, "--backend=headless-backend.so", "--use-pixman", "--debug",
                                     "--width=1280", "--height=800", "--idle-time=0", "--socket=" + socket},
            std::vector<std::string>{"XDG_RUNTIME_DIR=" + runtime});
        ASSERT_TRUE(testing::waitFor([&] { return std::filesystem::exists(runtime + "/" + socket); }, 10s))
            << "weston did not open its socket";
        environment = {"XDG_RUNTIME_DIR=" + runtime, "WAYLAND_DISPLAY=" + socket, "QT_QPA_PLATFORM=wayland",
                       "WAYLAND_DEBUG=client"};
        testing::writeText(folder.file("keyboard.txt"), "version TR60 WAYLAND\n");
    }

    void TearDown() override
    {
        program.reset();
        compositor.reset();
    }

    std::string log() const { return testing::readText(folder.file("TR60.log")); }

    // The protocol log shows a toplevel that was configured and then got a buffer.
    bool windowShown() const
    {
        static const std::regex shown(R"(ack_configure[\s\S]*wl_surface@\d+\.attach\(wl_buffer@)");
        return std::regex_search(log(), shown);
    }

    void start()
    {
        const int logFd = ::open(folder.file("TR60.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        program = std::make_unique<testing::Child>(
            std::vector<std::string>{TR60_PROGRAM, "--simulate=" + folder.file("keyboard.txt")}, environment,
            -1, logFd);
        ::close(logFd);
    }

    std::optional<std::string> weston;
    testing::TempDir folder;
    std::string runtime;
    std::vector<std::string> environment;
    std::unique_ptr<testing::Child> compositor, program;
};

TEST_F(WaylandSession, TheShapedWindowAppearsAndTheProgramEndsCleanlyWithTheSession)
{
    start();
    ASSERT_TRUE(testing::waitFor([&] { return windowShown() || !program->running(); }, 15s));
    if (log().find("Could not load the Qt platform plugin \"wayland\"") != std::string::npos)
        GTEST_SKIP() << "Qt's Wayland platform is not installed (apt-get install qt6-wayland)";
    ASSERT_TRUE(windowShown()) << log();
    EXPECT_NE(log().find("set_title(\"TR60\")"), std::string::npos);
    EXPECT_NE(log().find("set_app_id(\"org.tr60.TR60\")"), std::string::npos)
        << "the compositor finds the desktop entry and its icon through the app id";

    if (const auto screenshooter = testing::findProgram("weston-screenshooter"),
        convert = testing::findProgram("convert");
        screenshooter && convert) {
        // weston-screenshooter writes wayland-screenshot-<time>.png into its working directory.
        const std::string shots = folder.file("shots");
        std::filesystem::create_directory(shots);
        std::this_thread::sleep_for(500ms); // the compositor repaints after the buffer arrived
        (void)testing::output({"/bin/sh", "-c", "cd '" + shots + "' && exec '" + *screenshooter + "'"},
                              environment);
        std::string shot;
        for (const auto& entry : std::filesystem::directory_iterator(shots))
            shot = entry.path().string();
        ASSERT_FALSE(shot.empty()) << "weston-screenshooter wrote nothing";
        // One "x,y: (r,g,b)  #RRGGBB ..." line per pixel. The compositor's
        // colours may be a step off the picture's, so colours are ranges.
        std::size_t body = 0, key = 0;
        std::stringstream lines(testing::output({*convert, shot, "txt:-"}, {}));
        for (std::string line; std::getline(lines, line);) {
            int r = 0, g = 0, b = 0;
            const std::size_t open = line.find('(');
            if (open == std::string::npos || std::sscanf(line.c_str() + open, "(%d,%d,%d", &r, &g, &b) != 3)
                continue;
            body += r < 30 && g < 30 && b < 30; // the summary box, RGB(20, 20, 20)
            key += r < 16 && g < 16 && b > 230; // the main window's colour key, RGB(0, 0, 255)
        }
        EXPECT_GT(body, 50000u) << "the window is not on the screen";
        EXPECT_EQ(key, 0u) << "colour-key pixels show around the outline";
    }

    ::kill(program->pid(), SIGTERM);
    EXPECT_EQ(program->exitCode(10s), 0) << "the program ends through its event loop on SIGTERM";
    EXPECT_EQ(log().find("wl_display@1.error"), std::string::npos) << log();
}

} // namespace
} // namespace tr60
