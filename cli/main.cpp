// tr60ctl: the command-line tool (cli/Cli.h does the work).
#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

#include "cli/Cli.h"

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    tr60::cli::CommandIo io{std::cout, std::cerr, ::isatty(STDOUT_FILENO) == 1};
    const int code = tr60::cli::runTr60ctl(args, io);
    std::cout.flush();
    return code;
}
