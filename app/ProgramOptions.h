// The desktop program's command line:
//   TR60 [--simulate[=STATE]] [--trace=FILE] [--help] [--version]
// and TR60_SIMULATE / TR60_TRACE for what the options leave unset. Qt's own
// options (-platform, -style, ...) pass through to Qt. The words are read
// before Qt looks for a display, so help, the version and a wrong word are
// answered where there is none.
#pragma once

#include <string>
#include <vector>

#include "device/ReportPort.h"

namespace tr60 {

struct ProgramOptions {
    PortOptions ports;
    bool help = false;
    bool version = false;
};

// False with a one-line reason for a word neither the program nor Qt knows.
bool parseProgramOptions(const std::vector<std::string>& args, ProgramOptions& options, std::string& reason);

// The words after the program's name in main's argv.
std::vector<std::string> programArguments(int argc, const char* const* argv);

std::string programUsage();

// "TR60 1.2.0": what --version prints.
std::string programVersion();

} // namespace tr60
