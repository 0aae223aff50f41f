#include "app/ProgramOptions.h"

#include <optional>
#include <string_view>

#include "device/PortArguments.h"

namespace tr60 {

bool parseProgramOptions(const std::vector<std::string>& args, ProgramOptions& options, std::string& reason)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        const auto next = i + 1 < args.size() ? std::optional<std::string_view>(args[i + 1]) : std::nullopt;
        switch (takePortArgument(word, next, options.ports, reason)) {
        case PortArgument::takenWithNext:
            ++i;
            continue;
        case PortArgument::taken:
            continue;
        case PortArgument::malformed:
            return false;
        case PortArgument::other:
            break;
        }
        if (word == "--help" || word == "-h") {
            options.help = true;
        } else {
            reason = "unknown argument \"" + word + "\"";
            return false;
        }
    }
    applyEnvironment(options.ports);
    return true;
}

std::string programUsage()
{
    return "Usage: TR60 [--simulate[=STATE]] [--trace=FILE]\n"
           "  --simulate[=STATE]  use the simulated keyboard, keeping its memory in STATE\n"
           "                      (default " +
           defaultSimulatedStatePath() +
           ")\n"
           "  --trace=FILE        append every report exchanged with the keyboard to FILE\n"
           "Environment: TR60_SIMULATE=STATE and TR60_TRACE=FILE act like the options.\n";
}

} // namespace tr60
