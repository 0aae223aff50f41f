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
        {"last key's colour", [](ConfigContext& c) { c.colours[kKeyCount].blue = 9; }, true},
        {"spare colour entry", [](ConfigContext& c) { c.colours[0].red = 9; }, false},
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

// The keyboard keeps keys and colours apart, and no library at all: writing
// one part keeps only that part.
TEST(ChangeTracker, WritingKeysOrColoursKeepsOnlyThatPart)
{
    ConfigContext config;
    config.setUpCatalogues();
    config.reset();
    struct Case {
        const char* name;
        void (*edit)(ConfigContext&);
        void (ChangeTracker::*write)(const ConfigContext&);
        bool stillChanged;
    };
    const Case cases[] = {
        {"keys written after a key edit", [](ConfigContext& c) { c.modeAt(3, 0) = 1; },
         &ChangeTracker::markKeysKept, false},
        {"colours written after a key edit", [](ConfigContext& c) { c.modeAt(3, 0) = 1; },
         &ChangeTracker::markColoursKept, true},
        {"colours written after a colour edit", [](ConfigContext& c) { c.colours[7].red = 9; },
         &ChangeTracker::markColoursKept, false},
        {"keys written after a colour edit", [](ConfigContext& c) { c.colours[7].red = 9; },
         &ChangeTracker::markKeysKept, true},
        {"keys written after a library edit", [](ConfigContext& c) { c.predefinedCombos.appendItem("c"); },
         &ChangeTracker::markKeysKept, true},
        {"colours written after a library edit", [](ConfigContext& c) { c.predefinedEmus.appendItem("e"); },
         &ChangeTracker::markColoursKept, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        config.reset();
        ChangeTracker tracker;
        tracker.markKept(config);
        c.edit(config);
        (tracker.*c.write)(config);
        EXPECT_EQ(tracker.changedSince(config), c.stillChanged);
    }
}

} // namespace
} // namespace tr60
