// The configuration's keys and colours turned into device library calls and
// back. Runs on a device job's worker thread.
#include <algorithm>
#include <climits>
#include <optional>
#include <vector>

#include "model/ConfigContext.h"

namespace tr60 {
namespace {

// Layout selectors of a device key definition (element 0).
constexpr int kPlainDefinition = 0;
constexpr int kContinuousDefinition = 1;
constexpr int kMacroDefinition = 2;

// Room handed to getKeyConfiguration: more than the longest macro the key
// image can carry (16-bit data length).
constexpr std::size_t kDefinitionCapacity = 65536;

} // namespace

int ConfigContext::textToCode(std::string_view text) const
{
    if (text.find("ms>") != std::string_view::npos)
        return delayItemValue(text);
    bool known = false;
    int c = catalogues.codeOfName(text, &known);
    if (known)
        return c;
    for (std::string_view suffix : {std::string_view(" UP"), std::string_view(" Down")}) {
        if (text.ends_with(suffix)) {
            c = catalogues.codeOfName(text.substr(0, text.size() - suffix.size()), &known);
            if (known)
                return c;
        }
    }
    return 0;
}

bool ConfigContext::failTransfer(std::string reason)
{
    transferError_ = reason.empty() ? std::string("the keyboard transfer failed") : std::move(reason);
    return false;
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

bool ConfigContext::writeKeys(WindowHandle window)
{
    transferError_.clear();
    if (!device.prepare())
        return failTransfer(device.lastError());
    for (int level = 0; level < kLevelCount; ++level) {
        for (int key = 1; key <= kKeyCount; ++key) {
            const int m = modeAt(key, level);
            if (m <= kModeNone)
                continue;
            const std::vector<int> definition =
                definitionOf(*this, m, codeAt(key, level), listAt(key, level));
            // A definition the key image cannot carry stops the write before
            // anything reaches the keyboard.
            if (!device.setKeyConfiguration(level, key, definition.data(),
                                            static_cast<int>(definition.size())))
                return failTransfer(device.lastError());
        }
    }
    if (!device.writeKeyConfigurationToDev(window))
        return failTransfer(device.lastError());
    return true;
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

bool ConfigContext::fetchKeys(WindowHandle window, std::vector<ReadKeyCell>& cells)
{
    transferError_.clear();
    if (!device.readKeyDefinationFromDev(window))
        return failTransfer(device.lastError());
    std::vector<ReadKeyCell> read(static_cast<std::size_t>(kCellCount));
    std::vector<int> definition(kDefinitionCapacity);
    for (int level = 0; level < kLevelCount; ++level) {
        for (int key = 1; key <= kKeyCount; ++key) {
            std::fill(definition.begin(), definition.end(), 0);
            if (!device.getKeyConfiguration(level, key, definition.data(),
                                            static_cast<int>(definition.size())))
                return failTransfer(device.lastError());
            read[static_cast<std::size_t>(cell(key, level))] = readDefinition(catalogues, definition);
        }
    }
    cells = std::move(read);
    return true;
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

bool ConfigContext::readKeys(WindowHandle window)
{
    // The table changes only once every key has been read.
    std::vector<ReadKeyCell> cells;
    if (!fetchKeys(window, cells))
        return false;
    takeKeys(std::move(cells));
    return true;
}

bool ConfigContext::writeColours()
{
    transferError_.clear();
    const std::array<int, kLightArraySize> image = colours.toDeviceArray();
    if (!device.setKeyboardLightArea(image.data()))
        return failTransfer(device.lastError());
    return true;
}

bool ConfigContext::fetchColours(std::array<int, kLightReadBufferSize>& image)
{
    transferError_.clear();
    if (!device.readKeyLightFromDev())
        return failTransfer(device.lastError());
    if (!device.getKeyboardLightArea(image.data()))
        return failTransfer(device.lastError());
    return true;
}

bool ConfigContext::readColours()
{
    std::array<int, kLightReadBufferSize> image{};
    if (!fetchColours(image))
        return false;
    colours.fromDeviceArray(image.data());
    return true;
}

} // namespace tr60
