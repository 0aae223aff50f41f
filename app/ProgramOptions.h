// The desktop program's command line:
//   TR60 [--simulate[=STATE]] [--trace=FILE] [--help]
// and TR60_SIMULATE / TR60_TRACE for what the options leave unset.
#pragma once

#include <string>
#include <vector>

#include "device/ReportPort.h"

namespace tr60 {

struct ProgramOptions {
    PortOptions ports;
    bool help = false;
};

// False with a one-line reason for a word the program does not know.
bool parseProgramOptions(const std::vector<std::string>& args, ProgramOptions& options, std::string& reason);

std::string programUsage();

} // namespace tr60
