// KeyMapEdit: what the key settings dialog edits for one key on one level,
// and the rules that open it from the configuration and commit it on "OK".
// Plain C++ so that the dialog and `tr60ctl profile set` share them: both
// give one key its function through applyKeyMapEdit and nothing else.
//
// Pages: 1 single key or combination, 2 macro, 3 emulation, 4 multimedia,
// 5 mouse, 6 keyboard and backlight functions, 7 power. The three library
// pages edit working copies of the libraries and a copy of the selected
// entry's nested list; pages 4 to 7 pick one action code.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "model/ActionList.h"
#include "platform/Bilingual.h"

namespace tr60 {

class ConfigContext;

inline constexpr int kKeyMapPageCount = 7;
enum KeyMapPage : int {
    kPageSingleCombo = 1,
    kPageMacro = 2,
    kPageEmulation = 3,
    kPageMultimedia = 4,
    kPageMouse = 5,
    kPageFunction = 6,
    kPagePower = 7,
};

inline constexpr int kNoPick = -1;
inline constexpr const char* kDefaultEntryName = "default";

// Bounds of the number boxes.
inline constexpr int kCyclesMin = 1, kCyclesMax = 255;
inline constexpr int kMacroDelayMax = 60000;
inline constexpr int kEmulationDelayMax = 6000;

// The functions pages 4 to 7 offer: the element that picks each, its action
// code and its name (codes 140, 147, 149, 151, 154 and 155 are on no page).
struct OfferedFunction {
    int element;
    int code;
    Bilingual name;
};
// The page's functions in element order; empty for pages 1 to 3.
std::span<const OfferedFunction> offeredFunctions(int page);
// The offered function of an element, or null.
const OfferedFunction* offeredFunction(int element);

struct KeyMapEdit {
    int key = 0;
    int level = 0;
    int page = kPageSingleCombo;
    bool singleMode = true; // page 1: single key (true) or combination
    int capturedKey = -1;   // virtual-key value of the single key, -1 for none
    // A single key read (from a profile or the keyboard) whose code no
    // virtual key stands for: there is nothing to show as captured, and OK
    // keeps the code as long as no key has been captured since.
    int uncapturableCode = 0;

    ActionList workCombos{kComboViewSize};
    ActionList workMacros{kMacroViewSize};
    ActionList workEmus{kEmulationViewSize};
    ActionList editCombo{kComboViewSize};
    ActionList editMacro{kMacroViewSize};
    ActionList editEmu{kEmulationViewSize};

    // The picked action code of pages 4..7 (index page - 4), kNoPick for none.
    std::array<int, 4> picked{kNoPick, kNoPick, kNoPick, kNoPick};

    static constexpr bool isLibraryPage(int p) { return p >= kPageSingleCombo && p <= kPageEmulation; }
    static constexpr bool isPickPage(int p) { return p >= kPageMultimedia && p <= kPagePower; }

    // Pages 1..3: the working library and the edited list. Other pages: null.
    ActionList* library(int p);
    ActionList* edited(int p);
    const ActionList* library(int p) const;
    const ActionList* edited(int p) const;
    // Pages 4..7: the pick. Other pages: null.
    int* pickOf(int p);
    int pickOf(int p) const;
};

// The dialog's state when it opens on `key` at `level`: working copies of
// the three libraries (view sizes 6, 9, 9), the edited lists copied from
// their selected entries, and the page chosen by the key's mode. A key in
// mode 2, 3 or 4 selects the library entry equal to its list (or a new
// "default" entry holding it).
KeyMapEdit openKeyMapEdit(const ConfigContext& config, int key, int level);

// The "OK" rules: the key's mode becomes 0, then what the shown page holds
// is given to it, and the shown library page's working library replaces the
// configuration's; FN (156) on page 6 sets both levels. Out-of-range keys
// and levels change nothing.
void applyKeyMapEdit(ConfigContext& config, const KeyMapEdit& edit);

// Two lists hold the same sequence: same item texts and the same Cycles,
// IsAutoInterval, Delay and PlayMode (the view and the nested lists of the
// items are not compared).
bool sameSequence(const ActionList& a, const ActionList& b);

// Selects the first entry of `library` whose nested list holds the same
// sequence as `list`; when none does, appends an entry "default" holding a
// copy of `list` and selects it. Returns the entry's index.
std::size_t selectOrAppendEntry(ActionList& library, const ActionList& list);

// The absolute index of the selected entry (view start + cursor row), or -1
// when the list is empty or the cursor names no item.
long selectedIndex(const ActionList& list);

// Moves the list's view to start at item `start`, keeping the selected
// item (the cursor row follows it, even out of the visible rows).
void scrollView(ActionList& list, int start);
// Brings a list's view into range as a list box shows it: the view start
// within [0, count - view size], the selection on an item when there is one.
void normaliseView(ActionList& list);

// Makes the edited list of a library page a copy of the selected entry's
// nested list (an empty list when none is selected), in the page's view
// size.
void copySelectedEntry(KeyMapEdit& edit, int page);
// Writes the edited list of a library page into the selected entry's nested
// list (nothing when no entry is selected).
void storeEditedEntry(KeyMapEdit& edit, int page);

// The name "New" proposes on a library page: "组合键%d" / "New Combo %d",
// "宏定义%d" / "New Macro %d", "模拟击键%d" / "New Emu %d" in the language,
// with the smallest number from 1 up that no entry has as its name.
std::string newEntryName(const ActionList& library, int page, std::string_view language);

// "New": appends an entry with an empty name and empty nested list, selects
// it and makes it the edited list. Returns the proposed name.
std::string addNewEntry(KeyMapEdit& edit, int page, std::string_view language);
// "Remove": removes the selected entry (when the library is not empty) and
// makes the edited list a copy of the entry selected then. False when
// nothing was removed.
bool removeSelectedEntry(KeyMapEdit& edit, int page);
// "Clear" of a page: page 1 drops the captured key, the combination
// library and the edited combination; 2 and 3 their library and edited
// list; 4..7 the pick.
void clearPage(KeyMapEdit& edit, int page);

// The value a number box keeps for a typed number (digits only; longer
// numbers saturate).
int clampedNumber(long long typed, int minimum, int maximum);
// Reads the digits of a number box; nothing for an empty text or one with
// any other character.
bool parseDigits(std::string_view text, long long& value);

} // namespace tr60
