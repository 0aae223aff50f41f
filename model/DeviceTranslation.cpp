// The configuration's keys and colours turned into device library calls and
// back. Runs on a device job's worker thread.
#include <algorithm>
#include <climits>
#include <optional>
#include <vector>

#include "catalog/Layout.h"
#include "device/KeyDefine.h"
#include "model/ConfigContext.h"

namespace tr60 {
namespace {

// Layout selectors of a device key definition (element 0).
constexpr int kPlainDefinition = 0;
constexpr int kContinuousDefinition = 1;
constexpr int kMacroDefinition = 2;

// Room handed to getKeyConfiguration: the longest definition the key image
// can carry (a macro without delays of 65535 items and its 6 ints ahead).
constexpr std::size_t kDefinitionCapacity = kMostDefinitionInts;

// An item text that textToCode reads as a delay number, not a name.
bool isDelayNumberText(std::string_view text)
{
    return text.find("ms>") != std::string_view::npos;
}

} // namespace

int ConfigContext::textToCode(std::string_view text, bool* named) const
{
    if (named)
        *named = false;
    if (isDelayNumberText(text))
        return delayItemValue(text);
    bool known = false;
    int c = catalogues.codeOfName(text, &known);
    if (!known) {
        for (std::string_view suffix : {std::string_view(" UP"), std::string_view(" Down")}) {
            if (text.ends_with(suffix)) {
                c = catalogues.codeOfName(text.substr(0, text.size() - suffix.size()), &known);
                if (known)
                    break;
            }
        }
    }
    if (named)
        *named = known;
    return known ? c : 0;
}

// The key record holds a macro with recorded delays as step, delay, ...,
// step, and one with automatic delay as steps alone: an item of the other
// kind where one belongs would be played as the other (the program itself
// keeps every macro so; a profile or a steps file may not).
std::optional<MacroItemOutOfPlace> macroItemOutOfPlace(const ActionList& macro)
{
    const bool recordedDelays = macro.IsAutoInterval != 1;
    const std::size_t n = macro.size();
    for (std::size_t i = 0; i < n; ++i) {
        const bool delaySlot = recordedDelays && i % 2 == 1;
        if (isDelayNumberText(macro.itemAt(i)) != delaySlot)
            return MacroItemOutOfPlace{
                i, delaySlot ? Bilingual{"处在应为延时的位置", "stands where a delay belongs"}
                             : Bilingual{"处在应为按键的位置", "stands where a step belongs"}};
    }
    if (recordedDelays && n % 2 == 0 && n > 0)
        return MacroItemOutOfPlace{n - 1, {"是最后一个按键之后的延时", "is a delay after the last step"}};
    return std::nullopt;
}

namespace {

// The device definition of one cell (mode > 0).
std::vector<int> definitionOf(const ConfigContext& context, int mode, int code, const ActionList& list)
{
    std::vector<int> definition;
    const auto appendCodes = [&] {
        for (const std::string& item : list.items())
            definition.push_back(context.textToCode(item));
    };
    const int n = static_cast<int>(list.size());
    switch (mode) {
    case kModeCombo:
        definition = {kPlainDefinition, n};
        appendCodes();
        break;
    case kModeMacro: {
        const bool automatic = list.IsAutoInterval == 1;
        // With recorded delays the items alternate key, delay, ..., key.
        const int count = automatic ? n : (n + 1) / 2;
        definition = {kMacroDefinition,
                      list.PlayMode,
                      list.PlayMode == 0 ? list.Cycles : 0,
                      automatic ? 0 : 1,
                      automatic ? list.Delay : 0,
                      count};
        appendCodes();
        break;
    }
    case kModeEmulation:
        definition = {kContinuousDefinition, list.Delay, n};
        appendCodes();
        break;
    default:
        // The keyboard carries a double click as "Mouse Key Left" twice.
        if (code == kDoubleClickCode)
            definition = {kPlainDefinition, 2, kMouseKeyLeftCode, kMouseKeyLeftCode};
        else
            definition = {kPlainDefinition, 1, code};
        break;
    }
    return definition;
}

} // namespace

namespace {

// "key 3 F2 (LevelUp)": a cell as the profile and the main window name it.
std::string cellName(int key, int level)
{
    const KeyLayout* layout = layoutOf(key);
    return "key " + std::to_string(key) + (layout != nullptr ? " " + std::string(layout->label) : "") +
           (level == 0 ? " (LevelUp)" : " (LevelDn)");
}

std::string cellNameZh(int key, int level)
{
    const KeyLayout* layout = layoutOf(key);
    return std::to_string(key) + " 号键" + (layout != nullptr ? " " + std::string(layout->label) : "") +
           (level == 0 ? "（上档）" : "（下档）");
}

ModelResult notWritable(ModelCode code, int key, int level, const std::string& what,
                        const std::string& whatZh)
{
    return ModelResult::failure(code, cellName(key, level) + ": " + what,
                                cellNameZh(key, level) + "：" + whatZh);
}

// "item 3 "x"" in both languages.
std::string itemName(std::size_t index, const std::string& item)
{
    return "item " + std::to_string(index + 1) + " \"" + item + "\"";
}

std::string itemNameZh(std::size_t index, const std::string& item)
{
    return "第 " + std::to_string(index + 1) + " 项“" + item + "”";
}

// Data bytes of a macro's record: one per step, or with recorded delays 4
// per step but the last (the list alternates step, delay, ..., step).
long long macroDataLength(const ActionList& list)
{
    const auto n = static_cast<long long>(list.size());
    if (list.IsAutoInterval == 1)
        return n;
    const long long steps = (n + 1) / 2;
    return steps > 0 ? 4 * steps - 3 : 0;
}

// Largest numbers of the key record's fields: codes, the macro's cycles
// byte; the timing value, the macro's repeat word and its recorded delays.
constexpr int kMostByte = 0xFF;
constexpr int kMostWord = 0xFFFF;

// A number the key record would cut to its field (a profile's value beyond
// what the program itself makes) stops the write: the keyboard would play
// another key or another delay than the profile says.
ModelResult numberFits(int key, int level, const std::string& what, const std::string& whatZh,
                       long long value, int most)
{
    if (value >= 0 && value <= most)
        return {};
    const std::string given = std::to_string(value);
    const std::string limit = std::to_string(most);
    return notWritable(ModelCode::numberOutOfRange, key, level, what + " " + given + " (0 to " + limit + ")",
                       whatZh + "为 " + given + "（应为 0 到 " + limit + "）");
}

// The numbers a list's item texts become: names give codes below 200, so
// only delay texts can exceed their field. With recorded delays (a macro,
// `recordedDelays`) every second item of the played steps is a delay word.
ModelResult itemNumbersFit(int key, int level, const ActionList& list, bool recordedDelays)
{
    const std::size_t n = list.size();
    const std::size_t played = recordedDelays ? 2 * ((n + 1) / 2) - 1 : n;
    for (std::size_t i = 0; i < n; ++i) {
        const std::string& item = list.itemAt(i);
        if (!isDelayNumberText(item))
            continue;
        const bool delaySlot = recordedDelays && i % 2 == 1 && i < played;
        if (ModelResult fits = numberFits(key, level, itemName(i, item), itemNameZh(i, item),
                                          delayItemValue(item), delaySlot ? kMostWord : kMostByte);
            !fits)
            return fits;
    }
    return {};
}

// A key a combination, emulation or macro step names that has no action
// code (a media key, F13 to F24, recorded from the keyboard) would reach the
// keyboard as code 0, nothing. Texts that name no key at all ("-- --", a
// read-back code without a name) go as 0, as they always did.
ModelResult itemKeysHaveCodes(const ConfigContext& context, int key, int level, const ActionList& list)
{
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string& item = list.itemAt(i);
        bool named = false;
        if (context.textToCode(item, &named) != 0 || !named)
            continue;
        return notWritable(ModelCode::keyWithoutCode, key, level,
                           itemName(i, item) + " names a key the keyboard has no code for",
                           itemNameZh(i, item) + "是键盘没有键码的按键");
    }
    return {};
}

ModelResult macroStepsInPlace(int key, int level, const ActionList& list)
{
    const std::optional<MacroItemOutOfPlace> misplaced = macroItemOutOfPlace(list);
    if (!misplaced)
        return {};
    const std::string& item = list.itemAt(misplaced->index);
    return notWritable(ModelCode::macroStepOutOfPlace, key, level,
                       itemName(misplaced->index, item) + " " + misplaced->fault.en,
                       itemNameZh(misplaced->index, item) + misplaced->fault.zh);
}

} // namespace

