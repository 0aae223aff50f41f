#include "model/ActionList.h"

#include <gtest/gtest.h>

#include <limits>

#include "catalog/Catalogues.h"

namespace tr60 {
namespace {

ActionList listOf(int sizeOfView, int count)
{
    ActionList list(sizeOfView);
    for (int i = 0; i < count; ++i)
        list.appendItem("item " + std::to_string(i));
    return list;
}

void expectView(const ActionList& list, int viewStartAt, int cursorPos)
{
    EXPECT_EQ(list.ViewStartAt, viewStartAt);
    EXPECT_EQ(list.CursorPos, cursorPos);
}

TEST(ActionList, NewListDefaults)
{
    const ActionList list;
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.Cycles, 1);
    EXPECT_EQ(list.Delay, 30);
    EXPECT_EQ(list.IsAutoInterval, 0);
    EXPECT_EQ(list.PlayMode, 0);
    expectView(list, 0, 0);
}

TEST(ActionList, AppendFollowsTheEnd)
{
    struct Case {
        int sizeOfView, count, viewStartAt, cursorPos;
    };
    const Case cases[] = {
        {6, 1, 0, 0}, {6, 6, 0, 5}, {6, 7, 1, 5}, {6, 20, 14, 5}, {9, 9, 0, 8}, {9, 10, 1, 8}, {1, 3, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.sizeOfView) + " rows, " + std::to_string(c.count) + " items");
        const ActionList list = listOf(c.sizeOfView, c.count);
        ASSERT_EQ(list.size(), static_cast<std::size_t>(c.count));
        ASSERT_EQ(list.children().size(), list.size());
        expectView(list, c.viewStartAt, c.cursorPos);
        // The appended item is the selected one.
        EXPECT_EQ(list.itemText(list.CursorPos), "item " + std::to_string(c.count - 1));
    }
}

TEST(ActionList, RowsCountFromTheFirstVisibleRow)
{
    ActionList list = listOf(6, 8); // shows items 2..7
    ASSERT_EQ(list.ViewStartAt, 2);
    EXPECT_EQ(list.itemText(0), "item 2");
    EXPECT_EQ(list.itemText(5), "item 7");
    EXPECT_EQ(list.itemText(6), "");
    EXPECT_EQ(list.itemText(-3), "");
    EXPECT_EQ(list.itemText(-2), "item 0");

    list.setItem(1, "replaced");
    EXPECT_EQ(list.items()[3], "replaced");
    EXPECT_EQ(list.size(), 8u);

    list.insertItem(0, "inserted");
    EXPECT_EQ(list.items()[2], "inserted");
    EXPECT_EQ(list.items()[3], "item 2");
    EXPECT_EQ(list.size(), 9u);
    EXPECT_EQ(list.children().size(), 9u);
}

TEST(ActionList, SetOrInsertBeyondTheEndAppends)
{
    for (bool insert : {false, true}) {
        SCOPED_TRACE(insert ? "insertItem" : "setItem");
        ActionList list = listOf(6, 6);
        if (insert)
            list.insertItem(40, "new");
        else
            list.setItem(40, "new");
        ASSERT_EQ(list.size(), 7u);
        EXPECT_EQ(list.items().back(), "new");
        expectView(list, 1, 5);
        EXPECT_EQ(list.childAt(6).SizeOfView, 6);
    }
}

