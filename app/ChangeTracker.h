// Tells whether the configuration has changed since it was last kept: saved
// to a profile or loaded from one (all of it), written to the keyboard or
// read from it (the keys, the colours). It compares the configuration with
// the copy taken at that moment; comparing the content (and not counting
// edits) catches every editor without their help, and scrolling a list box
// is not a change.
#pragma once

#include "model/ConfigContext.h"

namespace tr60 {

class ChangeTracker {
public:
    // The whole configuration as it is now counts as kept.
    void markKept(const ConfigContext& config);
    // Only the key assignments (written to or read from the keyboard).
    void markKeysKept(const ConfigContext& config);
    // Only the backlight colours (written to or read from the keyboard).
    void markColoursKept(const ConfigContext& config);
    // True when the configuration differs from what was last kept.
    bool changedSince(const ConfigContext& config) const;

private:
    Configuration kept_;
};

// Same items, nested lists and play settings (the list box's view is ignored).
bool sameContent(const ActionList& a, const ActionList& b);

} // namespace tr60
