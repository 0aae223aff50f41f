#include "device/PortArguments.h"

namespace tr60 {
namespace {

constexpr std::string_view kSimulate = "--simulate";
constexpr std::string_view kTrace = "--trace";

// The value of "NAME=VALUE", or nothing when `word` is not of that form.
std::optional<std::string_view> valueOf(std::string_view word, std::string_view name)
{
    if (word.size() <= name.size() || word.substr(0, name.size()) != name || word[name.size()] != '=')
        return std::nullopt;
    return word.substr(name.size() + 1);
}

PortArgument traceTo(std::string_view path, PortOptions& options, std::string& reason)
{
    if (path.empty()) {
        reason = "--trace needs a file name (--trace=FILE)";
        return PortArgument::malformed;
    }
    options.tracePath = std::string(path);
    return PortArgument::taken;
}

} // namespace

PortArgument takePortArgument(std::string_view word, std::optional<std::string_view> next,
                              PortOptions& options, std::string& reason)
{
    if (word == kSimulate) {
        options.simulatedStatePath = defaultSimulatedStatePath();
        return PortArgument::taken;
    }
    if (const auto state = valueOf(word, kSimulate)) {
        options.simulatedStatePath = state->empty() ? defaultSimulatedStatePath() : std::string(*state);
        return PortArgument::taken;
    }
    if (const auto path = valueOf(word, kTrace))
        return traceTo(*path, options, reason);
    if (word == kTrace) {
        // "--trace --simulate" leaves out the file, it does not name one:
        // taking the option as the trace would reach the real keyboard.
        if (next && next->starts_with('-')) {
            reason =
                "--trace needs a file name (--trace=FILE), not the option \"" + std::string(*next) + "\"";
            return PortArgument::malformed;
        }
        const PortArgument result = traceTo(next.value_or(std::string_view()), options, reason);
        return result == PortArgument::taken ? PortArgument::takenWithNext : result;
    }
    return PortArgument::other;
}

} // namespace tr60
