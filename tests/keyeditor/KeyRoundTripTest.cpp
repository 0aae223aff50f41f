// Every kind of function the key settings dialog gives a key, followed from
// "OK" to the key record the keyboard stores and into a profile, and back:
// loaded from the profile or read from the (simulated) keyboard, the dialog
// shows the function again and the summary names it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>

#include <cstdint>
#include <functional>
#include <ostream>
#include <sstream>

#include "app/ManualTimers.h"
#include "catalog/ActionCodes.h"
#include "keyeditor/KeyMapSettingsDialog.h"
#include "keyeditor/RecordingInput.h"
#include "profile/Profile.h"
#include "tests/app/WindowFixture.h"

namespace tr60 {
namespace {

using namespace keymapid;
using Bytes = std::vector<std::uint8_t>;
using Strings = std::vector<std::string>;

// Recording without a keyboard: the test posts the hook's messages itself.
class PostedKeysOnly final : public RecordingInput {
public:
    std::optional<QString> start(QWidget&, WindowHandle, const std::string&) override { return std::nullopt; }
    void stop() override {}
    bool focusOnly() const override { return false; }
};

// What the dialog shows for the key it opened on.
struct Shown {
    int page = kPageSingleCombo;
    bool singleMode = true;
    int capturedKey = -1;
    int pick = kNoPick; // pages 4..7
    // The edited list of a library page (pages 1 in combination mode, 2, 3).
    Strings items;
    int cycles = 1, isAutoInterval = 0, delay = 30, playMode = 0;

