// tr60ctl profile set-colour: one colour for some keys, or for all, of a
// profile, saved in one replacement.
#include <algorithm>
#include <cctype>
#include <optional>

#include "cli/ProfileCommands.h"
#include "cli/ProfileSet.h"
#include "platform/Hex.h"

namespace tr60::cli {
namespace {

bool component(std::string_view text, int& value)
{
    if (text.empty() || text.size() > 3 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    value = std::stoi(std::string(text));
    return value <= 255;
}

// "#rrggbb" or "r,g,b".
std::optional<KeyColour> colourOfWord(const std::string& word)
{
    if (word.size() == 7 && word[0] == '#') {
        int v[6];
        for (int i = 0; i < 6; ++i) {
            v[i] = hexDigitValue(word[static_cast<std::size_t>(i) + 1]);
            if (v[i] < 0)
                return std::nullopt;
        }
        return KeyColour{v[0] * 16 + v[1], v[2] * 16 + v[3], v[4] * 16 + v[5]};
    }
    const std::size_t first = word.find(',');
    const std::size_t second = first == std::string::npos ? first : word.find(',', first + 1);
    if (second == std::string::npos || word.find(',', second + 1) != std::string::npos)
        return std::nullopt;
    const std::string_view all(word);
    KeyColour colour;
    if (!component(all.substr(0, first), colour.red) ||
        !component(all.substr(first + 1, second - first - 1), colour.green) ||
        !component(all.substr(second + 1), colour.blue))
        return std::nullopt;
    return colour;
}

} // namespace

const char* const kProfileSetColourUsage = "profile set-colour FILE (KEY... | --all) COLOUR";

int profileSetColour(std::span<const std::string> args, CommandIo& io)
{
    const std::string usage = "usage: tr60ctl " + std::string(kProfileSetColourUsage);
    const bool all = std::find(args.begin(), args.end(), "--all") != args.end();
    std::vector<std::string> words;
    for (const std::string& arg : args) {
        if (arg == "--all")
            continue;
        if (arg.rfind("--", 0) == 0)
            return usageError(io, "unknown option \"" + arg + "\"; " + usage);
        words.push_back(arg);
    }
    // FILE, the keys (none with --all), COLOUR.
    if (words.size() < 2 || (all ? words.size() != 2 : words.size() < 3))
        return usageError(io, usage);
    const std::optional<KeyColour> colour = colourOfWord(words.back());
    if (!colour)
        return usageError(io, "bad colour \"" + words.back() + "\" (#rrggbb or r,g,b with 0 to 255)");
    std::array<bool, kKeyRows> selected{};
    if (all)
        selected.fill(true); // entry 0 too, as "Set All" does
    for (std::size_t i = 1; i + 1 < words.size(); ++i) {
        std::string reason;
        const auto key = keyOfWord(words[i], reason);
        if (!key)
            return usageError(io, reason);
        selected[static_cast<std::size_t>(*key)] = true;
    }
    const auto config = clearedConfiguration();
    if (!loadProfileFor(*config, words[0], io))
        return kExitFailure;
    config->colours.setSelected(selected, *colour);
    if (!saveProfileFor(*config, words[0], io))
        return kExitFailure;
    const auto count = std::count(selected.begin() + 1, selected.end(), true);
    char hex[8];
    std::snprintf(hex, sizeof hex, "#%02x%02x%02x", colour->red, colour->green, colour->blue);
    io.out << count << (count == 1 ? " key" : " keys") << " set to " << hex << '\n';
    return kExitOk;
}

} // namespace tr60::cli