ModelResult ConfigContext::cellWritable(int key, int level) const
{
    // Cells without a mode are not written.
    if (!isCell(key, level) || modeAt(key, level) <= kModeNone)
        return {};
    const ActionList& cellList = listAt(key, level);
    const auto n = static_cast<long long>(cellList.size());
    switch (modeAt(key, level)) {
    case kModeCombo:
        if (n > kMaxPlainCodes)
            return notWritable(ModelCode::tooManyComboKeys, key, level, std::to_string(n) + " keys",
                               std::to_string(n) + " 个按键");
        if (ModelResult fits = itemNumbersFit(key, level, cellList, false); !fits)
            return fits;
        return itemKeysHaveCodes(*this, key, level, cellList);
    case kModeEmulation:
        if (n > kMaxContinuousCodes)
            return notWritable(ModelCode::tooManyEmulationKeys, key, level, std::to_string(n) + " keys",
                               std::to_string(n) + " 个按键");
        if (ModelResult fits = numberFits(key, level, "delay", "延时", cellList.Delay, kMostWord); !fits)
            return fits;
        if (ModelResult fits = itemNumbersFit(key, level, cellList, false); !fits)
            return fits;
        return itemKeysHaveCodes(*this, key, level, cellList);
    case kModeMacro: {
        if (cellList.PlayMode < 0 || cellList.PlayMode > 2)
            return notWritable(ModelCode::playModeOutOfRange, key, level,
                               "play mode " + std::to_string(cellList.PlayMode),
                               "播放方式为 " + std::to_string(cellList.PlayMode));
        if (const long long length = macroDataLength(cellList); length > kMaxMacroDataLength)
            return notWritable(ModelCode::macroTooLong, key, level, std::to_string(length) + " bytes",
                               std::to_string(length) + " 字节");
        // Only the settings the record carries: cycles when played once,
        // the delay when it is automatic.
        if (cellList.PlayMode == 0) {
            if (ModelResult fits = numberFits(key, level, "cycles", "循环次数", cellList.Cycles, kMostByte);
                !fits)
                return fits;
        }
        const bool automatic = cellList.IsAutoInterval == 1;
        if (automatic) {
            if (ModelResult fits = numberFits(key, level, "delay", "延时", cellList.Delay, kMostWord); !fits)
                return fits;
        }
        if (ModelResult fits = itemNumbersFit(key, level, cellList, !automatic); !fits)
            return fits;
        if (ModelResult inPlace = macroStepsInPlace(key, level, cellList); !inPlace)
            return inPlace;
        return itemKeysHaveCodes(*this, key, level, cellList);
    }
    default:
        // Sent as the code itself (the double click as two codes of its own).
        if (const int action = codeAt(key, level); action != kDoubleClickCode)
            return numberFits(key, level, "action code", "动作代码", action, kMostByte);
        return {};
    }
}

