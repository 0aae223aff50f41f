// Starts the real TR60 under a private Xvfb on a simulated keyboard, clicks
// WriteKeys where its element lies, and checks what the simulated keyboard
// stored. Without a window manager focus follows the pointer and
// startSystemMove is refused, which is what the program must cope with.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "sim/SimulatedState.h"
#include "tests/sim/TempDir.h"

namespace tr60 {
namespace {

using namespace std::chrono_literals;

std::optional<std::string> findProgram(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "/usr/bin:/bin");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const std::filesystem::path candidate = std::filesystem::path(folder) / name;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate.string();
    }
    return std::nullopt;
}

// A child process; killed and reaped when it goes out of scope.
class Child {
public:
    // `outputFd`: where the child's stdout goes (-1: /dev/null).
    Child(const std::vector<std::string>& argv, const std::vector<std::string>& environment, int outputFd = -1)
    {
        std::vector<char*> args;
        for (const std::string& word : argv)
            args.push_back(const_cast<char*>(word.c_str()));
        args.push_back(nullptr);
        pid_ = ::fork();
        if (pid_ == 0) {
            for (const std::string& setting : environment)
                ::putenv(const_cast<char*>(setting.c_str()));
            const int null = ::open("/dev/null", O_RDWR);
            ::dup2(outputFd >= 0 ? outputFd : null, 1);
            ::dup2(null, 2);
            ::execv(args[0], args.data());
            ::_exit(127);
        }
    }
    ~Child() { stop(); }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t pid() const { return pid_; }
    bool running()
    {
        if (pid_ <= 0)
            return false;
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return false;
        }
        return true;
    }
    void stop()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            int status = 0;
            ::waitpid(pid_, &status, 0);
            pid_ = -1;
        }
    }

private:
    pid_t pid_ = -1;
};

// Runs a command to its end and gives its standard output.
std::string output(const std::vector<std::string>& argv, const std::vector<std::string>& environment)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return {};
    std::string text;
    {
        Child child(argv, environment, pipeFds[1]);
        ::close(pipeFds[1]);
        char buffer[512];
        for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
            text.append(buffer, static_cast<std::size_t>(n));
        ::close(pipeFds[0]);
        while (child.running())
            std::this_thread::sleep_for(5ms);
    }
    return text;
}

template <typename Condition>
bool waitFor(Condition condition, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

int shellValue(const std::string& shellText, const std::string& name)
{
    std::stringstream lines(shellText);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(name + "=", 0) == 0)
            return std::stoi(line.substr(name.size() + 1));
    }
    return -1;
}

std::size_t storedRecords(const std::string& statePath)
{
    SimulatedState state;
    const StateParseResult parsed = parseSimulatedState(testing::readText(statePath), state);
    return parsed.ok ? state.records.size() : 0;
}

TEST(EndToEnd, WriteKeysClickedOnTheRealWindowReachesTheSimulatedKeyboard)
{
    const std::optional<std::string> xvfb = findProgram("Xvfb");
    const std::optional<std::string> xdotool = findProgram("xdotool");
    if (!xvfb || !xdotool)
        GTEST_SKIP() << "Xvfb or xdotool is not installed (apt-get install xvfb xdotool)";

    testing::TempDir folder;
    ASSERT_FALSE(folder.path().empty());
    const std::string statePath = folder.file("keyboard.txt");
    testing::writeText(statePath, "version TR60 E2E\n");
    ASSERT_EQ(storedRecords(statePath), 0u);
    const std::string runtime = folder.file("runtime");
    std::filesystem::create_directory(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);

    // Xvfb picks a free display and writes its number to the pipe.
    int displayPipe[2];
    ASSERT_EQ(::pipe(displayPipe), 0);
    Child server({*xvfb, "-displayfd", std::to_string(displayPipe[1]), "-screen", "0", "1280x800x24", "-noreset",
                  "-nolisten", "tcp"},
                 {});
    ::close(displayPipe[1]);
    std::string number;
    char c;
    while (::read(displayPipe[0], &c, 1) == 1 && c != '\n')
        number += c;
    ::close(displayPipe[0]);
    ASSERT_FALSE(number.empty()) << "Xvfb did not start";
    const std::vector<std::string> environment{"DISPLAY=:" + number, "XDG_RUNTIME_DIR=" + runtime,
                                               "QT_QPA_PLATFORM=xcb"};

    Child program({TR60_PROGRAM, "--simulate=" + statePath}, environment);
    std::string window;
    ASSERT_TRUE(waitFor(
        [&] {
            std::stringstream found(
                output({*xdotool, "search", "--onlyvisible", "--pid", std::to_string(program.pid())}, environment));
            std::getline(found, window);
            return !window.empty() || !program.running();
        },
        15s));
    ASSERT_TRUE(program.running()) << "TR60 ended at start";
    ASSERT_FALSE(window.empty()) << "no TR60 window appeared";

    const std::string geometry = output({*xdotool, "getwindowgeometry", "--shell", window}, environment);
    const int left = shellValue(geometry, "X");
    const int top = shellValue(geometry, "Y");
    ASSERT_GE(left, 0) << geometry;
    EXPECT_EQ(shellValue(geometry, "WIDTH"), 1040);
    EXPECT_EQ(shellValue(geometry, "HEIGHT"), 680);

    // WriteKeys is the element at (380, 95)..(490, 130).
    output({*xdotool, "mousemove", std::to_string(left + 435), std::to_string(top + 112)}, environment);
    std::this_thread::sleep_for(200ms);
    output({*xdotool, "click", "1"}, environment);

    // The job writes, waits its 2 s for the keyboard and ends with "OK!".
    EXPECT_TRUE(waitFor([&] { return storedRecords(statePath) == 168; }, 15s))
        << "stored records: " << storedRecords(statePath);
    EXPECT_TRUE(program.running());
}

}  // namespace
}  // namespace tr60
