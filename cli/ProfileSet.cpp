// tr60ctl profile set: gives one key of a profile its function as the key
// settings dialog does, through the same opening and "OK" rules
// (model/KeyMapEdit.h), and saves the profile in one replacement.
#include "cli/ProfileSet.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>

#include "catalog/ActionCodes.h"
#include "catalog/Layout.h"
#include "cli/ProfileCommands.h"
#include "model/KeyMapEdit.h"
#include "platform/FileAccess.h"

namespace tr60::cli {
namespace {

constexpr std::uint64_t kStepsFileLimit = 1 << 20;
constexpr int kLongestDelay = 65535;

struct Refusal {
    int exitCode;
    std::string reason;
};

// Splits at `separator`; a backslash takes the next character as it is
// ("\+", "\,", "\\").
std::optional<std::vector<std::string>> splitNames(std::string_view value, char separator)
{
    std::vector<std::string> names(1);
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '\\') {
            if (i + 1 == value.size())
                return std::nullopt;
            names.back() += value[++i];
        } else if (c == separator) {
            names.emplace_back();
        } else {
            names.back() += c;
        }
    }
    return names;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

// A key label ("F1", "Caps Lock", any case) or number 1..84.
std::optional<int> keyOfWord(const std::string& word, std::string& reason)
{
    if (!word.empty() && std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        const int number = word.size() <= 3 ? std::stoi(word) : 0;
        if (layoutOf(number) != nullptr)
            return number;
        reason = "no key number " + word + " (keys are 1 to 84)";
        return std::nullopt;
    }
    std::vector<int> matches;
    for (const KeyLayout& key : keyLayouts()) {
        if (equalsIgnoringCase(key.label, word))
            matches.push_back(key.key);
    }
    if (matches.size() == 1)
        return matches.front();
    if (matches.empty()) {
        reason =
            "unknown key \"" + word + "\" (a label of the keyboard, such as F1 or Caps Lock, or 1 to 84)";
    } else {
        reason = "\"" + word + "\" names " + std::to_string(matches.size()) + " keys: give its number (";
        for (std::size_t i = 0; i < matches.size(); ++i)
            reason += (i ? " or " : "") + std::to_string(matches[i]);
        reason += ")";
    }
    return std::nullopt;
}

namespace {

// A key of the keyboard by its catalogue name: the name a combination or
// emulation holds, and its virtual-key value.
struct NamedKey {
    std::string name;
    int vk;
};
std::optional<NamedKey> keyOfName(const ConfigContext& config, const std::string& name)
{
    const int code = config.catalogues.codeOfName(name);
    if (code <= 0 || category(code) != kModeSingle)
        return std::nullopt;
    const int vk = config.catalogues.vkOf(code);
    return NamedKey{keyItemText(config.catalogues, vk), vk};
}

std::optional<ActionList> keyList(const ConfigContext& config, std::string_view value, char separator,
                                  int viewSize, std::string& reason)
{
    const auto names = splitNames(value, separator);
    if (!names) {
        reason = "\"" + std::string(value) + "\" ends in a lone backslash";
        return std::nullopt;
    }
    if (names->size() > kComboItemLimit) {
        reason = "\"" + std::string(value) + "\" holds " + std::to_string(names->size()) + " keys (at most " +
                 std::to_string(kComboItemLimit) + ")";
        return std::nullopt;
    }
    ActionList list(viewSize);
    for (const std::string& name : *names) {
        const auto key = keyOfName(config, name);
        if (!key) {
            reason = name.empty()
                         ? "an empty key name in \"" + std::string(value) + "\""
                         : "unknown key name \"" + name + "\" (the names tr60ctl profile show prints)";
            return std::nullopt;
        }
        list.pushItem(key->name);
    }
    return list;
}

// A function of page 4..7 by its name in either language, or by its
// catalogue name.
std::optional<int> functionOfName(const ConfigContext& config, int page, const std::string& name)
{
    for (const OfferedFunction& function : offeredFunctions(page)) {
        if (name == function.name.zh || equalsIgnoringCase(name, function.name.en) ||
            name == config.catalogues.nameOfCode(function.code))
            return function.code;
    }
    return std::nullopt;
}

std::string_view trimmed(std::string_view line)
{
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.front())))
        line.remove_prefix(1);
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back())))
        line.remove_suffix(1);
    return line;
}

