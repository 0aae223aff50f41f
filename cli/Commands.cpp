#include "cli/Commands.h"

#include <algorithm>
#include <mutex>

#include "device/TR60HWI.h"
#include "platform/MessageText.h"

namespace tr60::cli {
namespace {

struct Table {
    std::mutex mutex;
    std::vector<Command> commands;
};

// Built on first use, so registrations from any translation unit's static
// initialisers find it ready.
Table& table()
{
    static Table instance;
    return instance;
}

std::string oneLine(std::string_view message)
{
    std::string line(message);
    std::replace(line.begin(), line.end(), '\n', ' ');
    std::replace(line.begin(), line.end(), '\r', ' ');
    return escapedForMessage(line);
}

} // namespace

Command commandFromUsage(std::string_view usage, std::string_view summary, CommandFunction run)
{
    return Command{usage.substr(0, usage.find(' ')), usage, summary, run};
}

bool registerCommand(const Command& command)
{
    Table& t = table();
    const std::lock_guard lock(t.mutex);
    const bool known = std::any_of(t.commands.begin(), t.commands.end(),
                                   [&](const Command& c) { return c.name == command.name; });
    if (!known && command.run != nullptr) {
        t.commands.push_back(command);
    }
    return true;
}

std::vector<Command> commands()
{
    Table& t = table();
    std::vector<Command> sorted;
    {
        const std::lock_guard lock(t.mutex);
        sorted = t.commands;
    }
    std::sort(sorted.begin(), sorted.end(),
              [](const Command& a, const Command& b) { return a.name < b.name; });
    return sorted;
}

std::optional<Command> findCommand(std::string_view name)
{
    Table& t = table();
    const std::lock_guard lock(t.mutex);
    const auto it =
        std::find_if(t.commands.begin(), t.commands.end(), [&](const Command& c) { return c.name == name; });
    return it == t.commands.end() ? std::nullopt : std::optional<Command>(*it);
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
    if (device.__createDev()) {
        return true;
    }
    failWith(io, "cannot open the keyboard", device.lastError());
    return false;
}

} // namespace tr60::cli
