#include "cli/Cli.h"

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
    std::optional<std::string> simulate; // "" for the default state file
    std::optional<std::string> trace;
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
        } else if (word == "--version") {
            options.version = true;
        } else if (word == "--simulate") {
            options.simulate = "";
        } else if (startsWith(word, "--simulate=")) {
            options.simulate = word.substr(std::string_view("--simulate=").size());
        } else if (startsWith(word, "--trace=")) {
            options.trace = word.substr(std::string_view("--trace=").size());
            if (options.trace->empty()) {
                usageError(io, "--trace needs a file name (--trace=FILE)");
                return false;
            }
        } else if (word == "--trace") {
            if (next + 1 >= args.size()) {
                usageError(io, "--trace needs a file name (--trace=FILE)");
                return false;
            }
            options.trace = args[++next];
        } else {
            usageError(io, "unknown option \"" + word + "\"");
            return false;
        }
    }
    return true;
}

PortOptions portOptionsFor(const GlobalOptions& options, const PortOptions& base)
{
    PortOptions result = base;
    if (options.simulate) {
        result.simulatedStatePath =
            options.simulate->empty() ? defaultSimulatedStatePath() : *options.simulate;
    }
    if (options.trace) {
        result.tracePath = *options.trace;
    }
    applyEnvironment(result);
    return result;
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

int runTr60ctl(std::span<const std::string> args, CommandIo& io, const PortOptions& base)
{
    GlobalOptions options;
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
    for (const std::string& word : args.subspan(next + 1)) {
        if (startsWith(word, "--simulate") || startsWith(word, "--trace")) {
            return usageError(io, "\"" + word + "\" goes before the command: tr60ctl " + word + " " +
                                      args[next] + " ...");
        }
    }
    setPortOptions(portOptionsFor(options, base));
    return command->run(args.subspan(next + 1), io);
}

} // namespace tr60::cli
