// The real TR60 under Weston's headless backend with Qt's Wayland platform:
// its window appears (a toplevel with the desktop entry's app id, configured
// and given a buffer), its outline is cut by transparency (no colour-key
// pixel on the compositor's screen), and it ends cleanly when the session
// ends it (SIGTERM). Under Weston's X11 backend in a private Xvfb, whose
// pointer xdotool moves, the window drags as the compositor's move and its
// hide element minimises it where there is no notification area. Skipped
// where Weston, Qt's Wayland platform or the X tools are missing.
#include <gtest/gtest.h>

#include <cstdio>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/TempDir.h"
#include "tests/e2e/Processes.h"

namespace tr60 {
namespace {

using namespace std::chrono_literals;

constexpr const char* kNoWaylandPlatform =
    "Qt's Wayland platform is not installed (apt-get install qt6-wayland)";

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
        testing::writeText(folder.file("keyboard.txt"), "version TR60 WAYLAND\n");
    }

    // Starts Weston with `backend` (its options) and points the program at it.
    void startCompositor(std::vector<std::string> backend,
                         const std::vector<std::string>& backendEnvironment = {})
    {
        const std::string socket = "tr60-test";
        // The pixman renderer draws the screen, so a screenshot shows what a user would see.
        std::vector<std::string> command{*weston, "--use-pixman", "--debug", "--idle-time=0",
                                         "--socket=" + socket};
        command.insert(command.end(), backend.begin(), backend.end());
        std::vector<std::string> compositorEnvironment{"XDG_RUNTIME_DIR=" + runtime};
        compositorEnvironment.insert(compositorEnvironment.end(), backendEnvironment.begin(),
                                     backendEnvironment.end());
        compositor = std::make_unique<testing::Child>(command, compositorEnvironment);
        ASSERT_TRUE(testing::waitFor([&] { return std::filesystem::exists(runtime + "/" + socket); }, 10s))
            << "weston did not open its socket";
        environment = {"XDG_RUNTIME_DIR=" + runtime, "WAYLAND_DISPLAY=" + socket, "QT_QPA_PLATFORM=wayland",
                       "WAYLAND_DEBUG=client"};
    }

    // Starts the program and waits for its window; false where Qt's Wayland
    // platform is missing.
    bool waylandPlatformStarts()
    {
        start();
        EXPECT_TRUE(testing::waitFor([&] { return windowShown() || !program->running(); }, 15s));
        return log().find("Could not load the Qt platform plugin \"wayland\"") == std::string::npos;
    }

    // Asks the program to end as a session does and expects a clean end.
    void endProgram()
    {
        ::kill(program->pid(), SIGTERM);
        EXPECT_EQ(program->exitCode(10s), 0) << "the program ends through its event loop on SIGTERM";
        EXPECT_EQ(log().find("wl_display@1.error"), std::string::npos) << log();
    }

    void TearDown() override
    {
        program.reset();
        compositor.reset();
        xserver.reset();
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
    std::unique_ptr<testing::Child> xserver, compositor, program;
};

// Where the window's dark body lies on a screenshot: the box around every
// pixel darker than the desktop's pattern and its panel (its top 32 rows).
struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool empty() const { return right < left; }
};

Box darkBody(const std::string& rgb, int screenWidth, int outputWidth, int outputHeight)
{
    constexpr int kPanelHeight = 32;
    Box box;
    for (int y = kPanelHeight; y < outputHeight; ++y) {
        for (int x = 0; x < outputWidth; ++x) {
            const std::size_t at = (static_cast<std::size_t>(y) * screenWidth + x) * 3;
            if (at + 2 >= rgb.size())
                return box;
            const auto channel = [&](std::size_t i) { return static_cast<unsigned char>(rgb[at + i]); };
            if (std::max({channel(0), channel(1), channel(2)}) < 36) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x);
                box.bottom = std::max(box.bottom, y);
            }
        }
    }
    return box;
}

TEST_F(WaylandSession, TheShapedWindowAppearsAndTheProgramEndsCleanlyWithTheSession)
{
    startCompositor({"--backend=headless-backend.so", "--width=1280", "--height=800"});
    if (!waylandPlatformStarts())
        GTEST_SKIP() << kNoWaylandPlatform;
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

    endProgram();
}

} // namespace
} // namespace tr60

