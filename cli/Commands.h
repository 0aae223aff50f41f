// tr60ctl's commands: one table of them (cli/Commands.cpp).
//
//   tr60ctl [--simulate[=STATE]] [--trace=FILE] COMMAND [ARGS...]
//
// A command is a function that gets its own arguments (the words after its
// name) and the output and error streams, and returns an exit code: 0 done,
// 1 failed (one line on the error stream saying what failed and what to do),
// 2 wrong usage. The global options are already in `io.ports` when it runs;
// a device it opens through openKeyboard reaches the keyboard the user chose.
//
// Adding a command: write its function beside its kin (device, profile or
// transfer commands), declare it in that file's header and add one line to
// the table in cli/Commands.cpp. `--help` lists the commands by name.
#pragma once

#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "device/ReportPort.h"
#include "model/DeviceJobs.h"
#include "platform/Result.h"

class CTR51HWI;

namespace tr60::cli {

enum ExitCode : int {
    kExitOk = 0,
    kExitFailure = 1,
    kExitUsage = 2,
};

// What a command works with besides its arguments.
struct CommandIo {
    std::ostream& out;
    std::ostream& err;
    // True when `out` is a terminal: progress bars are drawn only then.
    bool outIsTerminal = false;
    // The keyboard to talk to (runTr60ctl lays the global options over it).
    PortOptions ports{};
    // The waits of the transfer commands: the desktop program's unless a
    // test shortens them.
    JobTiming transferTiming{};
};

using CommandFunction = int (*)(std::span<const std::string> args, CommandIo& io);

struct Command {
    std::string_view name;    // the word on the command line
    std::string_view usage;   // "firmware FILE"
    std::string_view summary; // one line for --help
    CommandFunction run = nullptr;
};

// A command named after the first word of `usage`.
constexpr Command commandFromUsage(std::string_view usage, std::string_view summary, CommandFunction run)
{
    return Command{usage.substr(0, usage.find(' ')), usage, summary, run};
}

// The table, sorted by name.
std::vector<Command> commands();
std::optional<Command> findCommand(std::string_view name);

// Writes "tr60ctl: <message>" as one line to the error stream (line breaks
// in the message become blanks, other control bytes \xNN) and returns
// kExitFailure.
int fail(CommandIo& io, std::string_view message);

// The next step after a failure of the exchange with the keyboard.
inline constexpr std::string_view kCheckTheCable = "; check the cable and try again";

// A layer's result as tr60ctl says it: in English, followed by
// kCheckTheCable when the failure is one of the link to the keyboard
// (concernsTheLink).
template <class Code> std::string resultText(const Result<Code>& result)
{
    std::string text = renderResult(result, "en-US");
    if (concernsTheLink(result.code()))
        text += kCheckTheCable;
    return text;
}

// fail() with "<what>: <resultText>".
template <class Code> int failWith(CommandIo& io, std::string_view what, const Result<Code>& result)
{
    return fail(io, std::string(what) + ": " + resultText(result));
}
// The same for wrong usage; adds "see tr60ctl --help" and returns kExitUsage.
int usageError(CommandIo& io, std::string_view message);
// kExitUsage with a message when `args` has not exactly `count` words.
bool expectArguments(std::span<const std::string> args, std::size_t count, std::string_view usage,
                     CommandIo& io, int& exitCode);

// Opens the keyboard `io.ports` name on `device`; on failure writes "cannot
// open the keyboard: <reason>" and returns false.
bool openKeyboard(CTR51HWI& device, CommandIo& io);

} // namespace tr60::cli
