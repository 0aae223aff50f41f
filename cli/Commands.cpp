#include "cli/Commands.h"

#include <algorithm>
#include <array>

#include "cli/DeviceCommands.h"
#include "cli/ProfileCommands.h"
#include "cli/TransferCommands.h"
#include "device/TR60HWI.h"
#include "platform/MessageText.h"

namespace tr60::cli {
namespace {

// Every command of tr60ctl.
constexpr std::array kCommands{
    commandFromUsage("detect", "tell whether a keyboard is attached", detectCommand),
    commandFromUsage("firmware [--no-backup] FILE",
                     "back up the keyboard's keys and colours, then send a firmware file (Intel HEX text)",
                     firmwareCommand),
    commandFromUsage(kProfileCommandUsage, kProfileSummary, profileCommand),
    commandFromUsage("read -o OUT", "read keys and colours from the keyboard into a new profile",
                     readCommand),
    commandFromUsage("udev-rule", "print the udev rule that gives the logged-in user the keyboard",
                     udevRuleCommand),
    commandFromUsage("version", "print the keyboard's firmware version text", versionCommand),
    commandFromUsage("write PROFILE", "write a profile's keys, then its colours, to the keyboard",
                     writeCommand),
    commandFromUsage("write-colours PROFILE", "write a profile's backlight colours to the keyboard",
                     writeColoursCommand),
    commandFromUsage("write-keys PROFILE", "write a profile's key assignments to the keyboard",
                     writeKeysCommand),
};

std::string oneLine(std::string_view message)
{
    std::string line(message);
    std::replace(line.begin(), line.end(), '\n', ' ');
    std::replace(line.begin(), line.end(), '\r', ' ');
    return escapedForMessage(line);
}

} // namespace

std::vector<Command> commands()
{
    std::vector<Command> sorted(kCommands.begin(), kCommands.end());
    std::sort(sorted.begin(), sorted.end(),
              [](const Command& a, const Command& b) { return a.name < b.name; });
    return sorted;
}

std::optional<Command> findCommand(std::string_view name)
{
    const auto it =
        std::find_if(kCommands.begin(), kCommands.end(), [&](const Command& c) { return c.name == name; });
    return it == kCommands.end() ? std::nullopt : std::optional<Command>(*it);
}

int fail(CommandIo& io, std::string_view message)
{
    io.err << "tr60ctl: " << oneLine(message) << '\n';
    return kExitFailure;
}

int usageError(CommandIo& io, std::string_view message)
{
    io.err << "tr60ctl: " << oneLine(message) << "; see tr60ctl --help\n";
    return kExitUsage;
}

bool expectArguments(std::span<const std::string> args, std::size_t count, std::string_view usage,
                     CommandIo& io, int& exitCode)
{
    if (args.size() == count) {
        return true;
    }
    exitCode = usageError(io, "usage: tr60ctl " + std::string(usage));
    return false;
}

bool openKeyboard(CTR51HWI& device, CommandIo& io)
{
    device.setPortOptions(io.ports);
    if (device.__createDev()) {
        return true;
    }
    failWith(io, "cannot open the keyboard", device.lastError());
    return false;
}

} // namespace tr60::cli