bool numberIn(std::string_view text, int minimum, int maximum, int& value)
{
    long long number = 0;
    if (!parseDigits(text, number) || number < minimum || number > maximum)
        return false;
    value = static_cast<int>(number);
    return true;
}

// A recorded delay as the record list holds it: "<N ms>".
bool isDelayStep(std::string_view step)
{
    if (step.size() > 4 && step.front() == '<' && step.substr(step.size() - 4) == " ms>") {
        int delay = 0;
        return numberIn(step.substr(1, step.size() - 5), 0, kLongestDelay, delay);
    }
    return false;
}

// A key or mouse step as the record list holds it: "NAME Down", "NAME UP",
// or a mouse step's bare name.
bool isKeyOrMouseStep(const ConfigContext& config, std::string_view step)
{
    for (std::string_view suffix : {std::string_view(" Down"), std::string_view(" UP")}) {
        if (step.size() > suffix.size() && step.substr(step.size() - suffix.size()) == suffix)
            return keyOfName(config, std::string(step.substr(0, step.size() - suffix.size()))).has_value();
    }
    for (int code = kMouseKeyLeftCode; code <= kMouseCodeLast; ++code) {
        if (step == config.catalogues.nameOfCode(code))
            return true;
    }
    return false;
}

// A steps file in another order than the keyboard reads a macro in would
// play other keys and delays than it says (a step taken as a delay, a delay
// as a key, the last step dropped): refused at the line of the first item out
// of place. `lines` says where each item stands in the file.
std::optional<std::string> orderFault(const ActionList& macro, const std::vector<std::size_t>& lines,
                                      const std::string& path)
{
    const std::optional<MacroItemOutOfPlace> misplaced = macroItemOutOfPlace(macro);
    if (!misplaced)
        return std::nullopt;
    return path + " line " + std::to_string(lines[misplaced->index]) + ": \"" +
           macro.itemAt(misplaced->index) + "\" " + std::string(misplaced->fault.en) +
           (macro.IsAutoInterval == 1
                ? "; with auto-delay a macro holds steps alone"
                : "; with recorded delays steps and delays alternate, starting and ending "
                  "with a step (\"<0 ms>\" for none), or give auto-delay");
}

