// The real TR60 under a private Xvfb on a simulated keyboard, driven with
// xdotool: WriteKeys clicked where its element lies reaches the simulated
// keyboard's state file; the body drags the window; the window hides to a
// real notification area (trayer) and comes back; Set All then Program puts
// a colour into the keyboard; Update sends a chosen file after the backup. Without a window manager
// focus follows the pointer and startSystemMove is refused, which is what
// the program must cope with.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "sim/SimulatedState.h"
#include "tests/TempDir.h"
#include "tests/e2e/Processes.h"

namespace tr60 {
namespace {

using namespace std::chrono_literals;
using testing::Child;
using testing::findProgram;
using testing::output;
using testing::shellValue;
using testing::waitFor;

std::size_t storedRecords(const std::string& statePath)
{
    SimulatedState state;
    const SimResult parsed = parseSimulatedState(testing::readText(statePath), state);
    return parsed.ok() ? state.records.size() : 0;
}

// A private Xvfb with TR60 on a simulated keyboard; optionally a tray host.
class DesktopSession : public ::testing::Test {
protected:
    void SetUp() override
    {
        xvfb = findProgram("Xvfb");
        xdotool = findProgram("xdotool");
        if (!xvfb || !xdotool)
            GTEST_SKIP() << "Xvfb or xdotool is not installed (apt-get install xvfb xdotool)";
        ASSERT_FALSE(folder.path().empty());
        statePath = folder.file("keyboard.txt");
        testing::writeText(statePath, "version TR60 E2E\n");
        const std::string runtime = folder.file("runtime");
        std::filesystem::create_directory(runtime);
        std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);

        const std::string display = testing::startXvfb(*xvfb, "1280x800", server);
        ASSERT_FALSE(display.empty()) << "Xvfb did not start";
        environment = {"DISPLAY=" + display, "XDG_RUNTIME_DIR=" + runtime, "QT_QPA_PLATFORM=xcb"};
    }

    void TearDown() override
    {
        program.reset();
        trayHost.reset();
        server.reset();
    }

    // Starts TR60 and finds its window; false when it does not appear.
    bool startProgram(const std::string& path = TR60_PROGRAM)
    {
        launch(path);
        return waitFor([&] { return !(window = visibleWindow()).empty() || !program->running(); }, 15s) &&
               !window.empty();
    }