    friend bool operator==(const Shown&, const Shown&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Shown& s)
    {
        out << "page " << s.page << (s.singleMode ? " single" : " combination") << " key " << s.capturedKey
            << " pick " << s.pick << " [";
        for (const std::string& item : s.items)
            out << '"' << item << "\" ";
        return out << "] cycles " << s.cycles << " auto " << s.isAutoInterval << " delay " << s.delay
                   << " play " << s.playMode;
    }
};

Shown shownBy(const CTR51DialogKeyMapSettings& dialog)
{
    const KeyMapEdit& edit = dialog.edit();
    Shown shown;
    shown.page = edit.page;
    shown.singleMode = edit.singleMode;
    shown.capturedKey = edit.capturedKey;
    shown.pick = edit.pickOf(edit.page);
    const bool listShown =
        KeyMapEdit::isLibraryPage(edit.page) && !(edit.page == kPageSingleCombo && edit.singleMode);
    if (listShown) {
        const ActionList& list = *edit.edited(edit.page);
        shown.items = list.items();
        shown.cycles = list.Cycles;
        shown.isAutoInterval = list.IsAutoInterval;
        shown.delay = list.Delay;
        shown.playMode = list.PlayMode;
    }
    return shown;
}

Shown singleKey(int vk)
{
    Shown s;
    s.capturedKey = vk;
    return s;
}
Shown picked(int page, int code)
{
    Shown s;
    s.page = page;
    s.pick = code;
    return s;
}
Shown listed(int page, Strings items, int cycles = 1, int isAutoInterval = 0, int delay = 30,
             int playMode = 0)
{
    Shown s;
    s.page = page;
    s.singleMode = page != kPageSingleCombo;
    s.items = std::move(items);
    s.cycles = cycles;
    s.isAutoInterval = isAutoInterval;
    s.delay = delay;
    s.playMode = playMode;
    return s;
}

// A key record as the keyboard stores it: 64-byte blocks, each the header
// then up to `chunk` data bytes (a macro's every block repeats its header).
Bytes recordOf(Bytes header, const Bytes& data, std::size_t chunk = 58)
{
    Bytes record;
    std::size_t at = 0;
    do {
        Bytes block = header;
        for (std::size_t i = 0; i < chunk && at < data.size(); ++i)
            block.push_back(data[at++]);
        block.resize(kPayloadSize, 0);
        record.insert(record.end(), block.begin(), block.end());
    } while (at < data.size());
    return record;
}
// A plain or continuous record: everything in one block.
Bytes plainRecord(Bytes bytes)
{
    return recordOf(std::move(bytes), {});
}
// A macro record: the 11-byte header of the type, then the data.
Bytes macroRecord(std::uint8_t level, std::uint8_t key, std::uint8_t type, std::uint8_t cycles,
                  std::uint8_t delayFlag, int repeat, const Bytes& data)
{
    const auto length = data.size();
    return recordOf({0x00, 0xF0, level, key, type, cycles, delayFlag, static_cast<std::uint8_t>(repeat >> 8),
                     static_cast<std::uint8_t>(repeat & 0xFF), static_cast<std::uint8_t>(length >> 8),
                     static_cast<std::uint8_t>(length & 0xFF)},
                    data, 53);
}

// The blocks the keyboard's state file holds for one key of one level
// (wire level 1 or 2), in the order they came.
Bytes storedRecord(const std::string& stateText, int wireLevel, int key)
{
    Bytes record;
    std::istringstream lines(stateText);
    std::string word, hex;
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        if (!(fields >> word >> hex) || word != "record" || hex.size() != 2 * kPayloadSize)
            continue;
        Bytes block;
        for (std::size_t i = 0; i < hex.size(); i += 2)
            block.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
        if (block[1] == 0xF0 && block[2] == wireLevel && block[3] == key)
            record.insert(record.end(), block.begin(), block.end());
    }
    return record;
}

// A library of one entry (selected when the dialog opens) holding `list`.
ActionList libraryOf(const char* name, const Strings& items, int view, int cycles = 1, int isAutoInterval = 0,
                     int delay = 30, int playMode = 0)
{
    ActionList entry(view);
    for (const std::string& item : items)
        entry.pushItem(item);
    entry.Cycles = cycles;
    entry.IsAutoInterval = isAutoInterval;
    entry.Delay = delay;
    entry.PlayMode = playMode;
    ActionList library(view);
    library.pushItem(name, entry);
    return library;
}

// Fifteen presses and releases of the right arrow, 1 to 14 ms apart: 57 data
// bytes, two blocks. Read back, the steps are bare names.
Strings rightArrowSteps(bool suffixed)
{
    Strings steps;
    for (int i = 0; i < 15; ++i) {
        if (i > 0)
            steps.push_back("<" + std::to_string(i) + " ms>");
        steps.push_back(!suffixed ? "RIGHT ARROW" : i % 2 == 0 ? "RIGHT ARROW Down" : "RIGHT ARROW UP");
    }
    return steps;
}
// Its summary, cut after the item that passes 120 characters.
constexpr const char* kRightArrowSummary =
    "RIGHT ARROW,1,RIGHT ARROW,2,RIGHT ARROW,3,RIGHT ARROW,4,RIGHT ARROW,5,"
    "RIGHT ARROW,6,RIGHT ARROW,7,RIGHT ARROW,8,RIGHT ARROW ... ...";

class KeyRoundTripTest;

struct RoundTrip {
    const char* name;
    int key;
    int level;
    // The libraries (and the key's function before) as the dialog finds them.
    std::function<void(ConfigContext&)> before;
    // What the user does in the dialog before "OK".
    std::function<void(KeyRoundTripTest&)> choose;
    Shown shown;         // opened again, and opened on the loaded profile
    std::string summary; // the main window's summary of the key
    Bytes record;        // the key record on the keyboard
    Shown readBack;      // opened after reading the keyboard
    std::string readBackSummary;
    bool bothLevels = false; // FN: the other level gets the same
};

void PrintTo(const RoundTrip& trip, std::ostream* out)
{
    *out << trip.name;
}

class KeyRoundTripTest : public testing::WindowTest, public ::testing::WithParamInterface<RoundTrip> {
public:
    std::unique_ptr<CTR51DialogKeyMapSettings> open(ConfigContext& context, int key, int level)
    {
        context.currentKey = key;
        context.currentLevel = level;
        auto opened =
            std::make_unique<CTR51DialogKeyMapSettings>(resources, context, prompts, nullptr, &timers);
        EXPECT_TRUE(opened->ok()) << opened->failure();
        opened->setRecordingInput(std::make_unique<PostedKeysOnly>());
        return opened;
    }
    void click(int identifier) { testing::clickAt(*dialog, testing::centreOf(*dialog, identifier)); }
    void type(QLineEdit* box, const QString& text) { testing::typeInto(box, text); }
    // A key the hook reports while a single key is captured.
    void press(std::uint32_t vk, std::uint32_t extended = 0)
    {
        dialog->keyEventPosted(vk, extended);
        dialog->keyEventPosted(vk | 0x80000000u, extended);
    }

    std::unique_ptr<ConfigContext> freshContext()
    {
        PortOptions options;
        options.simulatedStatePath = statePath();
        options.readTimeout = std::chrono::milliseconds(100);
        auto context = std::make_unique<ConfigContext>();
        context->device.setPortOptions(options);
        context->setUpCatalogues();
        context->reset();
        return context;
    }