// The steps file: one step a line, "#" comments, and the play settings
// "cycles=N", "delay=N", "play-mode=0|1|2" and "auto-delay".
std::optional<ActionList> macroFromFile(const ConfigContext& config, const std::string& path,
                                        std::string& reason)
{
    std::string bytes;
    const FileResult read = readWholeFile(path, kStepsFileLimit, bytes);
    if (!read) {
        reason = "cannot read the steps file: " + renderResult(read, kLanguageEnglishTag);
        return std::nullopt;
    }
    ActionList macro(kMacroViewSize);
    std::vector<std::size_t> lines;
    std::size_t lineNumber = 0;
    std::string_view rest(bytes);
    while (!rest.empty()) {
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        const std::string_view line = trimmed(rest.substr(0, end));
        rest.remove_prefix(std::min(end + 1, rest.size()));
        ++lineNumber;
        const std::string where = path + " line " + std::to_string(lineNumber) + ": ";
        if (line.empty() || line.front() == '#')
            continue;
        if (line == "auto-delay") {
            macro.IsAutoInterval = 1;
        } else if (line.rfind("cycles=", 0) == 0) {
            if (!numberIn(line.substr(7), kCyclesMin, kCyclesMax, macro.Cycles)) {
                reason = where + "cycles \"" + std::string(line.substr(7)) + "\" is not 1 to 255";
                return std::nullopt;
            }
        } else if (line.rfind("delay=", 0) == 0) {
            if (!numberIn(line.substr(6), 0, kMacroDelayMax, macro.Delay)) {
                reason = where + "delay \"" + std::string(line.substr(6)) + "\" is not 0 to 60000";
                return std::nullopt;
            }
        } else if (line.rfind("play-mode=", 0) == 0) {
            if (!numberIn(line.substr(10), 0, 2, macro.PlayMode)) {
                reason = where + "play mode \"" + std::string(line.substr(10)) + "\" is not 0, 1 or 2";
                return std::nullopt;
            }
        } else if (isDelayStep(line) || isKeyOrMouseStep(config, line)) {
            if (macro.size() >= kAutoDelayMacroItemLimit) {
                reason = where + "more than " + std::to_string(kAutoDelayMacroItemLimit) + " steps";
                return std::nullopt;
            }
            macro.pushItem(std::string(line));
            lines.push_back(lineNumber);
        } else {
            reason = where + "\"" + std::string(line) +
                     "\" is not a step (\"A Down\", \"A UP\", \"<30 ms>\", a mouse step) or a setting";
            return std::nullopt;
        }
    }
    const std::size_t limit = macro.IsAutoInterval == 1 ? kAutoDelayMacroItemLimit : kRecordedMacroItemLimit;
    if (macro.empty()) {
        reason = path + " holds no steps";
        return std::nullopt;
    }
    if (macro.size() > limit) {
        reason = path + " holds " + std::to_string(macro.size()) + " steps; with recorded delays at most " +
                 std::to_string(kRecordedMacroItemLimit) + " (add auto-delay for up to " +
                 std::to_string(kAutoDelayMacroItemLimit) + ")";
        return std::nullopt;
    }
    if (std::optional<std::string> fault = orderFault(macro, lines, path)) {
        reason = std::move(*fault);
        return std::nullopt;
    }
    return macro;
}

// The function options and what each one's value names (none for --clear).
struct FunctionOption {
    const char* name;
    const char* value;
};
constexpr FunctionOption kFunctionOptions[] = {
    {"--single", "NAME"},     {"--combo", "NAME+NAME..."}, {"--emulate", "NAME,NAME..."},
    {"--macro", "STEPSFILE"}, {"--multimedia", "NAME"},    {"--mouse", "NAME"},
    {"--function", "NAME"},   {"--power", "NAME"},         {"--clear", nullptr}};

// What the user would choose on the dialog's page, then "OK".
std::optional<Refusal> choose(ConfigContext& config, KeyMapEdit& edit, const std::string& option,
                              const std::string& value)
{
    std::string reason;
    auto refuse = [&](int code) { return Refusal{code, reason}; };
    auto takeList = [&](int page, std::optional<ActionList> list) -> std::optional<Refusal> {
        if (!list)
            return refuse(page == kPageMacro ? kExitFailure : kExitUsage);
        edit.page = page;
        selectOrAppendEntry(*edit.library(page), *list);
        copySelectedEntry(edit, page);
        return std::nullopt;
    };
    if (option == "--single") {
        const auto key = keyOfName(config, value);
        if (!key) {
            reason = "unknown key name \"" + value + "\" (the names tr60ctl profile show prints)";
            return refuse(kExitUsage);
        }
        edit.page = kPageSingleCombo;
        edit.singleMode = true;
        edit.capturedKey = key->vk;
        return std::nullopt;
    }
    if (option == "--combo") {
        edit.singleMode = false;
        return takeList(kPageSingleCombo, keyList(config, value, '+', kComboViewSize, reason));
    }
    if (option == "--emulate")
        return takeList(kPageEmulation, keyList(config, value, ',', kEmulationViewSize, reason));
    if (option == "--macro") {
        if (value.empty()) {
            reason = "--macro= names no steps file";
            return refuse(kExitUsage);
        }
        return takeList(kPageMacro, macroFromFile(config, value, reason));
    }
    if (option == "--clear") {
        // "OK" on a page with nothing chosen leaves the key not set.
        edit.page = kPageMultimedia;
        *edit.pickOf(kPageMultimedia) = kNoPick;
        return std::nullopt;
    }
    struct PickOption {
        const char* option;
        int page;
        const char* what;
    };
    constexpr PickOption kPicks[] = {{"--multimedia", kPageMultimedia, "multimedia function"},
                                     {"--mouse", kPageMouse, "mouse action"},
                                     {"--function", kPageFunction, "keyboard or backlight function"},
                                     {"--power", kPagePower, "power function"}};
    for (const PickOption& pick : kPicks) {
        if (option != pick.option)
            continue;
        const auto code = functionOfName(config, pick.page, value);
        if (!code) {
            reason =
                "\"" + value + "\" is not a " + pick.what + " (names as the key settings dialog shows them)";
            return refuse(kExitUsage);
        }
        edit.page = pick.page;
        *edit.pickOf(pick.page) = *code;
        return std::nullopt;
    }
    reason = "unknown option \"" + option + "\"";
    return refuse(kExitUsage);
}

} // namespace

