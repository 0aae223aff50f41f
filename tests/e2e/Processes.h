// Child processes for the end-to-end tests: finding a program on PATH,
// running one with its own environment and output, waiting for a condition.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace tr60::testing {

using namespace std::chrono_literals;

inline std::optional<std::string> findProgram(const std::string& name)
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
    // `outputFd`, `errorFd`: where the child's stdout and stderr go (-1: /dev/null).
    Child(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
          int outputFd = -1, int errorFd = -1)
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
            ::dup2(errorFd >= 0 ? errorFd : null, 2);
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
    // Waits at most `limit` for the end; the exit code, or -1 when it still
    // runs (or was ended by a signal).
    int exitCode(std::chrono::milliseconds limit)
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (pid_ > 0 && std::chrono::steady_clock::now() < end) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(20ms);
        }
        return -1;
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
inline std::string output(const std::vector<std::string>& argv, const std::vector<std::string>& environment)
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

// A value of xdotool's --shell output ("X=280" lines); -1 when it is not there.
inline int shellValue(const std::string& shellText, const std::string& name)
{
    std::stringstream lines(shellText);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(name + "=", 0) == 0)
            return std::stoi(line.substr(name.size() + 1));
    }
    return -1;
}

// Starts a private Xvfb at `xvfb` with one screen of `size` ("1280x800") on a
// display it picks itself; the display's name (":N"), empty when it did not
// start.
inline std::string startXvfb(const std::string& xvfb, const std::string& size, std::unique_ptr<Child>& server)
{
    int displayPipe[2];
    if (::pipe(displayPipe) != 0)
        return {};
    server = std::make_unique<Child>(std::vector<std::string>{xvfb, "-displayfd",
                                                              std::to_string(displayPipe[1]), "-screen", "0",
                                                              size + "x24", "-noreset", "-nolisten", "tcp"},
                                     std::vector<std::string>{});
    ::close(displayPipe[1]);
    std::string number;
    char c;
    while (::read(displayPipe[0], &c, 1) == 1 && c != '\n')
        number += c;
    ::close(displayPipe[0]);
    return number.empty() ? std::string() : ":" + number;
}

template <typename Condition> bool waitFor(Condition condition, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

} // namespace tr60::testing
