// Tells whether the configuration has changed since it was last saved to a
// profile, loaded, written to the keyboard or read from it, by comparing it
// with a copy taken at that moment. Comparing the content (and not counting
// edits) catches every editor without their help; scrolling a list box is
// not a change.
#pragma once

#include <array>
#include <cstdint>

#include "model/ConfigContext.h"

namespace tr60 {

class ChangeTracker {
public:
    // The configuration as it is now counts as kept.
    void markKept(const ConfigContext& config);
    // True when the configuration differs from what was last kept.
    bool changedSince(const ConfigContext& config) const;

private:
    std::array<std::int32_t, kCellCount> mode_{};
    std::array<std::int32_t, kCellCount> code_{};
    std::array<ActionList, kCellCount> list_;
    ActionList macros_, combos_, emus_;
    BacklightColourTable colours_;
};

// Same items, nested lists and play settings (the list box's view is ignored).
bool sameContent(const ActionList& a, const ActionList& b);

} // namespace tr60
