#include "model/KeyMapEdit.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "model/ConfigContext.h"
#include "platform/Bilingual.h"

namespace tr60 {
namespace {

int viewSizeOf(int page)
{
    return page == kPageSingleCombo ? kComboViewSize
           : page == kPageMacro     ? kMacroViewSize
                                    : kEmulationViewSize;
}

// "组合键%d" / "New Combo %d" and the like, split at the number.
Bilingual newNamePrefix(int page)
{
    switch (page) {
    case kPageSingleCombo:
        return {"组合键", "New Combo "};
    case kPageMacro:
        return {"宏定义", "New Macro "};
    default:
        return {"模拟击键", "New Emu "};
    }
}

// Element order within each page; pages follow each other.
constexpr OfferedFunction kOffered[] = {
    {401, 115, {"播放器", "Media Select"}},
    {402, 111, {"播放/暂停", "Play/Pause"}},
    {403, 110, {"停止", "Stop"}},
    {404, 108, {"下一首", "Next Track"}},
    {405, 109, {"上一首", "Previous Track"}},
    {406, 114, {"音量减小", "Volume Down"}},
    {407, 113, {"音量加大", "Volume Up"}},
    {408, 112, {"静音", "Mute"}},
    {409, 121, {"后退", "WWW Back"}},
    {410, 122, {"前进", "WWW Forward"}},
    {411, 123, {"停止", "WWW Stop"}},
    {412, 124, {"刷新", "WWW Refresh"}},
    {413, 125, {"收藏夹", "WWW Favorites"}},
    {414, 119, {"搜索", "WWW Search"}},
    {415, 116, {"邮件", "E-mail"}},
    {416, 120, {"主页", "WWW Home"}},
    {417, 118, {"资源管理器", "My Computer"}},
    {418, 117, {"计算器", "Calculator"}},
    {502, 126, {"左移", "Move Left"}},
    {503, 127, {"右移", "Move Right"}},
    {504, 128, {"上移", "Move Up"}},
    {505, 129, {"下移", "Move Down"}},
    {506, 130, {"左键", "Left Click"}},
    {507, 131, {"右键", "Right Click"}},
    {508, 132, {"中键", "Middle Click"}},
    {509, 133, {"滚轮前翻", "Wheel Up"}},
    {510, 134, {"滚轮后翻", "Wheel Down"}},
    {511, 199, {"左键双击", "Left Double Click"}},
    {602, 150, {"键盘锁", "Keyboard Lock"}},
    {604, 152, {"Ctrl和Caps对调", "Ctrl to Caps convert"}},
    {608, 153, {"锁Win", "Win Lock"}},
    {611, 158, {"鼠标DPI-", "Mouse DPI-"}},
    {612, 157, {"鼠标DPI+", "Mouse DPI+"}},
    {613, 156, {"FN", "FN"}},
    {614, 159, {"可编程键盘", "Programmable Keyboard"}},
    {615, 137, {"演示", "Demonstrate"}},
    {616, 138, {"流星雨", "Star shower"}},
    {617, 139, {"涟漪", "Riffle"}},
    {618, 145, {"背光亮度-", "Backlight Lighteness-"}},
    {619, 144, {"背光亮度+", "Backlight Lighteness+"}},
    {622, 135, {"背光开关", "Backlight switch"}},
    {623, 141, {"背光呼吸", "Backlight Breathe"}},
    {624, 136, {"背光自定义", "Backlight Macro"}},
    {625, 143, {"呼吸频率+", "Breathe Frequence+"}},
    {626, 142, {"呼吸频率-", "Breathe Frequence-"}},
    {627, 146, {"日落/放松模式", "Sunset/Relax Mode"}},
    {628, 148, {"全盘颜色调节", "Backlight All Color Regulate"}},
    {701, 75, {"唤醒", "WakeUp"}},
    {702, 76, {"睡眠", "Sleep"}},
    {703, 77, {"电源", "Power"}},
};

} // namespace

std::span<const OfferedFunction> offeredFunctions(int page)
{
    const std::span<const OfferedFunction> all(kOffered);
    const auto first =
        std::find_if(all.begin(), all.end(), [page](const auto& f) { return f.element / 100 == page; });
    const auto last =
        std::find_if(first, all.end(), [page](const auto& f) { return f.element / 100 != page; });
    return {first, last};
}

const OfferedFunction* offeredFunction(int element)
{
    for (const OfferedFunction& f : kOffered) {
        if (f.element == element)
            return &f;
    }
    return nullptr;
}

ActionList* KeyMapEdit::library(int p)
{
    return const_cast<ActionList*>(std::as_const(*this).library(p));
}

ActionList* KeyMapEdit::edited(int p)
{
    return const_cast<ActionList*>(std::as_const(*this).edited(p));
}

const ActionList* KeyMapEdit::library(int p) const
{
    switch (p) {
    case kPageSingleCombo:
        return &workCombos;
    case kPageMacro:
        return &workMacros;
    case kPageEmulation:
        return &workEmus;
    default:
        return nullptr;
    }
}

const ActionList* KeyMapEdit::edited(int p) const
{
    switch (p) {
    case kPageSingleCombo:
        return &editCombo;
    case kPageMacro:
        return &editMacro;
    case kPageEmulation:
        return &editEmu;
    default:
        return nullptr;
    }
}

int* KeyMapEdit::pickOf(int p)
{
    return isPickPage(p) ? &picked[static_cast<std::size_t>(p - kPageMultimedia)] : nullptr;
}

int KeyMapEdit::pickOf(int p) const
{
    return isPickPage(p) ? picked[static_cast<std::size_t>(p - kPageMultimedia)] : kNoPick;
}

long selectedIndex(const ActionList& list)
{
    const long index = static_cast<long>(list.ViewStartAt) + list.CursorPos;
    return index >= 0 && static_cast<std::size_t>(index) < list.size() ? index : -1;
}

void scrollView(ActionList& list, int start)
{
    const long long selected = static_cast<long long>(list.ViewStartAt) + list.CursorPos;
    list.ViewStartAt = start;
    list.CursorPos =
        static_cast<std::int32_t>(std::clamp<long long>(selected - start, -(1LL << 30), 1LL << 30));
}

void normaliseView(ActionList& list)
{
    const long long count = static_cast<long long>(list.size());
    const long long view = std::max(1, list.SizeOfView);
    const long long selected = std::clamp<long long>(
        static_cast<long long>(list.ViewStartAt) + list.CursorPos, 0, std::max(0LL, count - 1));
    const long long start = std::clamp<long long>(list.ViewStartAt, 0, std::max(0LL, count - view));
    list.ViewStartAt = static_cast<std::int32_t>(start);
    list.CursorPos = static_cast<std::int32_t>(selected - start);
}

bool sameSequence(const ActionList& a, const ActionList& b)
{
    return a.Cycles == b.Cycles && a.IsAutoInterval == b.IsAutoInterval && a.Delay == b.Delay &&
           a.PlayMode == b.PlayMode && a.items() == b.items();
}

std::size_t selectOrAppendEntry(ActionList& library, const ActionList& list)
{
    for (std::size_t i = 0; i < library.size(); ++i) {
        if (sameSequence(library.childAt(i), list)) {
            library.select(static_cast<int>(i));
            return i;
        }
    }
    library.pushItem(kDefaultEntryName, list);
    const std::size_t index = library.size() - 1;
    library.select(static_cast<int>(index));
    return index;
}

void copySelectedEntry(KeyMapEdit& edit, int page)
{
    ActionList* library = edit.library(page);
    ActionList* edited = edit.edited(page);
    if (library == nullptr)
        return;
    const long index = selectedIndex(*library);
    *edited = index >= 0 ? library->childAt(static_cast<std::size_t>(index)) : ActionList();
    edited->SizeOfView = viewSizeOf(page);
}

void storeEditedEntry(KeyMapEdit& edit, int page)
{
    ActionList* library = edit.library(page);
    if (library == nullptr)
        return;
    const long index = selectedIndex(*library);
    if (index >= 0)
        library->childAt(static_cast<std::size_t>(index)) = *edit.edited(page);
}

KeyMapEdit openKeyMapEdit(const ConfigContext& config, int key, int level)
{
    KeyMapEdit edit;
    edit.key = key;
    edit.level = level;
    edit.workCombos.copyFrom(config.predefinedCombos);
    edit.workMacros.copyFrom(config.predefinedMacros);
    edit.workEmus.copyFrom(config.predefinedEmus);
    edit.workCombos.SizeOfView = kComboViewSize;
    edit.workMacros.SizeOfView = kMacroViewSize;
    edit.workEmus.SizeOfView = kEmulationViewSize;
    for (int page = kPageSingleCombo; page <= kPageEmulation; ++page)
        copySelectedEntry(edit, page);
    if (key < 1 || !ConfigContext::isCell(key, level))
        return edit;

    const int mode = config.modeAt(key, level);
    const int code = config.codeAt(key, level);
    switch (mode) {
    case kModeSingle:
        if (const int vk = config.catalogues.vkOf(code); code > 0 && config.catalogues.codeOf(vk) == 0)
            edit.uncapturableCode = code;
        else
            edit.capturedKey = vk;
        break;
    case kModeCombo:
    case kModeMacro:
    case kModeEmulation: {
        const int page = mode - 1; // 2 -> 1, 3 -> 2, 4 -> 3
        edit.page = page;
        edit.singleMode = mode != kModeCombo;
        selectOrAppendEntry(*edit.library(page), config.listAt(key, level));
        copySelectedEntry(edit, page);
        break;
    }
    case kModeMultimedia:
    case kModeMouse:
    case kModeFunction:
    case kModePower:
        edit.page = mode - 1; // 5 -> 4 ... 8 -> 7
        *edit.pickOf(edit.page) = code;
        break;
    default:
        break;
    }
    return edit;
}

void applyKeyMapEdit(ConfigContext& config, const KeyMapEdit& edit)
{
    const int key = edit.key, level = edit.level;
    if (key < 1 || !ConfigContext::isCell(key, level))
        return;
    std::int32_t& mode = config.modeAt(key, level);
    mode = kModeNone;
    auto takeList = [&](const ActionList& list, int newMode) {
        if (list.empty())
            return;
        config.listAt(key, level).copyFrom(list);
        mode = newMode;
    };
    switch (edit.page) {
    case kPageSingleCombo:
        if (edit.singleMode) {
            int code = edit.capturedKey >= 0 ? config.catalogues.codeOf(edit.capturedKey & 0x1FF) : 0;
            if (edit.capturedKey < 0)
                code = edit.uncapturableCode;
            if (code > 0) {
                config.codeAt(key, level) = code;
                mode = kModeSingle;
            }
        } else {
            takeList(edit.editCombo, kModeCombo);
        }
        config.predefinedCombos.copyFrom(edit.workCombos);
        break;
    case kPageMacro:
        takeList(edit.editMacro, kModeMacro);
        config.predefinedMacros.copyFrom(edit.workMacros);
        break;
    case kPageEmulation:
        takeList(edit.editEmu, kModeEmulation);
        config.predefinedEmus.copyFrom(edit.workEmus);
        break;
    default: {
        const int picked = edit.pickOf(edit.page);
        if (picked < 1)
            break;
        config.codeAt(key, level) = picked;
        mode = edit.page + 1; // 4 -> 5 ... 7 -> 8
        if (edit.page == kPageFunction && picked == kFnCode) {
            // FN works only when the key is FN on both levels.
            const int other = 1 - level;
            config.codeAt(key, other) = kFnCode;
            config.modeAt(key, other) = kModeFunction;
        }
        break;
    }
    }
}

std::string newEntryName(const ActionList& library, int page, std::string_view language)
{
    const std::string prefix = newNamePrefix(page).in(language);
    // Numbers 1..count+1 are the only candidates: one of them is free.
    std::vector<bool> taken(library.size() + 2, false);
    for (const std::string& name : library.items()) {
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
            name[prefix.size()] == '0')
            continue;
        long long number = 0;
        if (parseDigits(std::string_view(name).substr(prefix.size()), number) &&
            number < static_cast<long long>(taken.size()))
            taken[static_cast<std::size_t>(number)] = true;
    }
    std::size_t free = 1;
    while (taken[free])
        ++free;
    return prefix + std::to_string(free);
}

