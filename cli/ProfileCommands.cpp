// tr60ctl profile new|show|resave: profiles without a keyboard; and what the
// transfer commands share with them.
#include "cli/ProfileCommands.h"

#include <cstdio>

#include "cli/ProfileSet.h"
#include "platform/MessageText.h"
#include "profile/Profile.h"

namespace tr60::cli {

std::unique_ptr<ConfigContext> clearedConfiguration()
{
    auto config = std::make_unique<ConfigContext>();
    config->setUpCatalogues();
    config->currentLevel = 0;
    config->reset();
    return config;
}

bool loadProfileFor(ConfigContext& config, const std::string& path, CommandIo& io)
{
    const ProfileResult loaded = loadProfile(config, path);
    if (loaded)
        return true;
    fail(io, "cannot load the profile: " + renderResult(loaded, kLanguageEnglish));
    return false;
}

bool saveProfileFor(const ConfigContext& config, const std::string& path, CommandIo& io)
{
    const ProfileResult saved = saveProfile(config, path);
    if (saved)
        return true;
    fail(io, "cannot save the profile: " + renderResult(saved, kLanguageEnglish));
    return false;
}

const char* layerName(const ConfigContext& config, int level)
{
    return kLayerNames[static_cast<std::size_t>(level)].in(config.language);
}

namespace {

std::string hexColour(const KeyColour& colour)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", static_cast<unsigned>(colour.red) & 0xFFu,
                  static_cast<unsigned>(colour.green) & 0xFFu, static_cast<unsigned>(colour.blue) & 0xFFu);
    return text;
}

// Length of the UTF-8 sequence at text[i], or 0 when it is not valid.
std::size_t utf8SequenceLength(std::string_view text, std::size_t i)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    char32_t c = 0;
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        c = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        c = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        c = lead & 0x07u;
    } else {
        return 0;
    }
    if (i + length > text.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0u) != 0x80u)
            return 0;
        c = (c << 6) | (byte(i + k) & 0x3Fu);
    }
    const bool overlong = (length == 3 && c < 0x800) || (length == 4 && c < 0x10000);
    const bool invalid = c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF);
    return overlong || invalid ? 0 : length;
}

// A JSON string; bytes that are not UTF-8 become U+FFFD.
std::string jsonString(std::string_view text)
{
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size();) {
        const char ch = text[i];
        const std::size_t length = utf8SequenceLength(text, i);
        if (length == 0) {
            out += "\\ufffd";
            ++i;
            continue;
        }
        if (length > 1) {
            out.append(text.substr(i, length));
        } else if (ch == '"' || ch == '\\') {
            out += '\\';
            out += ch;
        } else if (static_cast<unsigned char>(ch) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(ch));
            out += escaped;
        } else {
            out += ch;
        }
        i += length;
    }
    return out + "\"";
}

// Every assigned cell, key by key and level 0 before level 1.
template <class Show> void forEachAssigned(const ConfigContext& config, Show show)
{
    for (int key = 1; key <= kKeyCount; ++key) {
        for (int level = 0; level < kLevelCount; ++level) {
            if (config.modeAt(key, level) != kModeNone)
                show(key, level, config.modeAt(key, level));
        }
    }
}

void showText(const ConfigContext& config, std::ostream& out)
{
    out << "# key\tlabel\tlayer\tmode\tdescription\n";
    forEachAssigned(config, [&](int key, int level, int mode) {
        const std::string_view modeName = config.modeName(mode);
        out << key << '\t' << layoutOf(key)->label << '\t' << layerName(config, level) << '\t'
            << (modeName.empty() ? "mode " + std::to_string(mode) : std::string(modeName)) << '\t'
            << escapedForMessage(config.describe(key, level)) << '\n';
        // A write to the keyboard would refuse this cell: say so beside it.
        if (const ModelResult writable = config.cellWritable(key, level); !writable)
            out << "# " << escapedForMessage(renderResult(writable, config.language)) << '\n';
    });
    out << "# key\tlabel\tcolour\n";
    for (int key = 1; key <= kKeyCount; ++key)
        out << key << '\t' << layoutOf(key)->label << '\t' << hexColour(config.colours[key]) << '\n';
}

