// tr60ctl's commands: a table that every command adds itself to.
//
//   tr60ctl [--simulate[=STATE]] [--trace=FILE] COMMAND [ARGS...]
//
// A command is a function that gets its own arguments (the words after its
// name) and the output and error streams, and returns an exit code: 0 done,
// 1 failed (one line on the error stream saying what failed and what to do),
// 2 wrong usage. The global options are already applied to the process's
// port options (device/ReportPort.h) when it runs, so a plain CTR51HWI
// reaches the keyboard the user chose.
//
// Adding a command takes one line in its own source file, for instance in
// cli/ProfileCommands.cpp:
//
//   namespace {
//   int profileCommand(std::span<const std::string> args, tr60::cli::CommandIo& io) { ... }
//   }
//   TR60_COMMAND("profile new|show|resave FILE", "create, show or re-save a profile", profileCommand);
//
// and the file's name in target_sources(tr60cli ...) in cli/CMakeLists.txt.
// The table fills itself while the program starts (tr60ctl and the tests
// link the whole tr60cli archive through the target tr60::cli, so no
// registration is dropped by the linker). `--help` lists the commands by name.
#pragma once

#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Result.h"

class CTR51HWI;

namespace tr60::cli {

enum ExitCode : int {
    kExitOk = 0,
    kExitFailure = 1,
    kExitUsage = 2,
};

struct CommandIo {
    std::ostream& out;
    std::ostream& err;
    // True when `out` is a terminal: progress bars are drawn only then.
    bool outIsTerminal = false;
};

using CommandFunction = int (*)(std::span<const std::string> args, CommandIo& io);

struct Command {
    std::string_view name;    // the word on the command line
    std::string_view usage;   // "firmware FILE"
    std::string_view summary; // one line for --help
    CommandFunction run = nullptr;
};

// A command named after the first word of `usage`.
Command commandFromUsage(std::string_view usage, std::string_view summary, CommandFunction run);

// Adds a command to the table; always true (for static initialisers). A
// second command of the same name replaces nothing: the first one stays.
bool registerCommand(const Command& command);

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

// Opens the keyboard; on failure writes "cannot open the keyboard: <reason>"
// and returns false.
bool openKeyboard(CTR51HWI& device, CommandIo& io);

} // namespace tr60::cli

// TR60_COMMAND(usage, summary, function): registers `function` under the
// first word of `usage`.
#define TR60_COMMAND_JOIN2(a, b) a##b
#define TR60_COMMAND_JOIN(a, b) TR60_COMMAND_JOIN2(a, b)
#define TR60_COMMAND(usage, summary, function)                                                               \
    [[maybe_unused]] static const bool TR60_COMMAND_JOIN(tr60RegisteredCommand_, __COUNTER__) =              \
        ::tr60::cli::registerCommand(::tr60::cli::commandFromUsage(usage, summary, function))