    void launch(const std::string& path)
    {
        const int log = ::open(folder.file("TR60.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        program = std::make_unique<Child>(std::vector<std::string>{path, "--simulate=" + statePath},
                                          environment, -1, log);
        ::close(log);
    }

    // The first visible window of the program other than its main window.
    std::string otherWindow()
    {
        std::stringstream found(xdo({"search", "--onlyvisible", "--pid", std::to_string(program->pid())}));
        for (std::string id; std::getline(found, id);) {
            if (id != window)
                return id;
        }
        return {};
    }

    struct DialogOnScreen {
        std::string id; // empty when no dialog came
        int left = 0, top = 0, width = 0;
    };
    // Clicks at (x, y) of the main window and waits for the dialog it opens.
    DialogOnScreen dialogOpenedBy(int x, int y)
    {
        clickAt(x, y);
        DialogOnScreen dialog;
        if (!waitFor([&] { return !(dialog.id = otherWindow()).empty(); }, 10s))
            return {};
        const std::string geometry = xdo({"getwindowgeometry", "--shell", dialog.id});
        dialog.left = shellValue(geometry, "X");
        dialog.top = shellValue(geometry, "Y");
        dialog.width = shellValue(geometry, "WIDTH");
        return dialog;
    }

    // Confirms the message box on screen with Enter (focus follows the pointer).
    bool confirmMessage()
    {
        std::string box;
        if (!waitFor([&] { return !(box = otherWindow()).empty(); }, 10s))
            return false;
        const std::string geometry = xdo({"getwindowgeometry", "--shell", box});
        xdo({"mousemove", std::to_string(shellValue(geometry, "X") + 10),
             std::to_string(shellValue(geometry, "Y") + 10)});
        std::this_thread::sleep_for(200ms);
        xdo({"key", "Return"});
        return true;
    }

    std::string programLog() const { return testing::readText(folder.file("TR60.log")); }

    // A visible window of the program not among `known`.
    std::string windowOtherThan(const std::vector<std::string>& known)
    {
        std::stringstream found(xdo({"search", "--onlyvisible", "--pid", std::to_string(program->pid())}));
        for (std::string id; std::getline(found, id);) {
            if (std::find(known.begin(), known.end(), id) == known.end())
                return id;
        }
        return {};
    }

    // The program's visible main window (its tray icon is a window too).
    std::string visibleWindow()
    {
        std::stringstream found(xdo({"search", "--onlyvisible", "--pid", std::to_string(program->pid())}));
        for (std::string id; std::getline(found, id);) {
            if (shellValue(xdo({"getwindowgeometry", "--shell", id}), "WIDTH") == 1040)
                return id;
        }
        return {};
    }

    std::string xdo(std::vector<std::string> args)
    {
        args.insert(args.begin(), *xdotool);
        return output(args, environment);
    }

    // Clicks at a point of the main window's client area.
    void clickAt(int x, int y, int button = 1)
    {
        const std::string geometry = xdo({"getwindowgeometry", "--shell", window});
        clickOnScreen(shellValue(geometry, "X") + x, shellValue(geometry, "Y") + y, button);
    }

    void clickOnScreen(int x, int y, int button = 1, int repeat = 1)
    {
        // Without a window manager focus follows the pointer: move, settle, click.
        xdo({"mousemove", std::to_string(x), std::to_string(y)});
        std::this_thread::sleep_for(200ms);
        xdo({"click", "--repeat", std::to_string(repeat), "--delay", "80", std::to_string(button)});
    }

    // OK on the key settings dialog whose corner is (left, top), then
    // WriteKeys on the main window, until the keyboard holds the whole image.
    void confirmAndWriteKeys(int left, int top);
    // What the simulated keyboard holds after tr60ctl writes a new profile
    // changed by `profile set PROFILE setArguments...` (none: left as new).
    std::vector<std::string> recordsTr60ctlWrites(const std::vector<std::string>& setArguments);

    std::optional<std::string> xvfb, xdotool;
    testing::TempDir folder;
    std::string statePath;
    std::vector<std::string> environment;
    std::unique_ptr<Child> server, trayHost, program;
    std::string window;
};

TEST_F(DesktopSession, WriteKeysClickedOnTheRealWindowReachesTheSimulatedKeyboard)
{
    ASSERT_EQ(storedRecords(statePath), 0u);
    ASSERT_TRUE(startProgram()) << "no TR60 window appeared: " << programLog();
    EXPECT_EQ(shellValue(xdo({"getwindowgeometry", "--shell", window}), "HEIGHT"), 680);

    clickAt(435, 112); // WriteKeys: the element at (380, 95)..(490, 130)

    // The job writes, waits its 2 s for the keyboard and ends with "OK!".
    EXPECT_TRUE(waitFor([&] { return storedRecords(statePath) == 168; }, 15s))
        << "stored records: " << storedRecords(statePath);
    EXPECT_TRUE(program->running());
}

// The records the simulated keyboard holds, in order.
std::vector<std::string> recordsOf(const std::string& statePath)
{
    SimulatedState state;
    const SimResult parsed = parseSimulatedState(testing::readText(statePath), state);
    std::vector<std::string> records;
    if (parsed.ok()) {
        for (const auto& record : state.records)
            records.emplace_back(record.begin(), record.end());
    }
    return records;
}

void DesktopSession::confirmAndWriteKeys(int left, int top)
{
    clickOnScreen(left + 610, top + 523); // OK (88)
    ASSERT_TRUE(waitFor([&] { return otherWindow().empty(); }, 5s)) << "the dialog stays open";
    clickAt(435, 112); // WriteKeys
    ASSERT_TRUE(waitFor([&] { return storedRecords(statePath) == 168; }, 15s))
        << "stored records: " << storedRecords(statePath);
}

std::vector<std::string> DesktopSession::recordsTr60ctlWrites(const std::vector<std::string>& setArguments)
{
    const std::string profile = folder.file("expected.pro"), expectedState = folder.file("expected.txt");
    testing::writeText(expectedState, "version TR60 E2E\n");
    output({TR60CTL_PROGRAM, "profile", "new", profile}, environment);
    if (!setArguments.empty()) {
        std::vector<std::string> set{TR60CTL_PROGRAM, "profile", "set", profile};
        set.insert(set.end(), setArguments.begin(), setArguments.end());
        output(set, environment);
    }
    output({TR60CTL_PROGRAM, "--simulate=" + expectedState, "write-keys", profile}, environment);
    return recordsOf(expectedState);
}

TEST_F(DesktopSession, AKeyGivenItsFunctionInTheKeySettingsReachesTheKeyboard)
{
    ASSERT_TRUE(startProgram()) << "no TR60 window appeared: " << programLog();
    const DialogOnScreen dialog = dialogOpenedBy(246, 189); // F1 (key 2)
    ASSERT_FALSE(dialog.id.empty()) << "no key settings dialog";
    ASSERT_EQ(dialog.width, 800);
    const int left = dialog.left, top = dialog.top;
    clickOnScreen(left + 400, top + 75);  // the Multimedia tab (93)
    clickOnScreen(left + 310, top + 158); // Play/Pause (402)
    confirmAndWriteKeys(left, top);
    ASSERT_FALSE(HasFatalFailure());

    // tr60ctl writes the same assignment made without the window: the
    // keyboard must hold the same records.
    const std::vector<std::string> expected = recordsTr60ctlWrites({"F1", "--multimedia=Play/Pause"});
    ASSERT_EQ(expected.size(), 168u);
    EXPECT_TRUE(recordsOf(statePath) == expected) << "the keyboard holds other records than tr60ctl writes";
    EXPECT_FALSE(recordsTr60ctlWrites({}) == expected) << "an unassigned F1 gives other records";
    EXPECT_TRUE(program->running());
}

TEST_F(DesktopSession, AMacroTypedWithXdotoolIsRecordedThroughTheWindowSystemsGrab)
{
    ASSERT_TRUE(startProgram()) << "no TR60 window appeared: " << programLog();
    const DialogOnScreen dialog = dialogOpenedBy(286, 341); // A (key 48)
    ASSERT_FALSE(dialog.id.empty()) << "no key settings dialog";
    const int left = dialog.left, top = dialog.top;
    clickOnScreen(left + 186, top + 75);  // the Macro tab (91)
    clickOnScreen(left + 90, top + 412);  // New (205): opens the name editor
    clickOnScreen(left + 665, top + 280); // commits the name (the click counts no further)
    clickOnScreen(left + 665, top + 280); // Auto delay (203): steps only, so the list is exact
    clickOnScreen(left + 360, top + 412); // Record (207): no event devices here, so the window grabs
    std::this_thread::sleep_for(300ms);
    // The pointer stays over the dialog; the keys come through the grab.
    xdo({"key", "--delay", "60", "a", "b"});
    std::this_thread::sleep_for(500ms);
    clickOnScreen(left + 360, top + 412); // Stop Rec
    confirmAndWriteKeys(left, top);
    ASSERT_FALSE(HasFatalFailure());

    // The same macro given by tr60ctl from a steps file.
    const std::string steps = folder.file("steps.txt");
    testing::writeText(steps, "auto-delay\nA Down\nA UP\nB Down\nB UP\n");
    const std::vector<std::string> expected = recordsTr60ctlWrites({"A", "--macro=" + steps});
    ASSERT_EQ(expected.size(), 168u);
    EXPECT_TRUE(recordsOf(statePath) == expected)
        << "the recorded macro is not A Down, A UP, B Down, B UP: " << programLog();

    EXPECT_TRUE(program->running());
}

TEST_F(DesktopSession, BodyDragsTheWindowWithoutAWindowManager)
{
    ASSERT_TRUE(startProgram()) << "no TR60 window appeared: " << programLog();
    const std::string before = xdo({"getwindowgeometry", "--shell", window});
    const int left = shellValue(before, "X"), top = shellValue(before, "Y");
    // (20, 400) is the body: no element, no child control.
    xdo({"mousemove", std::to_string(left + 20), std::to_string(top + 400)});
    std::this_thread::sleep_for(200ms);
    xdo({"mousedown", "1"});
    xdo({"mousemove", std::to_string(left + 40), std::to_string(top + 390)});
    xdo({"mousemove", std::to_string(left + 70), std::to_string(top + 380)});
    std::this_thread::sleep_for(200ms);
    xdo({"mouseup", "1"});
    EXPECT_TRUE(waitFor(
        [&] {
            const std::string after = xdo({"getwindowgeometry", "--shell", window});
            return shellValue(after, "X") == left + 50 && shellValue(after, "Y") == top - 20;
        },
        3s))
        << xdo({"getwindowgeometry", "--shell", window});
    EXPECT_TRUE(program->running());
}

TEST_F(DesktopSession, KeyboardGoneEndsTheProgramAfterSayingSo)
{
    ASSERT_TRUE(startProgram()) << "no TR60 window appeared: " << programLog();
    // The simulated keyboard "goes away": its state file no longer reads.
    testing::writeText(statePath, "this is no keyboard\n");
    ASSERT_TRUE(confirmMessage()) << "no message within the one-second poll";
    EXPECT_TRUE(waitFor([&] { return !program->running(); }, 5s)) << "the program ends after the message";
}

TEST_F(DesktopSession, NoKeyboardAtStartIsAMessageAndAFailedExit)
{
    testing::writeText(statePath, "light not-hex\n");
    launch(TR60_PROGRAM);
    ASSERT_TRUE(confirmMessage()) << "no message: " << programLog();
    EXPECT_EQ(program->exitCode(5s), 1);
    EXPECT_NE(programLog().find("TR60: Keyboard is not connected! "), std::string::npos)
        << "one line on stderr: " << programLog();
}

TEST_F(DesktopSession, MissingImageLibraryIsAMessageAndAFailedExit)
{
    // The program alone in a folder, with the device library it links but
    // without the image library beside it or on the library path.
    const std::filesystem::path built(TR60_PROGRAM);
    const std::filesystem::path alone = folder.path() / "alone";
    std::filesystem::create_directory(alone);
    std::filesystem::copy_file(built, alone / "TR60");
    for (const auto& entry : std::filesystem::directory_iterator(built.parent_path().parent_path() / "lib")) {
        if (entry.path().filename().string().rfind("libTR60HWI.so", 0) == 0)
            std::filesystem::copy(entry.path(), alone / entry.path().filename(),
                                  std::filesystem::copy_options::copy_symlinks);
    }
    launch((alone / "TR60").string());
    ASSERT_TRUE(confirmMessage()) << "no message: " << programLog();
    EXPECT_EQ(program->exitCode(5s), 1);
    EXPECT_NE(programLog().find("libTR60RES.so"), std::string::npos) << programLog();
}

// The tray host's icons are 22 pixels square at the right end of its panel.
TEST_F(DesktopSession, HiddenToTheNotificationAreaAndBackThenEndedFromItsMenu)
{
    const std::optional<std::string> trayer = findProgram("trayer");
    if (!trayer)
        GTEST_SKIP() << "trayer is not installed (apt-get install trayer)";
    trayHost = std::make_unique<Child>(std::vector<std::string>{*trayer, "--edge", "top", "--align", "right",
                                                                "--widthtype", "pixel", "--width", "200",
                                                                "--height", "24"},
                                       environment);
    // The panel appears once the tray host owns the notification area.
    ASSERT_TRUE(waitFor(
        [&] {
            return !xdo({"search", "--name", "^panel$"}).empty();
        },
        10s))
        << "trayer did not start";
    std::this_thread::sleep_for(300ms);
    ASSERT_TRUE(startProgram()) << "no TR60 window appeared: " << programLog();

    clickAt(925, 35); // hide: the element at (913, 20)..(938, 50)
    ASSERT_TRUE(waitFor([&] { return visibleWindow().empty(); }, 5s)) << "the window stays shown";
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(program->running()) << "hiding must not end the program";

    const int iconX = 1280 - 12, iconY = 12;
    clickOnScreen(iconX, iconY, 1, 2);
    EXPECT_TRUE(waitFor([&] { return !visibleWindow().empty(); }, 5s))
        << "a double click restores the window";

    clickAt(925, 35);
    ASSERT_TRUE(waitFor([&] { return visibleWindow().empty(); }, 5s));
    std::this_thread::sleep_for(300ms);
    clickOnScreen(iconX, iconY, 3);
    std::this_thread::sleep_for(500ms);
    // The menu opens below the icon, its one item ("关闭") about 10 pixels down.
    const std::string pointer = xdo({"getmouselocation", "--shell"});
    clickOnScreen(shellValue(pointer, "X") - 60, shellValue(pointer, "Y") + 12);
    EXPECT_TRUE(waitFor([&] { return !program->running(); }, 5s)) << "the menu item ends the program";
}

namespace {

std::size_t linesStartingWith(const std::vector<std::string>& lines, const std::string& start)
{
    return static_cast<std::size_t>(std::count_if(
        lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(start, 0) == 0; }));
}

} // namespace

TEST_F(DesktopSession, UpdateSendsTheChosenFileRecordByRecordAfterTheBackup)
{
    const std::string trace = folder.file("trace.txt");
    const std::string stateHome = folder.file("state");
    environment.push_back("TR60_TRACE=" + trace);
    environment.push_back("XDG_STATE_HOME=" + stateHome);
    const std::string hex = folder.file("f.hex");
    testing::writeText(hex,
                       ":020000040800F2\r\n:10000000000102030405060708090A0B0C0D0E0F78\r\n:00000001FF\r\n");
    ASSERT_TRUE(startProgram()) << "no TR60 window appeared: " << programLog();

    const DialogOnScreen dialog = dialogOpenedBy(815, 112); // Update: the element at (765, 95)..(865, 130)
    ASSERT_FALSE(dialog.id.empty()) << "no firmware dialog";
    ASSERT_EQ(dialog.width, 370);
    const int left = dialog.left, top = dialog.top;

    clickOnScreen(left + 300, top + 125); // Open (91)
    std::string files;
    ASSERT_TRUE(waitFor(
        [&] {
            return !(files = windowOtherThan({window, dialog.id})).empty();
        },
        10s))
        << "no file dialog";
    const std::string filesGeometry = xdo({"getwindowgeometry", "--shell", files});
    xdo({"mousemove", std::to_string(shellValue(filesGeometry, "X") + 5),
         std::to_string(shellValue(filesGeometry, "Y") + 5)});
    std::this_thread::sleep_for(500ms);
    xdo({"type", "--delay", "20", hex});
    xdo({"key", "Return"});
    ASSERT_TRUE(waitFor(
        [&] {
            return windowOtherThan({window, dialog.id}).empty();
        },
        10s))
        << "the file dialog stays";

    clickOnScreen(left + 180, top + 215); // Update (92)
    // The backup's reads (keys, the 2 s wait, colours), then the records.
    ASSERT_TRUE(waitFor(
        [&] { return linesStartingWith(testing::linesOf(testing::readText(trace)), "> 003a") == 3; }, 20s))
        << testing::readText(trace);
    ASSERT_TRUE(confirmMessage()) << "no outcome message";

    const std::vector<std::string> lines = testing::linesOf(testing::readText(trace));
    ASSERT_GT(lines.size(), 3u);
    for (std::size_t i = 0; i + 3 < lines.size(); ++i)
        EXPECT_NE(lines[i].rfind("> 003a", 0), 0u) << "a record before the backup's reads ended: " << i;
    EXPECT_EQ(lines[lines.size() - 2].substr(0, 20), "> 003a10000000000102");
    EXPECT_EQ(lines.back().substr(0, 16), "> 003a00000001ff");
    std::size_t backups = 0;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(stateHome + "/tr60/backups", ignored))
        backups += entry.path().extension() == ".pro" ? 1 : 0;
    EXPECT_EQ(backups, 1u);
    EXPECT_TRUE(program->running());
}

