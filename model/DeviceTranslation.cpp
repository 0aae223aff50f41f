// The configuration's keys and colours turned into device library calls and
// back. Runs on a device job's worker thread.
#include <climits>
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

// "Mouse Key Left" twice: how the keyboard carries a double click.
constexpr int kDoubleClickFirst = 0x82;

// Leading blanks, an optional sign, then digits up to the first other
// character; no digits read as 0. Saturates instead of overflowing.
int leadingDecimal(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > INT_MAX)
            return negative ? INT_MIN : INT_MAX;
    }
    return static_cast<int>(negative ? -value : value);
}

bool endsWith(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

}  // namespace

int ConfigContext::textToCode(std::string_view text) const
{
    if (text.find("ms>") != std::string_view::npos) {
        // "<%d ms>": the number between the opening '<' and " ms>".
        if (text.size() <= 5)
            return 0;
        return leadingDecimal(text.substr(1, text.size() - 5));
    }
    bool known = false;
    int c = catalogues.codeOfName(text, &known);
    if (known)
        return c;
    for (std::string_view suffix : {std::string_view(" UP"), std::string_view(" Down")}) {
        if (endsWith(text, suffix)) {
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
        if (code == kDoubleClickCode)
            definition = {kPlainDefinition, 2, kDoubleClickFirst, kDoubleClickFirst};
        else
            definition = {kPlainDefinition, 1, code};
        break;
    }
    return definition;
}

}  // namespace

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
            const std::vector<int> definition = definitionOf(*this, m, codeAt(key, level), listAt(key, level));
            // A definition the key image cannot carry stops the write before
            // anything reaches the keyboard.
            if (!device.setKeyConfiguration(level, key, definition.data(), static_cast<int>(definition.size())))
                return failTransfer(device.lastError());
        }
    }
    if (!device.writeKeyConfigurationToDev(window))
        return failTransfer(device.lastError());
    return true;
}

namespace {

struct ReadCell {
    int mode = kModeNone;
    int code = 0;
    ActionList list;
};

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

// Fills `cell` from a definition; keeps code and list where the mode does
// not name them.
void readDefinition(const Catalogues& catalogues, const std::vector<int>& d, ReadCell& cell)
{
    const auto name = [&](std::size_t i) { return catalogues.nameOfCode(elementAt(d, i)); };
    // Counts come from the keyboard: never beyond the buffer.
    const auto bounded = [&](int n, std::size_t first, std::size_t stride) {
        if (n <= 0 || first >= d.size())
            return std::size_t{0};
        const std::size_t room = (d.size() - first + stride - 1) / stride;
        return std::min(static_cast<std::size_t>(n), room);
    };
    switch (elementAt(d, 0)) {
    case kPlainDefinition: {
        const int n = elementAt(d, 1);
        if (n <= 0) {
            cell.mode = kModeNone;
        } else if (n == 1) {
            cell.code = elementAt(d, 2);
            cell.mode = modeOfReadCode(cell.code);
        } else if (n == 2 && elementAt(d, 2) == kDoubleClickFirst && elementAt(d, 3) == kDoubleClickFirst) {
            cell.mode = kModeMouse;
            cell.code = kDoubleClickCode;
        } else {
            cell.mode = kModeCombo;
            cell.list = ActionList(kComboViewSize);
            const std::size_t count = bounded(n, 2, 1);
            for (std::size_t i = 0; i < count; ++i)
                cell.list.pushItem(name(2 + i), ActionList(kComboViewSize));
        }
        break;
    }
    case kContinuousDefinition: {
        const int n = elementAt(d, 2);
        if (n <= 0) {
            cell.mode = kModeNone;
            break;
        }
        cell.mode = kModeEmulation;
        cell.list = ActionList(kEmulationViewSize);
        cell.list.Delay = elementAt(d, 1);
        const std::size_t count = bounded(n, 3, 1);
        for (std::size_t i = 0; i < count; ++i)
            cell.list.pushItem(name(3 + i), ActionList(kEmulationViewSize));
        break;
    }
    case kMacroDefinition: {
        const int n = elementAt(d, 5);
        if (n <= 0) {
            cell.mode = kModeNone;
            break;
        }
        cell.mode = kModeMacro;
        cell.list = ActionList(kMacroViewSize);
        cell.list.PlayMode = elementAt(d, 1);
        cell.list.Cycles = elementAt(d, 2);
        cell.list.IsAutoInterval = elementAt(d, 3) == 0 ? 1 : 0;
        cell.list.Delay = elementAt(d, 4);
        if (cell.list.IsAutoInterval == 1) {
            const std::size_t count = bounded(n, 6, 1);
            for (std::size_t k = 0; k < count; ++k)
                cell.list.pushItem(name(6 + k), ActionList(kMacroViewSize));
        } else {
            const std::size_t count = bounded(n, 6, 2);
            for (std::size_t k = 0; k < count; ++k) {
                if (k > 0)
                    cell.list.pushItem(delayItemText(elementAt(d, 5 + 2 * k)), ActionList(kMacroViewSize));
                cell.list.pushItem(name(6 + 2 * k), ActionList(kMacroViewSize));
            }
        }
        break;
    }
    default:
        cell.mode = kModeNone;
        break;
    }
}

}  // namespace

bool ConfigContext::readKeys(WindowHandle window)
{
    transferError_.clear();
    if (!device.readKeyDefinationFromDev(window))
        return failTransfer(device.lastError());

    // Everything is read into working cells first: the table changes only
    // once every key has been taken over.
    std::vector<ReadCell> cells(static_cast<std::size_t>(kCellCount));
    std::vector<int> definition(kDefinitionCapacity);
    for (int level = 0; level < kLevelCount; ++level) {
        for (int key = 1; key <= kKeyCount; ++key) {
            std::fill(definition.begin(), definition.end(), 0);
            if (!device.getKeyConfiguration(level, key, definition.data(), static_cast<int>(definition.size())))
                return failTransfer(device.lastError());
            ReadCell& working = cells[static_cast<std::size_t>(cell(key, level))];
            working.code = codeAt(key, level);
            working.list = listAt(key, level);
            readDefinition(catalogues, definition, working);
        }
    }
    for (int level = 0; level < kLevelCount; ++level) {
        for (int key = 1; key <= kKeyCount; ++key) {
            ReadCell& working = cells[static_cast<std::size_t>(cell(key, level))];
            modeAt(key, level) = working.mode;
            codeAt(key, level) = working.code;
            listAt(key, level) = std::move(working.list);
        }
    }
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

bool ConfigContext::readColours()
{
    transferError_.clear();
    if (!device.readKeyLightFromDev())
        return failTransfer(device.lastError());
    std::array<int, kLightReadBufferSize> image{};
    if (!device.getKeyboardLightArea(image.data()))
        return failTransfer(device.lastError());
    colours.fromDeviceArray(image.data());
    return true;
}

}  // namespace tr60
