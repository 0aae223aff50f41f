// tr60ctl's command line: global options, then one command of the table.
#pragma once

#include <span>
#include <string>

#include "cli/Commands.h"
#include "device/ReportPort.h"

namespace tr60::cli {

// Runs one tr60ctl command line. `args` are the words after the program's
// name. The global options (and TR60_SIMULATE / TR60_TRACE for what they
// leave unset) are laid over `io.ports` for the command. Returns the exit
// code.
int runTr60ctl(std::span<const std::string> args, CommandIo& io);

// The text of --help.
std::string helpText();

} // namespace tr60::cli
