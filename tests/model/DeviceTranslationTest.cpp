#include <gtest/gtest.h>

#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "SimulatedKeyboardFixture.h"

namespace tr60 {
namespace {

using testing::readColours;
using testing::readKeys;

struct Cell {
    Cell(int mode_, int code_, std::vector<std::string> items_ = {}, int cycles_ = 1, int isAutoInterval_ = 0,
         int delay_ = 30, int playMode_ = 0)
        : mode(mode_), code(code_), items(std::move(items_)), cycles(cycles_),
          isAutoInterval(isAutoInterval_), delay(delay_), playMode(playMode_)
    {
    }
    int mode;
    int code;
    std::vector<std::string> items;
    int cycles;
    int isAutoInterval;
    int delay;
    int playMode;
};

void store(ConfigContext& context, int key, int level, const Cell& cell)
{
    context.modeAt(key, level) = cell.mode;
    context.codeAt(key, level) = cell.code;
    ActionList& list = context.listAt(key, level);
    list.clear();
    for (const std::string& item : cell.items)
        list.appendItem(item);
    list.Cycles = cell.cycles;
    list.IsAutoInterval = cell.isAutoInterval;
    list.Delay = cell.delay;
    list.PlayMode = cell.playMode;
}

void expectCell(const ConfigContext& context, int key, int level, const Cell& expected, bool listMatters)
{
    EXPECT_EQ(context.modeAt(key, level), expected.mode);
    EXPECT_EQ(context.codeAt(key, level), expected.code);
    if (!listMatters)
        return;
    const ActionList& list = context.listAt(key, level);
    EXPECT_EQ(list.items(), expected.items);
    EXPECT_EQ(list.children().size(), list.size());
    EXPECT_EQ(list.Cycles, expected.cycles);
    EXPECT_EQ(list.IsAutoInterval, expected.isAutoInterval);
    EXPECT_EQ(list.Delay, expected.delay);
    EXPECT_EQ(list.PlayMode, expected.playMode);
}

struct RoundTripCase {
    const char* what;
    Cell written;
    Cell read;
    bool listMatters; // modes 2..4 read back a new list
};

// A cell the write must refuse, and what the refusal's detail names.
struct RefusedCell {
    const char* what;
    Cell cell;
    const char* named;
};

class DeviceTranslation : public testing::SimulatedKeyboardTest {
protected:
    // Each cell, given to key 5 on the lower level after a first write,
    // stops the write with `code`, naming `key` and the case, and the
    // keyboard keeps what it had.
    void expectRefusedBeforeAnythingIsSent(std::span<const RefusedCell> refused, ModelCode code,
                                           const std::string& key)
    {
        auto first = openContext();
        store(*first, 3, 0, Cell{kModeSingle, 43});
        ASSERT_EQ(first->writeKeys(WindowHandle{}), ModelResult{});
        const std::string stateBefore = readState();
        for (const RefusedCell& c : refused) {
            SCOPED_TRACE(c.what);
            auto context = openContext();
            store(*context, 5, 1, c.cell);
            const ModelResult result = context->writeKeys(WindowHandle{});
            EXPECT_EQ(result.code(), code) << result;
            EXPECT_NE(result.detail().find(key), std::string::npos) << result;
            EXPECT_NE(result.detail().find(c.named), std::string::npos) << result;
            EXPECT_EQ(readState(), stateBefore);
        }
    }
    // Each cell, given to key 5 on the lower level, is written.
    void expectWritten(std::span<const Cell> cells)
    {
        for (const Cell& cell : cells) {
            auto context = openContext();
            store(*context, 5, 1, cell);
            EXPECT_EQ(context->writeKeys(WindowHandle{}), ModelResult{});
        }
    }
};

TEST_F(DeviceTranslation, EveryModeBothWaysThroughTheKeyboard)
{
    // Cells are on key 20 level 1; codes of keys that are not set stay
    // as "Clear" left them (the key number).
    const RoundTripCase cases[] = {
        {"single key", {kModeSingle, 43}, {kModeSingle, 43}, false},
        {"double click as a single key", {kModeSingle, 199}, {kModeMouse, 199}, false},
        {"double click as a mouse key", {kModeMouse, 199}, {kModeMouse, 199}, false},
        {"power by code", {kModeSingle, 75}, {kModePower, 75}, false},
        {"power upper end", {kModeSingle, 77}, {kModePower, 77}, false},
        {"multimedia by code", {kModeSingle, 108}, {kModeMultimedia, 108}, false},
        {"multimedia upper end", {kModeMultimedia, 125}, {kModeMultimedia, 125}, false},
        {"mouse by code", {kModeSingle, 126}, {kModeMouse, 126}, false},
        {"mouse upper end", {kModeMouse, 134}, {kModeMouse, 134}, false},
        {"function by code", {kModeSingle, 135}, {kModeFunction, 135}, false},
        {"Fn", {kModeFunction, 156}, {kModeFunction, 156}, false},
        {"function upper end", {kModeFunction, 159}, {kModeFunction, 159}, false},
        {"a power key given as a single key", {kModePower, 1}, {kModeSingle, 1}, false},
        {"combination",
         {kModeCombo, 20, {"Left CONTROL", "V"}},
         {kModeCombo, 20, {"Left CONTROL", "V"}},
         true},
        {"combination of one item reads as a single key", {kModeCombo, 20, {"A"}}, {kModeSingle, 43}, false},
        {"combination with a text that names nothing",
         {kModeCombo, 20, {"nothing", "Sleep"}},
         {kModeCombo, 20, {"-- --", "Sleep"}},
         true},
        {"empty combination reads as not set", {kModeCombo, 20, {}}, {kModeNone, 20}, false},
        {"macro with recorded delays",
         {kModeMacro, 20, {"A Down", "<50 ms>", "A UP", "<1000 ms>", "Left SHIFT Down"}, 3, 0, 30, 0},
         {kModeMacro, 20, {"A", "<50 ms>", "A", "<1000 ms>", "Left SHIFT"}, 3, 0, 0, 0},
         true},
        {"macro with automatic delay",
         {kModeMacro, 20, {"A Down", "A UP", "B Down", "B UP"}, 2, 1, 25, 0},
         {kModeMacro, 20, {"A", "A", "B", "B"}, 2, 1, 25, 0},
         true},
        {"macro played while held sends no cycles and reads back played once",
         {kModeMacro, 20, {"F1 Down", "F1 UP"}, 7, 1, 10, 1},
         {kModeMacro, 20, {"F1", "F1"}, 1, 1, 10, 1},
         true},
        {"macro play mode 2",
         {kModeMacro, 20, {"ESC Down", "<5 ms>", "ESC UP"}, 1, 0, 30, 2},
         {kModeMacro, 20, {"ESC", "<5 ms>", "ESC"}, 1, 0, 0, 2},
         true},
        {"emulation",
         {kModeEmulation, 20, {"A", "B", "SPACEBAR"}, 1, 0, 40, 0},
         {kModeEmulation, 20, {"A", "B", "SPACEBAR"}, 1, 0, 40, 0},
         true},
        {"not set", {kModeNone, 99}, {kModeNone, 20}, false},
    };
    for (const RoundTripCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto writer = openContext();
        store(*writer, 20, 1, c.written);
        ASSERT_EQ(writer->writeKeys(WindowHandle{}), ModelResult{});

        auto reader = openContext();
        ASSERT_EQ(readKeys(*reader, WindowHandle{}), ModelResult{});
        expectCell(*reader, 20, 1, c.read, c.listMatters);
        expectCell(*reader, 20, 0, Cell{kModeNone, 20}, false);
        expectCell(*reader, 21, 1, Cell{kModeNone, 21}, false);
    }
}

TEST_F(DeviceTranslation, MacroDefinitionAsHandedToTheLibrary)
{
    struct Case {
        const char* what;
        Cell cell;
        std::vector<int> definition;
    };
    const Case cases[] = {
        {"recorded delays: count of keys, delayFlag 1, delays between",
         {kModeMacro, 0, {"A Down", "<50 ms>", "A UP"}, 1, 0, 30, 0},
         {2, 0, 1, 1, 0, 2, 43, 50, 43}},
        {"automatic delay: the delay as repeat, delayFlag 0",
         {kModeMacro, 0, {"A Down", "A UP"}, 4, 1, 12, 0},
         {2, 0, 4, 0, 12, 2, 43, 43}},
        {"play mode 1 sends no cycles", {kModeMacro, 0, {"A Down"}, 4, 1, 12, 1}, {2, 1, 0, 0, 12, 1, 43}},
        {"emulation", {kModeEmulation, 0, {"Q", "W"}, 1, 0, 40, 0}, {1, 40, 2, 29, 30}},
        {"combination", {kModeCombo, 0, {"Left Alt", "TAB"}}, {0, 2, 69, 28}},
        {"single", {kModeFunction, 150}, {0, 1, 150}},
        {"double click", {kModeSingle, 199}, {0, 2, 0x82, 0x82}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto context = openContext();
        store(*context, 5, 0, c.cell);
        ASSERT_EQ(context->writeKeys(WindowHandle{}), ModelResult{});
        std::vector<int> definition(65536, -1);
        ASSERT_TRUE(context->device.getKeyConfiguration(0, 5, definition.data(), 65536));
        definition.resize(c.definition.size());
        EXPECT_EQ(definition, c.definition);
    }
}

TEST_F(DeviceTranslation, ColoursBothWays)
{
    auto writer = openContext();
    writer->colours.setAll({10, 20, 30});
    writer->colours.setKey(84, {300, 0, 255});
    ASSERT_EQ(writer->writeColours(), ModelResult{});

    auto reader = openContext();
    reader->colours[0] = {1, 2, 3};
    ASSERT_EQ(readColours(*reader), ModelResult{});
    EXPECT_EQ(reader->colours[0], (KeyColour{1, 2, 3})); // the spare entry is never read
    EXPECT_EQ(reader->colours[1], (KeyColour{10, 20, 30}));
    EXPECT_EQ(reader->colours[83], (KeyColour{10, 20, 30}));
    EXPECT_EQ(reader->colours[84], (KeyColour{44, 0, 255})); // the keyboard keeps the low byte
}

TEST_F(DeviceTranslation, ALevelOneAssignmentDoesNotLeakIntoLevelZero)
{
    auto writer = openContext();
    store(*writer, 1, 0, Cell{kModeSingle, 2});
    store(*writer, 1, 1, Cell{kModeCombo, 1, {"A", "B"}});
    store(*writer, 84, 1, Cell{kModeEmulation, 84, {"Z"}, 1, 0, 3, 0});
    ASSERT_EQ(writer->writeKeys(WindowHandle{}), ModelResult{});

    auto reader = openContext();
    ASSERT_EQ(readKeys(*reader, WindowHandle{}), ModelResult{});
    expectCell(*reader, 1, 0, Cell{kModeSingle, 2}, false);
    expectCell(*reader, 1, 1, Cell{kModeCombo, 1, {"A", "B"}}, true);
    expectCell(*reader, 84, 1, Cell{kModeEmulation, 84, {"Z"}, 1, 0, 3, 0}, true);
    expectCell(*reader, 84, 0, Cell{kModeNone, 84}, false);
}

// A failed transfer is reported as a failure with the device library's
// reason, and leaves the configuration as it was.
TEST_F(DeviceTranslation, FailedTransfersAreReportedAndChangeNothing)
{
    auto context = openContext();
    store(*context, 7, 0, Cell{kModeMacro, 7, {"A Down"}, 1, 1, 30, 0});
    context->colours.setAll({5, 6, 7});
    context->device.__closeDev();

    const ConfigContext& before = *context;
    const std::vector<std::string> beforeItems = before.listAt(7, 0).items();

    EXPECT_EQ(context->writeKeys(WindowHandle{}).code(), ModelCode{static_cast<int>(DeviceCode::notOpen)});
    EXPECT_FALSE(readKeys(*context, WindowHandle{}).ok());
    EXPECT_FALSE(context->writeColours().ok());
    EXPECT_EQ(readColours(*context), fromDevice(context->device.lastError()));

    EXPECT_EQ(context->modeAt(7, 0), kModeMacro);
    EXPECT_EQ(context->listAt(7, 0).items(), beforeItems);
    EXPECT_EQ(context->colours[1], (KeyColour{5, 6, 7}));
}

TEST_F(DeviceTranslation, ASilentKeyboardFailsTheReadsAndLeavesTheConfiguration)
{
    writeState("mute\n");
    auto context = openContext();
    store(*context, 7, 0, Cell{kModeCombo, 7, {"A", "B"}});
    context->colours.setAll({5, 6, 7});

    EXPECT_FALSE(readKeys(*context, WindowHandle{}).ok());
    expectCell(*context, 7, 0, Cell{kModeCombo, 7, {"A", "B"}}, true);

    EXPECT_FALSE(readColours(*context).ok());
    EXPECT_EQ(context->colours[1], (KeyColour{5, 6, 7}));
}

TEST_F(DeviceTranslation, ADisconnectedKeyboardFailsTheWrites)
{
    writeState("disconnect-after 2\n");
    auto context = openContext();
    store(*context, 7, 0, Cell{kModeSingle, 4});
    EXPECT_FALSE(context->writeKeys(WindowHandle{}).ok());
    EXPECT_FALSE(context->writeColours().ok());
}

TEST_F(DeviceTranslation, AKeyTheImageCannotCarryStopsTheWriteBeforeAnythingIsSent)
{
    auto first = openContext();
    store(*first, 3, 0, Cell{kModeSingle, 43});
    ASSERT_EQ(first->writeKeys(WindowHandle{}), ModelResult{});
    const std::string stateBefore = readState();

    auto second = openContext();
    store(*second, 3, 0, Cell{kModeCombo, 3, std::vector<std::string>(70, "A")});
    const ModelResult refused = second->writeKeys(WindowHandle{});
    EXPECT_EQ(refused.code(), ModelCode::tooManyComboKeys);
    EXPECT_NE(refused.detail().find("key 3"), std::string::npos) << refused;
    EXPECT_EQ(readState(), stateBefore);

    auto reader = openContext();
    ASSERT_EQ(readKeys(*reader, WindowHandle{}), ModelResult{});
    expectCell(*reader, 3, 0, Cell{kModeSingle, 43}, false);
}

// A profile may hold numbers the program never makes; the key record would
// cut them to their field (300 cycles to 44, a 70000 ms delay to 4464) and
// the keyboard would play something else than the profile says.
TEST_F(DeviceTranslation, ANumberBeyondItsFieldStopsTheWriteBeforeAnythingIsSent)
{
    const RefusedCell refused[] = {
        {"cycles above a byte", {kModeMacro, 5, {"A Down", "A UP"}, 300, 1, 30, 0}, "cycles 300"},
        {"automatic delay above a word", {kModeMacro, 5, {"A Down", "A UP"}, 1, 1, 65536, 0}, "delay 65536"},
        {"negative automatic delay", {kModeMacro, 5, {"A Down", "A UP"}, 1, 1, -1, 0}, "delay -1"},
        {"recorded delay above a word",
         {kModeMacro, 5, {"A Down", "<70000 ms>", "A UP"}, 1, 0, 30, 0},
         "<70000 ms>"},
        {"negative recorded delay", {kModeMacro, 5, {"A Down", "<-5 ms>", "A UP"}, 1, 0, 30, 0}, "<-5 ms>"},
        {"delay text where a macro plays a key",
         {kModeMacro, 5, {"<300 ms>", "A UP"}, 1, 1, 30, 0},
         "<300 ms>"},
        {"emulation delay above a word", {kModeEmulation, 5, {"A", "B"}, 1, 0, 70000, 0}, "delay 70000"},
        {"delay text in a combination", {kModeCombo, 5, {"A", "<256 ms>"}, 1, 0, 30, 0}, "<256 ms>"},
        {"single key code above a byte", {kModeSingle, 300}, "action code 300"},
        {"multimedia code below zero", {kModeMultimedia, -1}, "action code -1"},
    };
    expectRefusedBeforeAnythingIsSent(refused, ModelCode::numberOutOfRange, "key 5");

    // The largest numbers each field holds, and settings the record does
    // not carry (cycles of a macro played while held, the delay of one with
    // recorded delays), are written.
    const Cell written[] = {
        {kModeMacro, 5, {"A Down", "<65535 ms>", "A UP"}, 255, 0, 99999, 0},
        {kModeMacro, 5, {"A Down", "A UP"}, 1000, 1, 65535, 1},
        {kModeEmulation, 5, {"A"}, 1, 0, 65535, 0},
        {kModeSingle, 255},
        {kModeMouse, 199},
    };
    expectWritten(written);
}

// The key record keeps a macro's steps and delays apart only by where they
// stand (step, delay, ..., step; steps alone with automatic delay). A
// profile or steps file that breaks the pattern would have the keyboard
// play keys as delays and delays as keys, or drop steps.
TEST_F(DeviceTranslation, AMacroWhoseStepsAndDelaysDoNotAlternateStopsTheWriteBeforeAnythingIsSent)
{
    const RefusedCell refused[] = {
        {"two steps side by side", {kModeMacro, 5, {"A Down", "A UP"}, 1, 0, 30, 0}, "item 2 \"A UP\""},
        {"two delays side by side",
         {kModeMacro, 5, {"A Down", "<30 ms>", "<40 ms>", "A UP"}, 1, 0, 30, 0},
         "item 3 \"<40 ms>\" stands where a step belongs"},
        {"a delay first", {kModeMacro, 5, {"<30 ms>", "A Down"}, 1, 0, 30, 0}, "item 1 \"<30 ms>\""},
        {"a delay last",
         {kModeMacro, 5, {"A Down", "<30 ms>"}, 1, 0, 30, 0},
         "item 2 \"<30 ms>\" is a delay after the last step"},
        {"a delay in a macro with automatic delay",
         {kModeMacro, 5, {"A Down", "<30 ms>", "A UP"}, 1, 1, 30, 1},
         "item 2 \"<30 ms>\" stands where a step belongs"},
    };
    expectRefusedBeforeAnythingIsSent(refused, ModelCode::macroStepOutOfPlace, "key 5 F4 (LevelDn)");

    const Cell written[] = {
        {kModeMacro, 5, {"A Down"}, 1, 0, 30, 0},
        {kModeMacro, 5, {"A Down", "<0 ms>", "Mouse Key Left", "<5 ms>", "A UP"}, 1, 0, 30, 0},
        {kModeMacro, 5, {"A Down", "Mouse Wheel Dn", "A UP"}, 1, 1, 30, 0},
    };
    expectWritten(written);
}

// A key recorded from the keyboard that has a name but no action code (the
// media keys, F13 to F24) would reach the keyboard as code 0: the key's
// function would silently lose it. Texts that name no key go as 0.
TEST_F(DeviceTranslation, AKeyWithoutAnActionCodeStopsTheWriteBeforeAnythingIsSent)
{
    const RefusedCell refused[] = {
        {"a media key in a combination",
         {kModeCombo, 5, {"Left CONTROL", "Volume Mute"}},
         "item 2 \"Volume Mute\" names a key the keyboard has no code for"},
        {"F13 in an emulation", {kModeEmulation, 5, {"A", "F13"}, 1, 0, 30, 0}, "item 2 \"F13\""},
        {"a media key's step in a macro",
         {kModeMacro, 5, {"A Down", "<5 ms>", "Play/Pause Media UP"}, 1, 0, 30, 0},
         "item 3 \"Play/Pause Media UP\""},
        {"with automatic delay", {kModeMacro, 5, {"Browser Back Down"}, 1, 1, 30, 0}, "item 1"},
    };
    expectRefusedBeforeAnythingIsSent(refused, ModelCode::keyWithoutCode, "key 5 F4 (LevelDn)");

    const Cell written[] = {
        {kModeCombo, 5, {"-- --", "nothing", "A"}},                         // name nothing: code 0
        {kModeMacro, 5, {"Sleep Down", "<5 ms>", "Sleep UP"}, 1, 0, 30, 0}, // the power function 76
    };
    expectWritten(written);
}

// Key records as a damaged keyboard might send them: counts and lengths
// that promise more than the record holds, unknown kinds, keys out of range.
// Whether the library cuts or refuses them is its choice; the configuration
// either takes over bounded lists or stays as it was.
TEST_F(DeviceTranslation, HostileKeyRecordsReadBackBoundedOrFailCleanly)
{
    const auto record = [](std::vector<int> head) {
        std::string hex;
        head.resize(64, 0);
        for (int byte : head) {
            char digits[3];
            std::snprintf(digits, sizeof digits, "%02x", byte & 0xFF);
            hex += digits;
        }
        return "record " + hex + "\n";
    };
    struct Case {
        const char* what;
        std::vector<int> head;
    };
    const Case cases[] = {
        {"plain record promising 255 codes", {0x00, 0xF0, 1, 5, 0, 255, 4, 4}},
        {"continuous record promising 255 codes", {0x00, 0xF0, 1, 6, 1, 0, 10, 255, 4}},
        {"macro promising 65535 data bytes in one block",
         {0x00, 0xF0, 1, 7, 2, 1, 1, 0, 3, 0xFF, 0xFF, 4, 200, 0, 9}},
        {"macro of an unknown play mode", {0x00, 0xF0, 1, 7, 7, 1, 0, 0, 3, 0, 2, 4, 4}},
        {"unknown kind", {0x00, 0xF0, 2, 8, 9, 1, 4}},
        {"no such key", {0x00, 0xF0, 3, 200, 0, 1, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeState(record(c.head));
        auto context = openContext();
        context->modeAt(9, 0) = kModeSingle;
        if (!readKeys(*context, WindowHandle{}).ok()) {
            EXPECT_EQ(context->modeAt(9, 0), kModeSingle); // nothing taken over
            continue;
        }
        for (int key = 1; key <= kKeyCount; ++key) {
            for (int level = 0; level < kLevelCount; ++level) {
                const ActionList& list = context->listAt(key, level);
                EXPECT_LE(list.size(), 2u * 65536u);
                EXPECT_EQ(list.children().size(), list.size());
                EXPECT_GE(context->modeAt(key, level), kModeNone);
                EXPECT_LE(context->modeAt(key, level), kModePower);
            }
        }
    }
}

// The longest macro the key image carries (65535 data bytes, a step each
// without recorded delays) needs 6 + 65535 ints to be read back.
TEST_F(DeviceTranslation, TheLongestMacroThatCanBeWrittenIsReadBack)
{
    auto writer = openContext();
    ActionList& macro = writer->listAt(9, 1);
    writer->modeAt(9, 1) = kModeMacro;
    macro.IsAutoInterval = 1;
    macro.resize(65535);
    for (std::size_t i = 0; i < macro.size(); ++i)
        macro.itemAt(i) = i % 2 == 0 ? "A Down" : "A UP";
    ASSERT_EQ(writer->writeKeys(WindowHandle{}), ModelResult{});

    auto reader = openContext();
    ASSERT_EQ(readKeys(*reader, WindowHandle{}), ModelResult{});
    EXPECT_EQ(reader->modeAt(9, 1), kModeMacro);
    EXPECT_EQ(reader->listAt(9, 1).size(), 65535u);

    macro.resize(65536);
    macro.itemAt(65535) = "A Down";
    const ModelResult tooLong = writer->writeKeys(WindowHandle{});
    EXPECT_EQ(tooLong.code(), ModelCode::macroTooLong) << tooLong;
}

TEST_F(DeviceTranslation, TheLibraryPostsProgressForEveryKeyOfAWrite)
{
    std::mutex mutex;
    std::vector<std::uintptr_t> progress;
    const WindowHandle window = registerReceiver([&](const PostedMessage& m) {
        std::lock_guard lock(mutex);
        if (m.message == kMsgProgress)
            progress.push_back(m.wParam);
    });
    auto context = openContext();
    ASSERT_EQ(context->writeKeys(window), ModelResult{});
    unregisterReceiver(window);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 167u);
}

} // namespace
} // namespace tr60