std::string addNewEntry(KeyMapEdit& edit, int page, std::string_view language)
{
    ActionList* library = edit.library(page);
    if (library == nullptr)
        return {};
    std::string name = newEntryName(*library, page, language);
    library->appendItem("");
    copySelectedEntry(edit, page);
    return name;
}

bool removeSelectedEntry(KeyMapEdit& edit, int page)
{
    ActionList* library = edit.library(page);
    if (library == nullptr || library->empty() || selectedIndex(*library) < 0)
        return false;
    library->removeItem(library->CursorPos);
    copySelectedEntry(edit, page);
    return true;
}

void clearPage(KeyMapEdit& edit, int page)
{
    if (int* pick = edit.pickOf(page)) {
        *pick = kNoPick;
        return;
    }
    if (page == kPageSingleCombo) {
        edit.capturedKey = -1;
        edit.uncapturableCode = 0;
    }
    if (ActionList* library = edit.library(page)) {
        library->clear();
        edit.edited(page)->clear();
    }
}

int clampedNumber(long long typed, int minimum, int maximum)
{
    return static_cast<int>(std::clamp<long long>(typed, minimum, maximum));
}

bool parseDigits(std::string_view text, long long& value)
{
    if (text.empty())
        return false;
    constexpr long long kCeiling = 1'000'000'000'000LL; // far above every bound
    long long number = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        number = std::min(kCeiling, number * 10 + (c - '0'));
    }
    value = number;
    return true;
}

} // namespace tr60