namespace tr60 {
namespace {

// Weston's X11 backend inside a private Xvfb gives the compositor a pointer
// that xdotool moves, so the window's own drag and hide run as a user's would.
TEST_F(WaylandSession, TheWindowDragsThroughTheCompositorAndHidesByMinimisingWithoutANotificationArea)
{
    const auto xvfb = testing::findProgram("Xvfb");
    const auto xdotool = testing::findProgram("xdotool");
    const auto import = testing::findProgram("import");
    if (!xvfb || !xdotool || !import)
        GTEST_SKIP()
            << "Xvfb, xdotool or ImageMagick is not installed (apt-get install xvfb xdotool imagemagick)";
    // Wider than the compositor's output, so that the pointer can enter it.
    constexpr int kScreenWidth = 1320, kScreenHeight = 840, kOutputWidth = 1280, kOutputHeight = 800;
    const std::string display = testing::startXvfb(
        *xvfb, std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight), xserver);
    ASSERT_FALSE(display.empty()) << "Xvfb did not start";
    startCompositor({"--backend=x11-backend.so", "--width=" + std::to_string(kOutputWidth),
                     "--height=" + std::to_string(kOutputHeight)},
                    {"DISPLAY=" + display});
    // No session bus, so no notification area: hiding has to minimise.
    environment.push_back("DBUS_SESSION_BUS_ADDRESS=unix:path=" + folder.file("no-bus"));
    if (!waylandPlatformStarts())
        GTEST_SKIP() << kNoWaylandPlatform;
    ASSERT_TRUE(windowShown()) << log();

    const std::vector<std::string> onDisplay{"DISPLAY=" + display};
    const auto xdo = [&](std::vector<std::string> args) {
        args.insert(args.begin(), *xdotool);
        (void)testing::output(args, onDisplay);
    };
    const auto screenBody = [&] {
        std::this_thread::sleep_for(700ms); // the compositor repaints
        const std::string shot = folder.file("screen.rgb");
        (void)testing::output({*import, "-window", "root", "-depth", "8", "rgb:" + shot}, onDisplay);
        return darkBody(testing::readText(shot), kScreenWidth, kOutputWidth, kOutputHeight);
    };
    const Box placed = screenBody();
    ASSERT_FALSE(placed.empty()) << "the window is not on the screen";

    // The compositor places windows where it likes: drag towards the middle,
    // from the empty title area, after the pointer entered the output.
    const int dx = placed.left < (kOutputWidth - 1040) / 2 ? 80 : -80;
    const int dy = placed.top < 76 ? 40 : -40;
    const int fromX = placed.left + 700, fromY = placed.top + 40;
    xdo({"mousemove", std::to_string(kScreenWidth - 5), std::to_string(kScreenHeight - 5)});
    xdo({"mousemove", std::to_string(fromX), std::to_string(fromY)});
    std::this_thread::sleep_for(200ms);
    xdo({"mousedown", "1"});
    // The compositor's move follows the pointer from when the program asks for it.
    const std::regex moveRequest(R"(xdg_toplevel@\d+\.move\()");
    EXPECT_TRUE(testing::waitFor([&] { return std::regex_search(log(), moveRequest); }, 5s))
        << "the drag is the compositor's move";
    for (int step = 1; step <= 10; ++step) {
        xdo({"mousemove", std::to_string(fromX + dx * step / 10), std::to_string(fromY + dy * step / 10)});
        std::this_thread::sleep_for(30ms);
    }
    xdo({"mouseup", "1"});
    const Box moved = screenBody();
    EXPECT_NEAR(moved.right - placed.right, dx, 2);
    EXPECT_NEAR(moved.bottom - placed.bottom, dy, 2);

    // The hide element "_" at (913, 20)..(938, 50).
    xdo({"mousemove", std::to_string(moved.left + 925), std::to_string(moved.top + 35)});
    std::this_thread::sleep_for(200ms);
    xdo({"click", "1"});
    EXPECT_TRUE(testing::waitFor([&] { return log().find("set_minimized()") != std::string::npos; }, 5s))
        << "without a notification area hiding minimises";
    // Only the pointer, if anything, is left dark on the screen.
    const Box hidden = screenBody();
    EXPECT_TRUE(hidden.empty() || (hidden.right - hidden.left < 64 && hidden.bottom - hidden.top < 64))
        << "the minimised window is off the screen";
    EXPECT_TRUE(program->running());
    endProgram();
}

} // namespace
} // namespace tr60
