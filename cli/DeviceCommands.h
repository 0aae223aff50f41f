// The commands that talk to the keyboard directly: detect, version,
// firmware; and udev-rule, which prints the rule that lets a user reach it.
#pragma once

#include <span>
#include <string>

#include "cli/Commands.h"

namespace tr60::cli {

int detectCommand(std::span<const std::string> args, CommandIo& io);
int versionCommand(std::span<const std::string> args, CommandIo& io);
int firmwareCommand(std::span<const std::string> args, CommandIo& io);
int udevRuleCommand(std::span<const std::string> args, CommandIo& io);

} // namespace tr60::cli