const char* const kProfileSetUsage =
    "profile set FILE KEY [--layer=upper|lower] (--single=NAME | --combo=NAME+NAME... | --macro=STEPSFILE | "
    "--emulate=NAME,NAME... | --multimedia=NAME | --mouse=NAME | --function=NAME | --power=NAME | --clear)";

int profileSet(std::span<const std::string> args, CommandIo& io)
{
    const std::string usage = "usage: tr60ctl " + std::string(kProfileSetUsage);
    std::vector<std::string> words;
    std::string option, value;
    std::optional<int> level;
    for (const std::string& arg : args) {
        if (arg.rfind("--", 0) != 0) {
            if (words.size() == 2)
                return usageError(io, "unexpected word \"" + arg + "\"; " + usage);
            words.push_back(arg);
            continue;
        }
        const std::size_t equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        const std::string given = equals == std::string::npos ? std::string() : arg.substr(equals + 1);
        if (name == "--layer") {
            if (level)
                return usageError(io, "--layer twice; " + usage);
            if (given != "upper" && given != "lower")
                return usageError(io, "unknown layer \"" + given + "\" (upper or lower)");
            level = given == "upper" ? 0 : 1;
            continue;
        }
        const auto known = std::find_if(std::begin(kFunctionOptions), std::end(kFunctionOptions),
                                        [&](const FunctionOption& o) { return name == o.name; });
        if (known == std::end(kFunctionOptions))
            return usageError(io, "unknown option \"" + name + "\"; " + usage);
        if (!option.empty())
            return usageError(io, "one function at a time: " + option + " and " + name + "; " + usage);
        if (known->value == nullptr && equals != std::string::npos)
            return usageError(io, name + " takes no value; " + usage);
        if (known->value != nullptr && equals == std::string::npos)
            return usageError(io, "give " + name + "=" + known->value + "; " + usage);
        option = name;
        value = given;
    }
    if (words.size() != 2 || option.empty())
        return usageError(io, usage);

    std::string reason;
    const auto key = keyOfWord(words[1], reason);
    if (!key)
        return usageError(io, reason);
    const auto config = clearedConfiguration();
    if (!loadProfileFor(*config, words[0], io))
        return kExitFailure;
    KeyMapEdit edit = openKeyMapEdit(*config, *key, level.value_or(0));
    if (const auto refusal = choose(*config, edit, option, value))
        return refusal->exitCode == kExitUsage ? usageError(io, refusal->reason) : fail(io, refusal->reason);
    applyKeyMapEdit(*config, edit);
    if (!saveProfileFor(*config, words[0], io))
        return kExitFailure;
    config->language = kLanguageEnglish;
    const int shown = level.value_or(0);
    io.out << *key << '\t' << layoutOf(*key)->label << '\t' << layerName(*config, shown) << '\t'
           << config->modeName(config->modeAt(*key, shown)) << '\t' << config->describe(*key, shown) << '\n';
    return kExitOk;
}

} // namespace tr60::cli
