// The macro page's editing tools: the delay style, editing a recorded delay,
// and inserting mouse steps from the record list's context menu.
//
// A macro with recorded delays alternates steps and delays ("A Down",
// "<120 ms>", "A UP"); one with automatic delay holds only steps and plays
// them `Delay` milliseconds apart.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tr60 {

class ActionList;
class Catalogues;

// "Auto delay": keeps the steps (the items at positions 0, 2, 4, ... of a
// list that alternates; every item but the delays of one that does not) and
// sets IsAutoInterval 1. False, changing nothing, when the macro already
// has automatic delay (dropping every other step again would lose steps).
bool useAutoDelay(ActionList& macro);
// "Record delay": puts "<Delay ms>" between every two items and sets
// IsAutoInterval 0. False, changing nothing, when it already records delays.
bool useRecordedDelay(ActionList& macro);

// The number the delay editor opens with for item `index`, or nothing when
// that item is not a delay.
std::optional<int> delayOfItem(const ActionList& macro, std::size_t index);
// Commits the delay editor's text to item `index`: its number, clamped to
// 0..65535, as "<%d ms>". False, changing nothing, when the item is not a
// delay.
bool commitDelay(ActionList& macro, std::size_t index, std::string_view typed);

enum class MouseButton { left, right, middle };
enum class MouseInsertion { press, release, click, wheelUp, wheelDown };

// Inserts mouse steps (the names of action codes 130..134) before item
// `index`: one step for a press, a release or a wheel step, two for a click
// (the wheel ignores `button`). With recorded delays "<0 ms>" keeps steps
// and delays alternating: before a step each inserted step is followed by
// one; before a delay (after a step) each inserted step is preceded by one.
// Past the end: appended the same way.
void insertMouseSteps(ActionList& macro, const Catalogues& catalogues, std::size_t index, MouseButton button,
                      MouseInsertion insertion);

// The menu's "Delete" on item `index`. With automatic delay the item goes.
// With recorded delays the keyboard reads the list as step, delay, ...,
// step, so it must keep alternating: a step goes with the delay after it
// (the last step with the one before it), and a delay becomes "<0 ms>" (no
// wait, where removing it would put two steps side by side). False,
// changing nothing, past the end.
bool removeMacroItem(ActionList& macro, std::size_t index);

} // namespace tr60
