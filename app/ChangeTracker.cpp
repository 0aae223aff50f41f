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

namespace {

// Entry 0 is never saved or sent: "Set All" writing it is no change.
bool sameContent(const BacklightColourTable& a, const BacklightColourTable& b)
{
    return std::equal(a.entries.begin() + 1, a.entries.end(), b.entries.begin() + 1);
}

bool sameContent(const ActionLibraries& a, const ActionLibraries& b)
{
    return tr60::sameContent(a.predefinedMacros, b.predefinedMacros) &&
           tr60::sameContent(a.predefinedCombos, b.predefinedCombos) &&
           tr60::sameContent(a.predefinedEmus, b.predefinedEmus);
}

bool sameContent(const KeyAssignments& a, const KeyAssignments& b)
{
    return a.mode == b.mode && a.code == b.code &&
           std::equal(a.list.begin(), a.list.end(), b.list.begin(),
                      [](const ActionList& x, const ActionList& y) { return tr60::sameContent(x, y); });
}

} // namespace

void ChangeTracker::markKept(const ConfigContext& config)
{
    kept_ = config.configuration;
}

void ChangeTracker::markKeysKept(const ConfigContext& config)
{
    kept_.keys = config.configuration.keys;
}

void ChangeTracker::markColoursKept(const ConfigContext& config)
{
    kept_.colours = config.configuration.colours;
}

bool ChangeTracker::changedSince(const ConfigContext& config) const
{
    const Configuration& now = config.configuration;
    return !sameContent(kept_.colours, now.colours) || !sameContent(kept_.keys, now.keys) ||
           !sameContent(kept_.libraries, now.libraries);
}

} // namespace tr60
