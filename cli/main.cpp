// tr60ctl: the command-line tool (cli/Cli.h does the work).
#include <csignal>
#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

#include "cli/Cli.h"

int main(int argc, char** argv)
{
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
