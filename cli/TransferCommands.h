// tr60ctl read / write-keys / write-colours / write: the desktop program's
// device jobs (same operations, same waits) between a profile and the
// keyboard.
#pragma once

#include <span>
#include <string>

#include "cli/Commands.h"

namespace tr60::cli {

int readCommand(std::span<const std::string> args, CommandIo& io);
int writeKeysCommand(std::span<const std::string> args, CommandIo& io);
int writeColoursCommand(std::span<const std::string> args, CommandIo& io);
int writeCommand(std::span<const std::string> args, CommandIo& io);

} // namespace tr60::cli