void showJson(const ConfigContext& config, std::ostream& out)
{
    out << "{\"keys\":[";
    bool first = true;
    forEachAssigned(config, [&](int key, int level, int mode) {
        out << (first ? "" : ",") << "\n{\"key\":" << key << ",\"label\":" << jsonString(layoutOf(key)->label)
            << ",\"level\":" << level << ",\"layer\":" << jsonString(layerName(config, level))
            << ",\"mode\":" << mode << ",\"modeName\":" << jsonString(config.modeName(mode))
            << ",\"code\":" << config.codeAt(key, level)
            << ",\"description\":" << jsonString(config.describe(key, level)) << ",\"items\":[";
        const ActionList& list = config.listAt(key, level);
        for (std::size_t i = 0; i < list.size(); ++i)
            out << (i ? "," : "") << jsonString(list.itemAt(i));
        out << "],\"cycles\":" << list.Cycles << ",\"isAutoInterval\":" << list.IsAutoInterval
            << ",\"delay\":" << list.Delay << ",\"playMode\":" << list.PlayMode;
        if (const ModelResult writable = config.cellWritable(key, level); !writable)
            out << ",\"notWritable\":" << jsonString(renderResult(writable, config.language));
        out << "}";
        first = false;
    });
    out << "\n],\"colours\":[";
    for (int key = 1; key <= kKeyCount; ++key) {
        const KeyColour& c = config.colours[key];
        out << (key > 1 ? "," : "") << "\n{\"key\":" << key
            << ",\"label\":" << jsonString(layoutOf(key)->label) << ",\"red\":" << c.red
            << ",\"green\":" << c.green << ",\"blue\":" << c.blue << ",\"hex\":" << jsonString(hexColour(c))
            << "}";
    }
    out << "\n]}\n";
}

constexpr const char* kShowUsage = "usage: tr60ctl profile show FILE [--lang=en-US|zh-CN] [--json]";
constexpr std::string_view kProfileUsage =
    "profile new OUT | show FILE [--lang=en-US|zh-CN] [--json] | resave IN OUT | set FILE KEY ... | "
    "set-colour FILE (KEY... | --all) COLOUR";

int profileNew(std::span<const std::string> args, CommandIo& io)
{
    int code = kExitOk;
    if (!expectArguments(args, 1, "profile new OUT", io, code))
        return code;
    const auto config = clearedConfiguration();
    return saveProfileFor(*config, args[0], io) ? kExitOk : kExitFailure;
}

int profileShow(std::span<const std::string> args, CommandIo& io)
{
    std::string path;
    std::string language = kLanguageEnglish;
    bool json = false;
    for (const std::string& arg : args) {
        if (arg == "--json") {
            json = true;
        } else if (arg.rfind("--lang=", 0) == 0) {
            language = arg.substr(7);
            if (language != kLanguageEnglish && language != kLanguageChinese)
                return usageError(io, "unknown language \"" + language + "\" (en-US or zh-CN)");
        } else if (arg.rfind("--", 0) == 0 || !path.empty()) {
            return usageError(io, kShowUsage);
        } else {
            path = arg;
        }
    }
    if (path.empty())
        return usageError(io, kShowUsage);
    const auto config = clearedConfiguration();
    if (!loadProfileFor(*config, path, io))
        return kExitFailure;
    config->language = language;
    if (json)
        showJson(*config, io.out);
    else
        showText(*config, io.out);
    return kExitOk;
}

int profileResave(std::span<const std::string> args, CommandIo& io)
{
    int code = kExitOk;
    if (!expectArguments(args, 2, "profile resave IN OUT", io, code))
        return code;
    const auto config = clearedConfiguration();
    if (!loadProfileFor(*config, args[0], io))
        return kExitFailure;
    return saveProfileFor(*config, args[1], io) ? kExitOk : kExitFailure;
}

} // namespace

int profileCommand(std::span<const std::string> args, CommandIo& io)
{
    if (args.empty())
        return usageError(io, "usage: tr60ctl " + std::string(kProfileUsage));
    const std::string& sub = args[0];
    const auto rest = args.subspan(1);
    if (sub == "new")
        return profileNew(rest, io);
    if (sub == "show")
        return profileShow(rest, io);
    if (sub == "resave")
        return profileResave(rest, io);
    if (sub == "set")
        return profileSet(rest, io);
    if (sub == "set-colour")
        return profileSetColour(rest, io);
    return usageError(io, "unknown profile command \"" + sub + "\"; usage: tr60ctl " +
                              std::string(kProfileUsage));
}

} // namespace tr60::cli