// The light image the simulated keyboard holds, as its state file writes it.
std::string lightOf(const std::string& statePath)
{
    const std::string text = testing::readText(statePath);
    const std::size_t at = text.find("light ");
    return at == std::string::npos ? std::string() : text.substr(at + 6, 504);
}

TEST_F(DesktopSession, SetAllThenProgramPutsTheColourIntoTheKeyboard)
{
    ASSERT_TRUE(startProgram()) << "no TR60 window appeared: " << programLog();
    const DialogOnScreen dialog = dialogOpenedBy(565, 112); // LightSet: the element at (515, 95)..(615, 130)
    ASSERT_FALSE(dialog.id.empty()) << "no backlight dialog";
    ASSERT_EQ(dialog.width, 870);
    const int left = dialog.left, top = dialog.top;

    clickOnScreen(left + 210, top + 437); // Set All (95)
    std::string picker;
    ASSERT_TRUE(waitFor(
        [&] {
            return !(picker = windowOtherThan({window, dialog.id})).empty();
        },
        10s))
        << "no colour dialog";
    // Qt's colour chooser: its "HTML" field (ten Tabs from the first focus in
    // Debian 12's Qt 6.4) takes the colour, Enter confirms.
    const std::string pickerGeometry = xdo({"getwindowgeometry", "--shell", picker});
    xdo({"mousemove", std::to_string(shellValue(pickerGeometry, "X") + 5),
         std::to_string(shellValue(pickerGeometry, "Y") + 5)});
    std::this_thread::sleep_for(500ms);
    constexpr int kTabsToTheHtmlField = 10;
    for (int i = 0; i < kTabsToTheHtmlField; ++i)
        xdo({"key", "Tab"});
    xdo({"key", "ctrl+a"});
    xdo({"type", "--delay", "20", "#12ab34"});
    xdo({"key", "Return"});
    ASSERT_TRUE(waitFor(
        [&] {
            return windowOtherThan({window, dialog.id}).empty();
        },
        10s))
        << "the chooser stays";

    clickOnScreen(left + 545, top + 437); // Program (91)
    std::string expected;
    for (int key = 0; key < 84; ++key)
        expected += "12ab34";
    EXPECT_TRUE(waitFor([&] { return lightOf(statePath) == expected; }, 15s)) << lightOf(statePath);
    ASSERT_TRUE(confirmMessage()) << "no OK! message";
    EXPECT_TRUE(program->running());
}

} // namespace
} // namespace tr60
