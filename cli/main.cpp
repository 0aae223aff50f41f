// tr60ctl: the command-line tool (cli/Cli.h does the work).
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

#include "cli/Cli.h"

namespace {

// A standard stream started closed (tr60ctl ... 2>&-) would hand its number
// to the first file opened, and what is written to the stream would go into
// that file (a trace). /dev/null takes the number instead, opened for
// reading only so that writing to the stream still fails as it did.
void holdClosedStandardStreams()
{
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
            const int opened = ::open("/dev/null", O_RDONLY);
            if (opened >= 0 && opened != fd)
                ::close(opened);
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    holdClosedStandardStreams();
    // A reader that went away (tr60ctl ... | head -c1) fails the write with
    // EPIPE, said below, instead of killing the program halfway.
    std::signal(SIGPIPE, SIG_IGN);
    const std::vector<std::string> args(argv + 1, argv + argc);
    tr60::cli::CommandIo io{std::cout, std::cerr, ::isatty(STDOUT_FILENO) == 1};
    const int code = tr60::cli::runTr60ctl(args, io);
    // Output that never arrived (a full disk, a closed pipe) is no success.
    if (!std::cout.flush() && code == tr60::cli::kExitOk) {
        return tr60::cli::fail(io, "writing the output failed; check where it goes");
    }
    return code;
}