ModelResult ConfigContext::keysWritable() const
{
    for (int key = 1; key <= kKeyCount; ++key) {
        for (int level = 0; level < kLevelCount; ++level) {
            if (ModelResult writable = cellWritable(key, level); !writable)
                return writable;
        }
    }
    return {};
}

ModelResult ConfigContext::writeKeys(WindowHandle window)
{
    // A cell the key image cannot carry stops the write before anything
    // reaches the keyboard, named as the profile holds it.
    if (ModelResult writable = keysWritable(); !writable)
        return writable;
    if (!device.prepare())
        return fromDevice(device.lastError());
    for (int level = 0; level < kLevelCount; ++level) {
        for (int key = 1; key <= kKeyCount; ++key) {
            const int m = modeAt(key, level);
            if (m <= kModeNone)
                continue;
            const std::vector<int> definition =
                definitionOf(*this, m, codeAt(key, level), listAt(key, level));
            if (!device.setKeyConfiguration(level, key, definition.data(),
                                            static_cast<int>(definition.size())))
                return fromDevice(device.lastError());
        }
    }
    if (!device.writeKeyConfigurationToDev(window))
        return fromDevice(device.lastError());
    return {};
}

namespace {

// Element `i` of a definition; 0 beyond what the buffer holds.
int elementAt(const std::vector<int>& definition, std::size_t i)
{
    return i < definition.size() ? definition[i] : 0;
}

int modeOfReadCode(int code)
{
    // A lone double-click code is not something the keyboard holds; only
    // the two-code form reads back as the mouse assignment.
    return code == kDoubleClickCode ? kModeSingle : category(code);
}

// A new list of the names of the `n` codes at elements first, first + 1, ...
// Counts come from the keyboard: never beyond the buffer.
ActionList nameList(const Catalogues& catalogues, const std::vector<int>& d, int n, std::size_t first,
                    int sizeOfView)
{
    ActionList list(sizeOfView);
    if (n <= 0 || first >= d.size())
        return list;
    const std::size_t count = std::min(static_cast<std::size_t>(n), d.size() - first);
    list.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        list.pushItem(catalogues.nameOfCode(d[first + i]), ActionList(sizeOfView));
    return list;
}

// A macro's steps with their recorded delays: key, "<delay ms>", key, ...
// with the n keys at elements 6, 8, ... and the delays between them.
ActionList recordedMacroList(const Catalogues& catalogues, const std::vector<int>& d, int n)
{
    ActionList list(kMacroViewSize);
    constexpr std::size_t first = 6;
    if (n <= 0 || first >= d.size())
        return list;
    const std::size_t count = std::min(static_cast<std::size_t>(n), (d.size() - first + 1) / 2);
    list.reserve(2 * count - 1);
    for (std::size_t k = 0; k < count; ++k) {
        if (k > 0)
            list.pushItem(delayItemText(d[first + 2 * k - 1]), ActionList(kMacroViewSize));
        list.pushItem(catalogues.nameOfCode(d[first + 2 * k]), ActionList(kMacroViewSize));
    }
    return list;
}

// What a definition makes of a cell. Code and list stay as they were where
// the definition does not name them.
ReadKeyCell readDefinition(const Catalogues& catalogues, const std::vector<int>& d)
{
    ReadKeyCell cell;
    switch (elementAt(d, 0)) {
    case kPlainDefinition: {
        const int n = elementAt(d, 1);
        if (n == 1) {
            cell.code = elementAt(d, 2);
            cell.mode = modeOfReadCode(*cell.code);
        } else if (n == 2 && elementAt(d, 2) == kMouseKeyLeftCode && elementAt(d, 3) == kMouseKeyLeftCode) {
            cell.mode = kModeMouse;
            cell.code = kDoubleClickCode;
        } else if (n > 1) {
            cell.mode = kModeCombo;
            cell.list = nameList(catalogues, d, n, 2, kComboViewSize);
        }
        break;
    }
    case kContinuousDefinition: {
        const int n = elementAt(d, 2);
        if (n <= 0)
            break;
        cell.mode = kModeEmulation;
        cell.list = nameList(catalogues, d, n, 3, kEmulationViewSize);
        cell.list->Delay = elementAt(d, 1);
        break;
    }
    case kMacroDefinition: {
        const int n = elementAt(d, 5);
        if (n <= 0)
            break;
        const bool automatic = elementAt(d, 3) == 0;
        cell.mode = kModeMacro;
        cell.list =
            automatic ? nameList(catalogues, d, n, 6, kMacroViewSize) : recordedMacroList(catalogues, d, n);
        cell.list->PlayMode = elementAt(d, 1);
        // Only a macro played a number of times carries its cycles; the
        // others keep the list's 1, so that choosing "Times Play" for one
        // later plays it once, not 0 times.
        if (cell.list->PlayMode == 0)
            cell.list->Cycles = elementAt(d, 2);
        cell.list->IsAutoInterval = automatic ? 1 : 0;
        cell.list->Delay = elementAt(d, 4);
        break;
    }
    default:
        break;
    }
    return cell;
}

} // namespace

