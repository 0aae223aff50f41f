#include "app/ProgramOptions.h"

#include <string_view>

namespace tr60 {
namespace {

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

}  // namespace

bool parseProgramOptions(const std::vector<std::string>& args, ProgramOptions& options, std::string& reason)
{
    constexpr std::string_view simulate = "--simulate=";
    constexpr std::string_view trace = "--trace=";
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        if (word == "--help" || word == "-h") {
            options.help = true;
        } else if (word == "--simulate") {
            options.ports.simulatedStatePath = defaultSimulatedStatePath();
        } else if (startsWith(word, simulate)) {
            const std::string path = word.substr(simulate.size());
            options.ports.simulatedStatePath = path.empty() ? defaultSimulatedStatePath() : path;
        } else if (startsWith(word, trace) || word == "--trace") {
            std::string path;
            if (word == "--trace" && i + 1 < args.size())
                path = args[++i];
            else if (word != "--trace")
                path = word.substr(trace.size());
            if (path.empty()) {
                reason = "--trace needs a file name (--trace=FILE)";
                return false;
            }
            options.ports.tracePath = path;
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

}  // namespace tr60
