#include "app/ChangeTracker.h"

#include <algorithm>

namespace tr60 {

bool sameContent(const ActionList& a, const ActionList& b)
{
    if (a.Cycles != b.Cycles || a.IsAutoInterval != b.IsAutoInterval || a.Delay != b.Delay ||
        a.PlayMode != b.PlayMode || a.items() != b.items() || a.children().size() != b.children().size())
        return false;
    return std::equal(a.children().begin(), a.children().end(), b.children().begin(), sameContent);
}

void ChangeTracker::markKept(const ConfigContext& config)
{
    mode_ = config.mode;
    code_ = config.code;
    list_ = config.list;
    macros_ = config.predefinedMacros;
    combos_ = config.predefinedCombos;
    emus_ = config.predefinedEmus;
    colours_ = config.colours;
}

bool ChangeTracker::changedSince(const ConfigContext& config) const
{
    if (mode_ != config.mode || code_ != config.code || colours_.entries != config.colours.entries)
        return true;
    if (!sameContent(macros_, config.predefinedMacros) || !sameContent(combos_, config.predefinedCombos) ||
        !sameContent(emus_, config.predefinedEmus))
        return true;
    return !std::equal(list_.begin(), list_.end(), config.list.begin(), sameContent);
}

} // namespace tr60
