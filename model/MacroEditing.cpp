#include "model/MacroEditing.h"

#include <algorithm>
#include <vector>

#include "catalog/ActionCodes.h"
#include "catalog/Catalogues.h"
#include "model/ActionList.h"
#include "model/KeyRecorder.h"

namespace tr60 {
namespace {

constexpr int kMouseKeyRightCode = 131;
constexpr int kMouseKeyMiddleCode = 132;
constexpr int kMouseWheelUpCode = 133;
constexpr int kMouseWheelDownCode = 134;

bool autoDelay(const ActionList& macro)
{
    return macro.IsAutoInterval == 1;
}

// The macro with the same settings and these items (nested lists empty),
// showing its first row.
void rebuild(ActionList& macro, std::vector<std::string> items)
{
    ActionList rebuilt(macro.SizeOfView);
    rebuilt.Cycles = macro.Cycles;
    rebuilt.Delay = macro.Delay;
    rebuilt.PlayMode = macro.PlayMode;
    rebuilt.reserve(items.size());
    for (std::string& item : items)
        rebuilt.pushItem(std::move(item));
    macro = std::move(rebuilt);
}

// Inserts `text` before absolute index `index` (appends past the end).
void insertAt(ActionList& macro, std::size_t index, const std::string& text)
{
    if (index >= macro.size()) {
        macro.appendItem(text);
        return;
    }
    macro.insertItem(static_cast<int>(static_cast<long>(index) - macro.ViewStartAt), text);
}

// Removes absolute index `index` (the view may have moved since the last
// removal, so the row is worked out each time).
void removeAt(ActionList& macro, std::size_t index)
{
    macro.removeItem(static_cast<int>(static_cast<long>(index) - macro.ViewStartAt));
}

} // namespace

bool useAutoDelay(ActionList& macro)
{
    if (autoDelay(macro))
        return false;
    // The delays go: in a list that alternates, the items at 1, 3, 5, ...;
    // in one that does not (an older profile), still the delays alone.
    std::vector<std::string> steps;
    for (const std::string& item : macro.items()) {
        if (!isDelayItemText(item))
            steps.push_back(item);
    }
    rebuild(macro, std::move(steps));
    macro.IsAutoInterval = 1;
    return true;
}

bool useRecordedDelay(ActionList& macro)
{
    if (!autoDelay(macro))
        return false;
    const std::string delay = delayItemText(macro.Delay);
    std::vector<std::string> items;
    for (std::size_t i = 0; i < macro.size(); ++i) {
        if (i > 0)
            items.push_back(delay);
        items.push_back(macro.itemAt(i));
    }
    rebuild(macro, std::move(items));
    macro.IsAutoInterval = 0;
    return true;
}

std::optional<int> delayOfItem(const ActionList& macro, std::size_t index)
{
    if (index >= macro.size() || !isDelayItemText(macro.itemAt(index)))
        return std::nullopt;
    return delayItemValue(macro.itemAt(index));
}

bool commitDelay(ActionList& macro, std::size_t index, std::string_view typed)
{
    if (!delayOfItem(macro, index))
        return false;
    macro.itemAt(index) = delayItemText(std::clamp(leadingDecimal(typed), 0, kMaxRecordedDelay));
    return true;
}

void insertMouseSteps(ActionList& macro, const Catalogues& catalogues, std::size_t index, MouseButton button,
                      MouseInsertion insertion)
{
    int code = kMouseKeyLeftCode;
    if (insertion == MouseInsertion::wheelUp)
        code = kMouseWheelUpCode;
    else if (insertion == MouseInsertion::wheelDown)
        code = kMouseWheelDownCode;
    else if (button == MouseButton::right)
        code = kMouseKeyRightCode;
    else if (button == MouseButton::middle)
        code = kMouseKeyMiddleCode;
    const std::string step = catalogues.nameOfCode(code);
    const int count = insertion == MouseInsertion::click ? 2 : 1;

    // With recorded delays a "<0 ms>" goes between the inserted steps and
    // between an inserted step and a step beside the insertion point.
    const std::size_t at = std::min(index, macro.size());
    const bool recorded = !autoDelay(macro);
    const bool stepBefore = recorded && at > 0 && !isDelayItemText(macro.itemAt(at - 1));
    const bool stepAfter = recorded && at < macro.size() && !isDelayItemText(macro.itemAt(at));
    std::vector<std::string> inserted;
    if (stepBefore)
        inserted.push_back(delayItemText(0));
    for (int i = 0; i < count; ++i) {
        if (i > 0 && recorded)
            inserted.push_back(delayItemText(0));
        inserted.push_back(step);
    }
    if (stepAfter)
        inserted.push_back(delayItemText(0));
    for (std::size_t i = 0; i < inserted.size(); ++i)
        insertAt(macro, at + i, inserted[i]);
}

bool removeMacroItem(ActionList& macro, std::size_t index)
{
    if (index >= macro.size())
        return false;
    if (autoDelay(macro)) {
        removeAt(macro, index);
        return true;
    }
    if (isDelayItemText(macro.itemAt(index))) {
        macro.itemAt(index) = delayItemText(0);
        return true;
    }
    // The higher index first: the lower one stays where it is.
    if (index + 1 < macro.size() && isDelayItemText(macro.itemAt(index + 1))) {
        removeAt(macro, index + 1);
        removeAt(macro, index);
    } else {
        removeAt(macro, index);
        if (index > 0 && isDelayItemText(macro.itemAt(index - 1)))
            removeAt(macro, index - 1);
    }
    return true;
}

} // namespace tr60