ModelResult ConfigContext::fetchKeys(WindowHandle window, std::vector<ReadKeyCell>& cells)
{
    if (!device.readKeyDefinationFromDev(window))
        return fromDevice(device.lastError());
    std::vector<ReadKeyCell> read(static_cast<std::size_t>(kCellCount));
    std::vector<int> definition(kDefinitionCapacity);
    for (int level = 0; level < kLevelCount; ++level) {
        for (int key = 1; key <= kKeyCount; ++key) {
            std::fill(definition.begin(), definition.end(), 0);
            if (!device.getKeyConfiguration(level, key, definition.data(),
                                            static_cast<int>(definition.size())))
                return fromDevice(device.lastError());
            read[static_cast<std::size_t>(cell(key, level))] = readDefinition(catalogues, definition);
        }
    }
    cells = std::move(read);
    return {};
}

void ConfigContext::takeKeys(std::vector<ReadKeyCell> cells)
{
    if (cells.size() != static_cast<std::size_t>(kCellCount))
        return;
    for (int level = 0; level < kLevelCount; ++level) {
        for (int key = 1; key <= kKeyCount; ++key) {
            ReadKeyCell& read = cells[static_cast<std::size_t>(cell(key, level))];
            modeAt(key, level) = read.mode;
            if (read.code)
                codeAt(key, level) = *read.code;
            if (read.list)
                listAt(key, level) = std::move(*read.list);
        }
    }
}

ModelResult ConfigContext::writeColours()
{
    const std::array<int, kLightArraySize> image = colours.toDeviceArray();
    if (!device.setKeyboardLightArea(image.data()))
        return fromDevice(device.lastError());
    return {};
}

ModelResult ConfigContext::fetchColours(std::array<int, kLightReadBufferSize>& image)
{
    if (!device.readKeyLightFromDev() || !device.getKeyboardLightArea(image.data()))
        return fromDevice(device.lastError());
    return {};
}

} // namespace tr60