TEST(ActionList, Removal)
{
    struct Case {
        const char* what;
        int count, row;
        const char* removed; // the item that is gone
        int viewStartAt, cursorPos;
    };
    const Case cases[] = {
        {"only item", 1, 0, "item 0", 0, 0},
        {"row beyond the end removes the last", 3, 10, "item 2", 0, 1},
        {"last visible row of a scrolled list", 8, 5, "item 7", 2, 4},
        {"first row", 3, 0, "item 0", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ActionList list = listOf(6, c.count);
        list.removeItem(c.row);
        EXPECT_EQ(list.size(), static_cast<std::size_t>(c.count - 1));
        EXPECT_EQ(list.children().size(), list.size());
        for (const std::string& item : list.items())
            EXPECT_NE(item, c.removed);
        expectView(list, c.viewStartAt, c.cursorPos);
    }
    ActionList empty(6);
    empty.removeItem(0);
    EXPECT_TRUE(empty.empty());
}

TEST(ActionList, RemovalClampsAViewPastTheEnd)
{
    ActionList list = listOf(6, 3);
    list.ViewStartAt = 2;
    list.CursorPos = 0;
    list.removeItem(0); // removes item 2
    expectView(list, 1, 0);
}

TEST(ActionList, Select)
{
    struct Case {
        int index, row, viewStartAt;
    };
    // 20 items, 6 rows, view starting at 4 (items 4..9).
    const Case cases[] = {
        {-5, 0, 0}, {0, 0, 0}, {4, 0, 4}, {7, 3, 4}, {9, 5, 4}, {10, 0, 10}, {19, 0, 19}, {99, 0, 19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        ActionList list = listOf(6, 20);
        list.ViewStartAt = 4;
        list.CursorPos = 0;
        EXPECT_EQ(list.select(c.index), c.row);
        expectView(list, c.viewStartAt, c.row);
    }
}

TEST(ActionList, ChildOutsideTheListIsEmptyWithTheParentsViewSize)
{
    ActionList list = listOf(6, 2);
    const ActionList outside = list.child(5);
    EXPECT_TRUE(outside.empty());
    EXPECT_EQ(outside.SizeOfView, 6);
    list.setChild(5, listOf(3, 3)); // nothing happens
    EXPECT_EQ(list.size(), 2u);
}

TEST(ActionList, CopiesAreDeep)
{
    ActionList library(9);
    library.appendItem("New Macro 1");
    ActionList macro = listOf(9, 3);
    macro.Cycles = 4;
    macro.IsAutoInterval = 1;
    macro.Delay = 12;
    macro.PlayMode = 2;
    library.setChild(0, macro);

    ActionList copy;
    copy.copyFrom(library);
    EXPECT_EQ(copy, library);
    ActionList changed = copy.child(0);
    changed.setItem(0, "changed");
    copy.setChild(0, changed);
    EXPECT_EQ(library.child(0).itemText(0), "item 0");
    EXPECT_EQ(library.child(0), macro);
    EXPECT_NE(copy, library);

    // A list may take a copy of its own nested list.
    library.copyFrom(library.childAt(0));
    EXPECT_EQ(library, macro);
}

TEST(ActionList, ClearKeepsTheViewSize)
{
    ActionList list = listOf(9, 12);
    list.Cycles = 3;
    list.Delay = 5;
    list.IsAutoInterval = 1;
    list.PlayMode = 1;
    list.clear();
    EXPECT_EQ(list, ActionList(9));
}

TEST(ActionList, LoaderAccessGrowsWithEmptyItems)
{
    ActionList list(6);
    list.resize(3);
    list.itemAt(2) = "third";
    EXPECT_EQ(list.items(), (std::vector<std::string>{"", "", "third"}));
    EXPECT_EQ(list.children().size(), 3u);
    list.pushItem("fourth");
    expectView(list, 0, 0); // loaders place items without scrolling
}

// A profile stores the view fields as read, so they may hold any int; the
// view rules still give their exact results, never an overflowed one.
TEST(ActionList, ViewRulesHoldForViewFieldsAtTheIntLimits)
{
    constexpr int kMin = std::numeric_limits<int>::min();
    struct Case {
        const char* what;
        int sizeOfView, viewStartAt, cursorPos, count;
        void (*edit)(ActionList&);
        int viewStartAt_, cursorPos_;
    };
    const Case cases[] = {
        {"append under a view that starts far before the items", 6, kMin, 0, 0,
         [](ActionList& l) { l.appendItem("A"); }, -5, 5},
        {"removal under a view that starts far before the items", 6, kMin, 0, 3,
         [](ActionList& l) { l.removeItem(0); }, kMin, 0},
        {"select with a view size far below zero scrolls", kMin, -10, 0, 5,
         [](ActionList& l) { EXPECT_EQ(l.select(3), 0); }, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ActionList list(c.sizeOfView);
        for (int i = 0; i < c.count; ++i)
            list.pushItem("item " + std::to_string(i));
        list.ViewStartAt = c.viewStartAt;
        list.CursorPos = c.cursorPos;
        c.edit(list);
        expectView(list, c.viewStartAt_, c.cursorPos_);
    }
}

TEST(ItemTexts, KeyEventsDelaysAndUnnamedValues)
{
    Catalogues catalogues;
    catalogues.fill();
    EXPECT_EQ(keyEventItemText(catalogues, 65), "A Down");
    EXPECT_EQ(keyEventItemText(catalogues, 65 + 512), "A UP");
    EXPECT_EQ(keyEventItemText(catalogues, 162), "Left CONTROL Down");
    EXPECT_EQ(keyItemText(catalogues, 65), "A");
    EXPECT_EQ(keyItemText(catalogues, 7), "-- --");
    EXPECT_EQ(delayItemText(120), "<120 ms>");
    EXPECT_EQ(delayItemText(0), "<0 ms>");
    EXPECT_TRUE(isDelayItemText("<120 ms>"));
    EXPECT_FALSE(isDelayItemText("<a>"));
    EXPECT_FALSE(isDelayItemText("<1 ms> x"));
    EXPECT_FALSE(isDelayItemText("A Down"));
}

} // namespace
} // namespace tr60

namespace tr60 {
namespace {

// Copies share their items until one of them changes; every change through
// any path leaves the other copies as they were.
TEST(ActionList, CopiesStayIndependentThroughEveryChange)
{
    ActionList original(9);
    for (int i = 0; i < 3; ++i) {
        ActionList child(9);
        child.pushItem("step " + std::to_string(i));
        original.pushItem("entry " + std::to_string(i), child);
    }
    const ActionList kept = original;
    const std::vector<void (*)(ActionList&)> changes = {
        [](ActionList& l) { l.itemAt(0) = "renamed"; },
        [](ActionList& l) { l.childAt(1).pushItem("more"); },
        [](ActionList& l) { l.childAt(2).itemAt(0) = "edited"; },
        [](ActionList& l) { l.setItem(0, "set"); },
        [](ActionList& l) { l.setChild(0, ActionList(9)); },
        [](ActionList& l) { l.insertItem(1, "inserted"); },
        [](ActionList& l) { l.removeItem(0); },
        [](ActionList& l) { l.appendItem("appended"); },
        [](ActionList& l) { l.resize(1); },
        [](ActionList& l) { l.clear(); },
    };
    for (auto change : changes) {
        ActionList copy = original;
        change(copy);
        EXPECT_NE(copy, kept);
        EXPECT_EQ(original, kept);
        EXPECT_EQ(original.childAt(1).size(), 1u);
    }
    ActionList second = original;
    EXPECT_EQ(second, original);
    second.childAt(0).Cycles = 9;
    EXPECT_NE(second, original);
    EXPECT_EQ(original.childAt(0).Cycles, 1);
}

} // namespace
} // namespace tr60
