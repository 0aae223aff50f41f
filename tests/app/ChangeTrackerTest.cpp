#include <gtest/gtest.h>

#include "app/ChangeTracker.h"

namespace tr60 {
namespace {

TEST(ChangeTracker, SeesEditsOfEveryPartButNotScrolling)
{
    ConfigContext config;
    config.setUpCatalogues();
    config.reset();
    ChangeTracker tracker;
    tracker.markKept(config);
    EXPECT_FALSE(tracker.changedSince(config));

    struct Edit {
        const char* name;
        void (*apply)(ConfigContext&);
        bool changes;
    };
    const Edit edits[] = {
        {"mode", [](ConfigContext& c) { c.modeAt(3, 1) = 1; }, true},
        {"code", [](ConfigContext& c) { c.codeAt(3, 0) = 40; }, true},
        {"colour", [](ConfigContext& c) { c.colours[7].green = 9; }, true},
        {"key list", [](ConfigContext& c) { c.listAt(2, 0).appendItem("A"); }, true},
        {"predefined macros", [](ConfigContext& c) { c.predefinedMacros.appendItem("m"); }, true},
        {"macro cycles", [](ConfigContext& c) { c.listAt(2, 1).Cycles = 5; }, true},
        {"scrolling", [](ConfigContext& c) { c.predefinedCombos.ViewStartAt = 3; }, false},
        {"layer shown", [](ConfigContext& c) { c.currentLevel = 1; }, false},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        config.reset();
        tracker.markKept(config);
        edit.apply(config);
        EXPECT_EQ(tracker.changedSince(config), edit.changes);
        tracker.markKept(config);
        EXPECT_FALSE(tracker.changedSince(config));
    }
}

} // namespace
} // namespace tr60