    ManualTimers timers;
    std::unique_ptr<CTR51DialogKeyMapSettings> dialog;
};

void nothing(ConfigContext&)
{
}

const RoundTrip kRoundTrips[] = {
    {"SingleKeyPrintScreenOnEsc", 1, 0, nothing,
     [](KeyRoundTripTest& t) {
         t.click(kRecordSingle);
         t.press(44);
     },
     singleKey(44), "PRINT SCREEN", plainRecord({0x00, 0xF0, 1, 1, 0, 1, 78}), singleKey(44), "PRINT SCREEN"},
    {"SingleKeyKeypadEnterOnRightLowerLevel", 84, 1, nothing,
     [](KeyRoundTripTest& t) {
         t.click(kRecordSingle);
         t.press(13, 0x01000000);
     },
     singleKey(269), "(Enter)", plainRecord({0x00, 0xF0, 2, 84, 0, 1, 107}), singleKey(269), "(Enter)"},
    {"SingleKeyPageDownOnPgDown", 60, 0, nothing,
     [](KeyRoundTripTest& t) {
         t.click(kRecordSingle);
         t.press(34);
     },
     singleKey(34), "PAGE DOWN", plainRecord({0x00, 0xF0, 1, 60, 0, 1, 86}), singleKey(34), "PAGE DOWN"},
    {"CombinationOnPrintScreenLowerLevel", 14, 1,
     [](ConfigContext& c) {
         c.predefinedCombos = libraryOf("copy", {"Left CONTROL", "C"}, kComboViewSize);
     },
     [](KeyRoundTripTest& t) { t.click(kComboMode); }, listed(kPageSingleCombo, {"Left CONTROL", "C"}),
     "Left CONTROL | C", plainRecord({0x00, 0xF0, 2, 14, 0, 2, 67, 58}),
     listed(kPageSingleCombo, {"Left CONTROL", "C"}), "Left CONTROL | C"},
    {"CombinationOfSixOnFn", 80, 0,
     [](ConfigContext& c) {
         c.predefinedCombos =
             libraryOf("six", {"Left SHIFT", "Right Alt", "PAGE UP", "(Enter)", "F12", "`"}, kComboViewSize);
     },
     [](KeyRoundTripTest& t) { t.click(kComboMode); },
     listed(kPageSingleCombo, {"Left SHIFT", "Right Alt", "PAGE UP", "(Enter)", "F12", "`"}),
     "Left SHIFT | Right Alt | PAGE UP | (Enter) | F12 | `",
     plainRecord({0x00, 0xF0, 1, 80, 0, 6, 55, 71, 83, 107, 13, 14}),
     listed(kPageSingleCombo, {"Left SHIFT", "Right Alt", "PAGE UP", "(Enter)", "F12", "`"}),
     "Left SHIFT | Right Alt | PAGE UP | (Enter) | F12 | `"},
    {"MacroTimesPlayWithRecordedDelaysOnFn", 80, 1,
     [](ConfigContext& c) {
         c.predefinedMacros = libraryOf(
             "m", {"A Down", "<300 ms>", "PAGE UP Down", "<65535 ms>", "PAGE UP UP", "<0 ms>", "A UP"},
             kMacroViewSize);
     },
     [](KeyRoundTripTest& t) {
         t.click(91);
         t.click(kTimesPlay);
         t.type(t.dialog->cyclesBox(), QStringLiteral("300"));
     },
     listed(kPageMacro, {"A Down", "<300 ms>", "PAGE UP Down", "<65535 ms>", "PAGE UP UP", "<0 ms>", "A UP"},
            255),
     "A,300,PAGE UP,65535,PAGE UP UP,0,A", // the first " UP" must end the item
     macroRecord(2, 80, 2, 255, 1, 0, {43, 0xC8, 0x01, 0x2C, 83, 0xC8, 0xFF, 0xFF, 83, 0xC8, 0x00, 0x00, 43}),
     listed(kPageMacro, {"A", "<300 ms>", "PAGE UP", "<65535 ms>", "PAGE UP", "<0 ms>", "A"}, 255, 0, 0),
     "A,300,PAGE UP,65535,PAGE UP,0,A"},
    {"MacroPressPlayWithAutomaticDelayOnDelete", 16, 1,
     [](ConfigContext& c) {
         c.predefinedMacros = libraryOf("m", {"Mouse Key Left", "B Down", "B UP"}, kMacroViewSize, 9);
     },
     [](KeyRoundTripTest& t) {
         t.click(91);
         t.click(kPressPlay);
         t.click(kAutoDelay);
         t.type(t.dialog->delayBox(), QStringLiteral("70000"));
     },
     listed(kPageMacro, {"Mouse Key Left", "B Down", "B UP"}, 9, 1, 60000, 1), "Mouse Key Left,B,B",
     macroRecord(2, 16, 3, 0, 0, 60000, {130, 60, 60}),
     listed(kPageMacro, {"Mouse Key Left", "B", "B"}, 1, 1, 60000, 1), "Mouse Key Left,B,B"},
    {"MacroToggledOfFifteenStepsInTwoBlocksOnEsc", 1, 1,
     [](ConfigContext& c) { c.predefinedMacros = libraryOf("long", rightArrowSteps(true), kMacroViewSize); },
     [](KeyRoundTripTest& t) {
         t.click(91);
         t.click(kTogglePlay);
     },
     listed(kPageMacro, rightArrowSteps(true), 1, 0, 30, 2), kRightArrowSummary,
     [] {
         Bytes data;
         for (int i = 0; i < 15; ++i) {
             data.push_back(90);
             if (i < 14)
                 data.insert(data.end(), {0xC8, 0x00, static_cast<std::uint8_t>(i + 1)});
         }
         return macroRecord(2, 1, 4, 0, 1, 0, data);
     }(),
     // Cycles: the record carries none for a toggled macro.
     listed(kPageMacro, rightArrowSteps(false), 1, 0, 0, 2), kRightArrowSummary},
    {"EmulationOnSpace", 78, 0,
     [](ConfigContext& c) {
         c.predefinedEmus = libraryOf("e", {"A", "SPACEBAR", "Right SHIFT"}, kEmulationViewSize);
     },
     [](KeyRoundTripTest& t) {
         t.click(92);
         t.type(t.dialog->cyclesBox(), QStringLiteral("7000"));
     },
     listed(kPageEmulation, {"A", "SPACEBAR", "Right SHIFT"}, 1, 0, 6000), "A | SPACEBAR | Right SHIFT",
     plainRecord({0x00, 0xF0, 1, 78, 1, 0x17, 0x70, 3, 43, 70, 66}),
     listed(kPageEmulation, {"A", "SPACEBAR", "Right SHIFT"}, 1, 0, 6000), "A | SPACEBAR | Right SHIFT"},
    {"MultimediaMuteOnPgDownLowerLevel", 60, 1, nothing,
     [](KeyRoundTripTest& t) {
         t.click(93);
         t.click(408);
     },
     picked(kPageMultimedia, 112), "Mute", plainRecord({0x00, 0xF0, 2, 60, 0, 1, 112}),
     picked(kPageMultimedia, 112), "Mute"},
    {"MouseDoubleClickOnRight", 84, 0, nothing,
     [](KeyRoundTripTest& t) {
         t.click(94);
         t.click(511);
     },
     picked(kPageMouse, kDoubleClickCode), "Left Double Click",
     plainRecord({0x00, 0xF0, 1, 84, 0, 2, 0x82, 0x82}), picked(kPageMouse, kDoubleClickCode),
     "Left Double Click"},
    {"FunctionFnOnFnSetsBothLevels", 80, 0, nothing,
     [](KeyRoundTripTest& t) {
         t.click(95);
         t.click(613);
     },
     picked(kPageFunction, kFnCode), "FN", plainRecord({0x00, 0xF0, 1, 80, 0, 1, 156}),
     picked(kPageFunction, kFnCode), "FN", true},
    {"PowerOnEscLowerLevel", 1, 1, nothing,
     [](KeyRoundTripTest& t) {
         t.click(96);
         t.click(703);
     },
     picked(kPagePower, 77), "Power", plainRecord({0x00, 0xF0, 2, 1, 0, 1, 77}), picked(kPagePower, 77),
     "Power"},
    {"ClearingAMultimediaKeyOnPrintScreen", 14, 0,
     [](ConfigContext& c) {
         c.modeAt(14, 0) = kModeMultimedia;
         c.codeAt(14, 0) = 112;
     },
     [](KeyRoundTripTest& t) { t.click(kClear); }, Shown{}, // nothing set: the dialog opens on page 1
     "", plainRecord({0x00, 0xF0, 1, 14, 0, 0}), Shown{}, ""},
};

TEST_P(KeyRoundTripTest, DialogKeyboardAndProfileAgree)
{
    const RoundTrip& c = GetParam();
    c.before(*config);
    dialog = open(*config, c.key, c.level);
    c.choose(*this);
    click(kOk);
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    dialog.reset();

    // The key's function as the configuration now holds it.
    const int mode = config->modeAt(c.key, c.level);
    const int code = config->codeAt(c.key, c.level);
    const ActionList list = config->listAt(c.key, c.level);
    EXPECT_EQ(config->describe(c.key, c.level), c.summary);
    dialog = open(*config, c.key, c.level);
    EXPECT_EQ(shownBy(*dialog), c.shown) << "opened again";
    dialog.reset();

    // Into the profile and out of it.
    const std::string profile = folder.file("keys.pro");
    ASSERT_TRUE(saveProfile(*config, profile).ok());
    auto loaded = freshContext();
    ASSERT_TRUE(loadProfile(*loaded, profile).ok());
    EXPECT_EQ(loaded->modeAt(c.key, c.level), mode);
    EXPECT_EQ(loaded->codeAt(c.key, c.level), code);
    EXPECT_EQ(loaded->listAt(c.key, c.level), list);
    EXPECT_EQ(loaded->describe(c.key, c.level), c.summary);
    dialog = open(*loaded, c.key, c.level);
    EXPECT_EQ(shownBy(*dialog), c.shown) << "opened on the loaded profile";
    dialog.reset();

    // To the keyboard: the key's record, on its level only (FN: both).
    ASSERT_TRUE(config->device.__createDev()) << config->device.lastError();
    ASSERT_EQ(config->writeKeys(WindowHandle{}), ModelResult{});
    const std::string state = stateText();
    EXPECT_EQ(storedRecord(state, c.level + 1, c.key), c.record);
    Bytes other = plainRecord(
        {0x00, 0xF0, static_cast<std::uint8_t>(2 - c.level), static_cast<std::uint8_t>(c.key), 0, 0});
    if (c.bothLevels)
        other = plainRecord({0x00, 0xF0, static_cast<std::uint8_t>(2 - c.level),
                             static_cast<std::uint8_t>(c.key), 0, 1, static_cast<std::uint8_t>(code)});
    EXPECT_EQ(storedRecord(state, 2 - c.level, c.key), other) << "the other level";

    // And back from the keyboard.
    auto reader = freshContext();
    ASSERT_TRUE(reader->device.__createDev()) << reader->device.lastError();
    std::vector<ReadKeyCell> cells;
    ASSERT_EQ(reader->fetchKeys(WindowHandle{}, cells), ModelResult{});
    reader->takeKeys(std::move(cells));
    EXPECT_EQ(reader->describe(c.key, c.level), c.readBackSummary);
    dialog = open(*reader, c.key, c.level);
    EXPECT_EQ(shownBy(*dialog), c.readBack) << "opened after reading the keyboard";
    dialog.reset();
    if (c.bothLevels) {
        dialog = open(*reader, c.key, 1 - c.level);
        EXPECT_EQ(shownBy(*dialog), c.readBack) << "the other level";
    }
}

// The same way for every function pages 4 to 7 offer and every key a single
// key can be: each on a key and level of its own, written in one image.
class EveryFunctionTest : public KeyRoundTripTest {
protected:
    struct Given {
        int key, level, code;
        Shown shown;
    };
    // Writes, saves and reads back what `given` holds; each key's record
    // carries its code, and the dialog shows each again from the profile
    // and from the keyboard.
    void expectEveryWayBack(const std::vector<Given>& given)
    {
        const std::string profile = folder.file("keys.pro");
        ASSERT_TRUE(saveProfile(*config, profile).ok());
        auto loaded = freshContext();
        ASSERT_TRUE(loadProfile(*loaded, profile).ok());
        ASSERT_TRUE(config->device.__createDev()) << config->device.lastError();
        ASSERT_EQ(config->writeKeys(WindowHandle{}), ModelResult{});
        auto reader = freshContext();
        ASSERT_TRUE(reader->device.__createDev()) << reader->device.lastError();
        std::vector<ReadKeyCell> cells;
        ASSERT_EQ(reader->fetchKeys(WindowHandle{}, cells), ModelResult{});
        reader->takeKeys(std::move(cells));
        const std::string state = stateText();
        for (const Given& g : given) {
            SCOPED_TRACE("key " + std::to_string(g.key) + " level " + std::to_string(g.level));
            const auto code = static_cast<std::uint8_t>(g.code);
            const Bytes record = g.code == kDoubleClickCode
                                     ? plainRecord({0x00, 0xF0, static_cast<std::uint8_t>(g.level + 1),
                                                    static_cast<std::uint8_t>(g.key), 0, 2, 0x82, 0x82})
                                     : plainRecord({0x00, 0xF0, static_cast<std::uint8_t>(g.level + 1),
                                                    static_cast<std::uint8_t>(g.key), 0, 1, code});
            EXPECT_EQ(storedRecord(state, g.level + 1, g.key), record);
            const std::string name = config->catalogues.nameOfCode(g.code);
            EXPECT_NE(name, "-- --");
            for (ConfigContext* back : {config.get(), loaded.get(), reader.get()}) {
                EXPECT_EQ(back->describe(g.key, g.level), name);
                dialog = open(*back, g.key, g.level);
                EXPECT_EQ(shownBy(*dialog), g.shown);
                dialog.reset();
            }
        }
    }
};

TEST_F(EveryFunctionTest, EveryOfferedFunctionComesBackOnItsTile)
{
    std::vector<Given> given;
    int index = 0;
    for (int page = kPageMultimedia; page <= kPagePower; ++page) {
        for (const OfferedFunction& function : offeredFunctions(page)) {
            const int key = index + 1, level = index % 2;
            ++index;
            dialog = open(*config, key, level);
            click(kFirstTab + page - 1);
            click(function.element);
            click(kOk);
            ASSERT_EQ(dialog->result(), QDialog::Accepted) << function.element;
            dialog.reset();
            given.push_back({key, level, function.code, picked(page, function.code)});
            if (function.code == kFnCode)
                given.push_back({key, 1 - level, function.code, picked(page, function.code)});
        }
    }
    ASSERT_EQ(index, 50);
    expectEveryWayBack(given);
}

TEST_F(EveryFunctionTest, EveryKeyASingleKeyCanBeComesBackCaptured)
{
    // The values the keyboard hook reports for the codes of the single keys
    // (the keypad's Enter as Enter with the extended flag).
    std::vector<Given> given;
    int index = 0;
    for (const CodePair& pair : actionCodePairs()) {
        if (category(pair.code) != kModeSingle || pair.code == kDoubleClickCode)
            continue;
        const int key = index % kKeyCount + 1, level = index / kKeyCount;
        ++index;
        dialog = open(*config, key, level);
        click(kRecordSingle);
        if (pair.vk == 269)
            press(13, 0x01000000);
        else
            press(static_cast<std::uint32_t>(pair.vk));
        click(kOk);
        ASSERT_EQ(dialog->result(), QDialog::Accepted) << pair.vk;
        dialog.reset();
        given.push_back({key, level, pair.code, singleKey(pair.vk)});
    }
    ASSERT_EQ(index, 104);
    EXPECT_TRUE(prompts.messages.empty()) << "every one has its code";
    expectEveryWayBack(given);
}

class RecordedKeyTest : public KeyRoundTripTest {};

// The keyboard hook reports media keys too, but the keyboard has no code for
// them: a combination recorded with one is refused at the write, naming it,
// instead of reaching the keyboard without that key.
TEST_F(RecordedKeyTest, AMediaKeyRecordedIntoACombinationStopsTheWriteNamingIt)
{
    config->predefinedCombos = libraryOf("mine", {}, kComboViewSize);
    dialog = open(*config, 84, 1);
    click(kComboMode);
    click(kRecordCombo);
    ASSERT_TRUE(dialog->recording());
    press(17);              // Ctrl
    press(173, 0x01000000); // Volume Mute
    click(kOk);
    dialog.reset();
    ASSERT_EQ(config->listAt(84, 1).items(), (Strings{"Left CONTROL", "Volume Mute"}));

    ASSERT_TRUE(config->device.__createDev()) << config->device.lastError();
    const std::string before = stateText();
    const ModelResult written = config->writeKeys(WindowHandle{});
    EXPECT_EQ(written.code(), ModelCode::keyWithoutCode) << written;
    EXPECT_NE(written.detail().find("key 84 Right (LevelDn): item 2 \"Volume Mute\""), std::string::npos)
        << written;
    EXPECT_EQ(stateText(), before) << "nothing reached the keyboard";
}

INSTANTIATE_TEST_SUITE_P(EveryKind, KeyRoundTripTest, ::testing::ValuesIn(kRoundTrips),
                         [](const ::testing::TestParamInfo<RoundTrip>& tested) { return tested.param.name; });

} // namespace
} // namespace tr60
