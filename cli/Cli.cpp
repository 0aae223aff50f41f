#include "cli/Cli.h"

#include "device/PortArguments.h"

#include <algorithm>
#include <optional>
#include <string_view>

#ifndef TR60_VERSION
#define TR60_VERSION "unknown"
#endif

namespace tr60::cli {
namespace {

struct GlobalOptions {
    bool help = false;
    bool version = false;
    PortOptions ports;
};

bool startsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

// Reads options up to the command's name; `next` is then that name's index.
// Returns false after reporting wrong usage.
bool parseGlobalOptions(std::span<const std::string> args, GlobalOptions& options, std::size_t& next,
                        CommandIo& io)
{
    for (next = 0; next < args.size(); ++next) {
        const std::string& word = args[next];
        if (word == "--") {
            ++next;
            return true;
        }
        if (!startsWith(word, "-")) {
            return true;
        }
        if (word == "--help" || word == "-h") {
            options.help = true;
            continue;
        }
        if (word == "--version") {
            options.version = true;
            continue;
        }
        const std::optional<std::string_view> following =
            next + 1 < args.size() ? std::optional<std::string_view>(args[next + 1]) : std::nullopt;
        std::string reason;
        switch (takePortArgument(word, following, options.ports, reason)) {
        case PortArgument::taken:
            break;
        case PortArgument::takenWithNext:
            ++next;
            break;
        case PortArgument::malformed:
            usageError(io, reason);
            return false;
        case PortArgument::other:
            usageError(io, "unknown option \"" + word + "\"");
            return false;
        }
    }
    return true;
}

} // namespace

std::string helpText()
{
    std::string text = "Usage: tr60ctl [--simulate[=STATE]] [--trace=FILE] COMMAND [ARGS...]\n"
                       "Talks to a TR60 keyboard (or the simulated one).\n\nCommands:\n";
    for (const Command& command : commands()) {
        std::string usage(command.usage);
        usage.resize(std::max<std::size_t>(usage.size() + 2, 34), ' ');
        text += "  " + usage + std::string(command.summary) + "\n";
    }
    text += "\nOptions:\n"
            "  --simulate[=STATE]  use the simulated keyboard, keeping its memory in the\n"
            "                      file STATE (default $XDG_STATE_HOME/tr60/simulated-keyboard.txt)\n"
            "  --trace=FILE        append every report exchanged with the keyboard to FILE\n"
            "  --help              show this text\n"
            "  --version           show the program's version\n"
            "\nEnvironment: TR60_SIMULATE=STATE and TR60_TRACE=FILE act like the options.\n"
            "Exit status: 0 done, 1 failed, 2 wrong usage.\n";
    return text;
}

int runTr60ctl(std::span<const std::string> args, CommandIo& io)
{
    GlobalOptions options;
    options.ports = io.ports;
    std::size_t next = 0;
    if (!parseGlobalOptions(args, options, next, io)) {
        return kExitUsage;
    }
    if (options.help) {
        io.out << helpText();
        return kExitOk;
    }
    if (options.version) {
        io.out << "tr60ctl " << TR60_VERSION << '\n';
        return kExitOk;
    }
    if (next >= args.size()) {
        return usageError(io, "no command given");
    }
    const std::optional<Command> command = findCommand(args[next]);
    if (!command) {
        return usageError(io, "unknown command \"" + args[next] + "\"");
    }
    const auto commandWords = args.subspan(next + 1);
    for (std::size_t i = 0; i < commandWords.size(); ++i) {
        const std::string& word = commandWords[i];
        // No command takes an empty word: it is a file name or a value left
        // out (tr60ctl profile new "$OUT" with OUT unset).
        if (word.empty()) {
            return usageError(io,
                              "argument " + std::to_string(i + 1) + " of \"" + args[next] + "\" is empty");
        }
        if (startsWith(word, "--simulate") || startsWith(word, "--trace")) {
            return usageError(io, "\"" + word + "\" goes before the command: tr60ctl " + word + " " +
                                      args[next] + " ...");
        }
    }
    applyEnvironment(options.ports);
    CommandIo commandIo = io;
    commandIo.ports = options.ports;
    return command->run(commandWords, commandIo);
}

} // namespace tr60::cli
