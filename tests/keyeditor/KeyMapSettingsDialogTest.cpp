#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include "app/ManualTimers.h"
#include "catalog/ActionCodes.h"
#include "keyeditor/KeyMapSettingsDialog.h"
#include "resources/PictureLayout.h"
#include "tests/app/WindowFixture.h"

namespace tr60 {
namespace {

using namespace keymapid;

// A list of key names as a combination or emulation holds them.
ActionList keysOf(std::initializer_list<const char*> names, int view = kComboViewSize)
{
    ActionList list(view);
    for (const char* name : names)
        list.pushItem(name);
    return list;
}

// A library of named entries with the given nested lists.
ActionList libraryOf(std::initializer_list<std::pair<const char*, ActionList>> entries, int view)
{
    ActionList library(view);
    for (const auto& [name, list] : entries)
        library.pushItem(name, list);
    return library;
}

class KeyMapDialogTest : public testing::WindowTest {
protected:
    void open(int key, int level = 0)
    {
        config->currentKey = key;
        config->currentLevel = level;
        dialog = std::make_unique<CTR51DialogKeyMapSettings>(resources, *config, prompts, nullptr, &timers);
        ASSERT_TRUE(dialog->ok()) << dialog->failure();
        ended = false;
        QObject::connect(dialog.get(), &QDialog::finished, [this] { ended = true; });
    }
    QPoint centreOf(int identifier) { return testing::centreOf(*dialog, identifier); }
    // A click as the user makes it: press and release over the element.
    void click(int identifier) { clickAt(centreOf(identifier)); }
    void clickAt(QPoint point) { testing::clickAt(*dialog, point); }
    void type(QLineEdit* box, const QString& text) { testing::typeInto(box, text); }
    void pressReturn(QWidget* target, Qt::Key key = Qt::Key_Return,
                     Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(target, &press);
    }
    bool finishedWith(int result) const { return ended && dialog->result() == result; }

    ManualTimers timers;
    std::unique_ptr<CTR51DialogKeyMapSettings> dialog;
    bool ended = false;
};

TEST_F(KeyMapDialogTest, HoldsTheCommonElementsAndEveryPagesItems)
{
    open(1);
    EXPECT_EQ(dialog->elements().size(), 202u);
    for (int id : {87,  88,  89,  90,  91,  92,  93,  94,  95,  96,  97,  101, 107, 121, 126, 141, 146,
                   201, 210, 221, 249, 302, 306, 321, 349, 401, 418, 502, 511, 602, 628, 701, 703})
        EXPECT_NE(dialog->element(id), nullptr) << id;
    EXPECT_EQ(dialog->element(511)->value, kDoubleClickCode);
    EXPECT_EQ(dialog->element(613)->value, kFnCode);
    EXPECT_EQ(std::string(dialog->element(50)->label.in(kLanguageEnglish)), "Key Settings");
    EXPECT_EQ(std::string(dialog->element(90)->label.in(kLanguageChinese)), "单/组合键");
    EXPECT_EQ(std::string(dialog->element(613)->tip.in(kLanguageEnglish)),
              "level down combination key,Keys level up and down must be set to FN");
    EXPECT_EQ(std::string(dialog->element(418)->tip.in(kLanguageChinese)), "计算器");
    for (const SkinElement& element : dialog->elements()) {
        if (element.inUse() && element.isPicture()) {
            EXPECT_FALSE(std::string(element.tip.in(kLanguageEnglish)).empty()) << element.identifier;
        }
    }
}

TEST_F(KeyMapDialogTest, EachPageShowsItsOwnPicturesAndControls)
{
    open(1);
    for (int page = 1; page <= 7; ++page) {
        SCOPED_TRACE(page);
        click(90 + page - 1);
        (void)dialog->hitTestAt(QPoint(400, 4)); // the pointer off every element
        const QImage shown = dialog->render();
        // The page's own tab is drawn selected in its background picture.
        const Rect tab = dialog->element(90 + page - 1)->rectangle;
        const QPoint inTab(tab.left + 4, tab.bottom - 4);
        EXPECT_EQ(shown.pixel(inTab),
                  testing::pictureAt(resources, 107 + 3 * (page - 1), inTab.x(), inTab.y()));
        EXPECT_EQ(dialog->scrollBar(1, 0)->isVisibleTo(dialog.get()), page == 1);
        EXPECT_EQ(dialog->scrollBar(2, 1)->isVisibleTo(dialog.get()), page == 2);
        EXPECT_EQ(dialog->cyclesBox()->isVisibleTo(dialog.get()), page == 2 || page == 3);
        EXPECT_EQ(dialog->delayBox()->isVisibleTo(dialog.get()), page == 2);
    }
}

TEST_F(KeyMapDialogTest, OnlyThePageShownAndTheCommonElementsTakeClicks)
{
    open(1);
    EXPECT_EQ(dialog->page(), 1);
    EXPECT_EQ(dialog->releaseAt(centreOf(401)), 0) << "page 4's tiles are dead on page 1";
    click(93);
    EXPECT_EQ(dialog->page(), 4);
    EXPECT_EQ(dialog->releaseAt(centreOf(401)), 401);
    EXPECT_EQ(dialog->releaseAt(centreOf(88)), 88);
}

TEST_F(KeyMapDialogTest, APageWhosePicturesCannotBeHadSaysWhyAndThePageShownStays)
{
    // An image library that lost page 4's background.
    SkinResources damaged(
        [library = testing::imageLibrary()](int id, const unsigned char** data, std::size_t* size) {
            return id != res::keysettings::background(4) && library(id, data, size);
        });
    config->currentKey = 1;
    config->currentLevel = 0;
    dialog = std::make_unique<CTR51DialogKeyMapSettings>(damaged, *config, prompts, nullptr, &timers);
    ASSERT_TRUE(dialog->ok()) << dialog->failure();
    click(93);
    EXPECT_EQ(dialog->page(), 1);
    EXPECT_EQ(dialog->releaseAt(centreOf(401)), 0) << "page 4's tiles stay dead";
    EXPECT_EQ(dialog->scrollBar(1, 0)->isVisibleTo(dialog.get()), true);
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_TRUE(prompts.messages[0].startsWith(QStringLiteral("无法显示这一页：")))
        << prompts.messages[0].toStdString();
    // The pages that are there still show.
    click(94);
    EXPECT_EQ(dialog->page(), 5);
    EXPECT_EQ(prompts.messages.size(), 1);
}

struct OpenCase {
    const char* name;
    int mode;
    int code;
    int page;
};

TEST_F(KeyMapDialogTest, OpensOnThePageOfTheKeysMode)
{
    const OpenCase cases[] = {
        {"not set", kModeNone, 0, 1},
        {"single key", kModeSingle, 4, 1},
        {"multimedia", kModeMultimedia, 111, 4},
        {"mouse", kModeMouse, 199, 5},
        {"function", kModeFunction, 156, 6},
        {"power", kModePower, 76, 7},
        {"unknown mode", 42, 3, 1},
    };
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.name);
        config->modeAt(30, 1) = c.mode;
        config->codeAt(30, 1) = c.code;
        open(30, 1);
        EXPECT_EQ(dialog->page(), c.page);
        if (c.mode >= kModeMultimedia && c.mode <= kModePower) {
            EXPECT_EQ(dialog->edit().pickOf(c.page), c.code);
        }
        EXPECT_EQ(dialog->edit().singleMode, true);
    }
    config->modeAt(30, 1) = kModeSingle;
    config->codeAt(30, 1) = config->catalogues.codeOf(65);
    open(30, 1);
    EXPECT_EQ(dialog->edit().capturedKey, 65);
}

TEST_F(KeyMapDialogTest, AKeysListFoundInTheLibraryIsSelected)
{
    config->predefinedCombos =
        libraryOf({{"one", keysOf({"A"})}, {"two", keysOf({"Left CONTROL", "C"})}}, kComboViewSize);
    config->modeAt(10, 0) = kModeCombo;
    config->listAt(10, 0) = keysOf({"Left CONTROL", "C"});
    open(10);
    EXPECT_EQ(dialog->page(), 1);
    EXPECT_FALSE(dialog->edit().singleMode);
    EXPECT_EQ(selectedIndex(dialog->edit().workCombos), 1);
    EXPECT_EQ(dialog->edit().editCombo.items(), (std::vector<std::string>{"Left CONTROL", "C"}));
    EXPECT_EQ(dialog->edit().workCombos.size(), 2u) << "nothing appended";
    EXPECT_TRUE(dialog->element(122)->active);
    EXPECT_TRUE(dialog->element(kComboMode)->active);
}

TEST_F(KeyMapDialogTest, AListNotInTheLibraryBecomesADefaultEntryThatOkWritesBack)
{
    config->predefinedCombos = libraryOf({{"one", keysOf({"A"})}}, kComboViewSize);
    config->modeAt(10, 0) = kModeCombo;
    config->listAt(10, 0) = keysOf({"B", "C"});
    open(10);
    ASSERT_EQ(dialog->edit().workCombos.size(), 2u);
    EXPECT_EQ(dialog->edit().workCombos.itemAt(1), "default");
    EXPECT_EQ(config->predefinedCombos.size(), 1u) << "the configuration is untouched until OK";
    click(kOk);
    EXPECT_TRUE(finishedWith(QDialog::Accepted));
    ASSERT_EQ(config->predefinedCombos.size(), 2u);
    EXPECT_EQ(config->predefinedCombos.itemAt(1), "default");
    EXPECT_EQ(config->predefinedCombos.childAt(1).items(), (std::vector<std::string>{"B", "C"}));
    EXPECT_EQ(config->modeAt(10, 0), kModeCombo);
}

TEST_F(KeyMapDialogTest, MacroListsDifferingInPlaySettingsAreDifferentEntries)
{
    ActionList macro = keysOf({"A Down", "<30 ms>", "A UP"}, kMacroViewSize);
    ActionList other = macro;
    other.PlayMode = 2;
    config->predefinedMacros = libraryOf({{"m", other}}, kMacroViewSize);
    config->modeAt(10, 0) = kModeMacro;
    config->listAt(10, 0) = macro;
    open(10);
    EXPECT_EQ(dialog->page(), 2);
    EXPECT_EQ(dialog->edit().workMacros.size(), 2u);
    EXPECT_EQ(dialog->edit().editMacro.PlayMode, 0);
    EXPECT_TRUE(dialog->element(kTimesPlay)->active);
}

TEST_F(KeyMapDialogTest, FnOnPageSixSetsBothLevels)
{
    open(80);
    click(95);
    click(613);
    EXPECT_TRUE(dialog->element(613)->active);
    click(kOk);
    for (int level : {0, 1}) {
        EXPECT_EQ(config->modeAt(80, level), kModeFunction) << level;
        EXPECT_EQ(config->codeAt(80, level), kFnCode) << level;
    }
}

TEST_F(KeyMapDialogTest, PickingAgainClearsThePickAndOkThenLeavesTheKeyNotSet)
{
    config->modeAt(7, 0) = kModeMultimedia;
    config->codeAt(7, 0) = 111;
    open(7);
    EXPECT_EQ(dialog->page(), 4);
    EXPECT_TRUE(dialog->element(402)->active);
    click(402);
    EXPECT_FALSE(dialog->element(402)->active);
    click(kOk);
    EXPECT_EQ(config->modeAt(7, 0), kModeNone);
}

TEST_F(KeyMapDialogTest, OnePickPerPageAndLeftDoubleClickStores199WithModeSix)
{
    open(7);
    click(94);
    click(506);
    click(511);
    EXPECT_FALSE(dialog->element(506)->active);
    EXPECT_TRUE(dialog->element(511)->active);
    click(kOk);
    EXPECT_EQ(config->modeAt(7, 0), kModeMouse);
    EXPECT_EQ(config->codeAt(7, 0), kDoubleClickCode);
}

TEST_F(KeyMapDialogTest, OnlyTheShownPagesLibraryIsWrittenBack)
{
    open(7);
    click(92);
    click(kNewEmu);
    (void)dialog->commitRowEditor();
    click(91);
    click(kNewMacro);
    (void)dialog->commitRowEditor();
    click(93);
    click(401);
    click(kOk);
    EXPECT_TRUE(config->predefinedMacros.empty());
    EXPECT_TRUE(config->predefinedEmus.empty());
    EXPECT_EQ(config->modeAt(7, 0), kModeMultimedia);
    EXPECT_EQ(config->codeAt(7, 0), 115);
}

TEST_F(KeyMapDialogTest, CancelCloseAndEscapeWriteNothing)
{
    for (int how = 0; how < 3; ++how) {
        SCOPED_TRACE(how);
        open(7);
        click(95);
        click(602);
        click(91);
        click(kNewMacro);
        (void)dialog->commitRowEditor();
        if (how == 0) {
            click(kCancel);
        } else if (how == 1) {
            click(kClose);
        } else {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(dialog.get(), &escape);
        }
        EXPECT_TRUE(finishedWith(QDialog::Rejected));
        EXPECT_EQ(config->modeAt(7, 0), kModeNone);
        EXPECT_TRUE(config->predefinedMacros.empty());
    }
}

TEST_F(KeyMapDialogTest, EnterOnTheDialogDoesWhatOkDoes)
{
    // Return, and the keypad's Enter, which comes with the keypad modifier.
    for (const auto& [key, modifiers] :
         {std::pair{Qt::Key_Return, Qt::KeyboardModifiers(Qt::NoModifier)},
          std::pair{Qt::Key_Enter, Qt::KeyboardModifiers(Qt::KeypadModifier)}}) {
        SCOPED_TRACE(key);
        config->reset();
        open(7);
        click(96);
        click(702);
        pressReturn(dialog.get(), key, modifiers);
        EXPECT_TRUE(finishedWith(QDialog::Accepted));
        EXPECT_EQ(config->modeAt(7, 0), kModePower);
        EXPECT_EQ(config->codeAt(7, 0), 76);
    }
}

TEST_F(KeyMapDialogTest, NewProposesTheSmallestFreeNumber)
{
    config->language = kLanguageEnglish;
    open(7);
    click(kNewCombo);
    ASSERT_TRUE(dialog->rowEditorOpen());
    EXPECT_EQ(dialog->rowEditor()->text(), "New Combo 1");
    EXPECT_EQ(dialog->edit().workCombos.itemAt(0), "") << "the entry is named only when the editor commits";
    click(kNewCombo); // the click commits the first name and counts only on OK or Cancel
    EXPECT_EQ(dialog->edit().workCombos.size(), 1u);
    EXPECT_EQ(dialog->edit().workCombos.itemAt(0), "New Combo 1");
    click(kNewCombo);
    EXPECT_EQ(dialog->rowEditor()->text(), "New Combo 2");
    dialog->rowEditor()->setText("New Combo 2");
    (void)dialog->commitRowEditor();
    // The first entry renamed to the second's name: 1 is free again.
    click(121);
    click(121);
    ASSERT_TRUE(dialog->rowEditorOpen());
    dialog->rowEditor()->setText("New Combo 2");
    pressReturn(dialog->rowEditor());
    EXPECT_FALSE(dialog->rowEditorOpen());
    EXPECT_FALSE(ended) << "Enter in the name editor does not end the dialog";
    click(kNewCombo);
    EXPECT_EQ(dialog->rowEditor()->text(), "New Combo 1");
}

// The first column of a row's text: where the row first differs much from
// its own left edge (the row pictures only change from top to bottom).
int firstTextColumn(const QImage& image, const Rect& row)
{
    const int edge = row.left + 4;
    for (int x = edge + 1; x < row.right; ++x) {
        for (int y = row.top + row.height() / 4; y < row.bottom - row.height() / 4; ++y) {
            const QColor here = image.pixelColor(x, y);
            const QColor left = image.pixelColor(edge, y);
            if (std::abs(here.red() - left.red()) + std::abs(here.green() - left.green()) +
                    std::abs(here.blue() - left.blue()) >
                150)
                return x;
        }
    }
    return -1;
}

TEST_F(KeyMapDialogTest, TheRowEditorShowsTheNameWhereTheRowDoes)
{
    // Renaming does not move the name aside (the delays' editor is the same box).
    config->predefinedMacros = libraryOf({{"WWW", ActionList(kMacroViewSize)}}, kMacroViewSize);
    open(7);
    click(91);
    (void)dialog->hitTestAt(QPoint(400, 4));
    const Rect row = dialog->element(221)->rectangle;
    const int rowText = firstTextColumn(dialog->render(), row);
    ASSERT_GT(rowText, 0);
    click(221); // the selected entry: opens the name editor
    ASSERT_TRUE(dialog->rowEditorOpen());
    dialog->rowEditor()->deselect();
    EXPECT_NEAR(firstTextColumn(dialog->render(), row), rowText, 1);
}

TEST_F(KeyMapDialogTest, NewNamesFollowTheLanguageAndThePage)
{
    open(7);
    click(91);
    click(kNewMacro);
    EXPECT_EQ(dialog->rowEditor()->text(), "宏定义1");
    (void)dialog->commitRowEditor();
    click(92);
    click(kNewEmu);
    EXPECT_EQ(dialog->rowEditor()->text(), "模拟击键1");
}

TEST_F(KeyMapDialogTest, RenamedNamesKeepEveryCharacterButControlCharacters)
{
    open(7);
    click(kNewCombo);
    dialog->rowEditor()->setText(QString::fromUtf8("a&b<c>\"d'e 组合\x01"));
    (void)dialog->commitRowEditor();
    EXPECT_EQ(dialog->edit().workCombos.itemAt(0), "a&b<c>\"d'e 组合");
}

TEST_F(KeyMapDialogTest, RemoveTakesTheSelectedEntryAndShowsTheNextOne)
{
    config->predefinedCombos =
        libraryOf({{"one", keysOf({"A"})}, {"two", keysOf({"B"})}, {"three", keysOf({"C"})}}, kComboViewSize);
    open(7);
    click(102);
    click(122);
    EXPECT_EQ(dialog->edit().editCombo.items(), (std::vector<std::string>{"B"}));
    click(kRemoveCombo);
    EXPECT_EQ(dialog->edit().workCombos.items(), (std::vector<std::string>{"one", "three"}));
    EXPECT_EQ(dialog->edit().editCombo.items(), (std::vector<std::string>{"C"}));
    click(kRemoveCombo);
    click(kRemoveCombo);
    click(kRemoveCombo); // on an empty library nothing happens
    EXPECT_TRUE(dialog->edit().workCombos.empty());
    EXPECT_TRUE(dialog->edit().editCombo.empty());
}

TEST_F(KeyMapDialogTest, RemovingTheLastEntriesOfAScrolledLibraryScrollsBackOverTheRest)
{
    ActionList library(kComboViewSize);
    for (int i = 0; i < 8; ++i)
        library.pushItem("c" + std::to_string(i), keysOf({"A"}));
    config->predefinedCombos = library;
    open(7);
    click(102);
    dialog->scrollBar(1, 0)->wheel(-120 * 2); // rows show c2..c7
    ASSERT_EQ(dialog->edit().workCombos.ViewStartAt, 2);
    click(126); // c7
    click(kRemoveCombo);
    click(kRemoveCombo);
    // Six entries fill the six rows: none hides above an empty row.
    const ActionList& combos = dialog->edit().workCombos;
    ASSERT_EQ(combos.size(), 6u);
    EXPECT_EQ(combos.ViewStartAt, 0);
    EXPECT_EQ(selectedIndex(combos), 5);
    EXPECT_TRUE(dialog->element(126)->active);
    EXPECT_EQ(dialog->scrollBar(1, 0)->scrollInfo().position, 0);
}

TEST_F(KeyMapDialogTest, ClearEmptiesOnlyThePageShown)
{
    config->predefinedCombos = libraryOf({{"one", keysOf({"A"})}}, kComboViewSize);
    config->predefinedMacros = libraryOf({{"m", keysOf({"A Down"}, 9)}}, kMacroViewSize);
    config->modeAt(7, 0) = kModeSingle;
    config->codeAt(7, 0) = config->catalogues.codeOf(65);
    open(7);
    click(kClear);
    EXPECT_EQ(dialog->edit().capturedKey, -1);
    EXPECT_TRUE(dialog->edit().workCombos.empty());
    EXPECT_EQ(dialog->edit().workMacros.size(), 1u);
    click(kOk);
    EXPECT_EQ(config->modeAt(7, 0), kModeNone);
    EXPECT_TRUE(config->predefinedCombos.empty());
    EXPECT_EQ(config->predefinedMacros.size(), 1u);
}

TEST_F(KeyMapDialogTest, SingleKeyOkStoresTheCapturedKeysCode)
{
    config->modeAt(7, 0) = kModeSingle;
    config->codeAt(7, 0) = config->catalogues.codeOf(66);
    open(7);
    click(kOk);
    EXPECT_EQ(config->modeAt(7, 0), kModeSingle);
    EXPECT_EQ(config->codeAt(7, 0), config->catalogues.codeOf(66));
}

struct NumberCase {
    const char* name;
    int page;
    int box; // 1001 or 1002
    const char* typed;
    const char* shown;
    int stored;
};

TEST_F(KeyMapDialogTest, NumberBoxesClampIntoTheirBoundsAndStoreAtOnce)
{
    const NumberCase cases[] = {
        {"delay 70000", 2, kDelayBoxId, "70000", "60000", 60000},
        {"delay 0", 2, kDelayBoxId, "0", "0", 0},
        {"cycles 300", 2, kCyclesBoxId, "300", "255", 255},
        {"cycles 0", 2, kCyclesBoxId, "0", "1", 1},
        {"cycles 7", 2, kCyclesBoxId, "7", "7", 7},
        {"emulation delay 7000", 3, kCyclesBoxId, "7000", "6000", 6000},
        {"letters are not taken", 2, kCyclesBoxId, "x", "1", 1},
        {"a huge number", 2, kDelayBoxId, "999999999", "60000", 60000},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.name);
        config->predefinedMacros = libraryOf({{"m", keysOf({"A Down"}, 9)}}, kMacroViewSize);
        config->predefinedEmus = libraryOf({{"e", keysOf({"A"}, 9)}}, kEmulationViewSize);
        open(7);
        click(90 + c.page - 1);
        click(c.page == 2 ? kFirstMacroRow : kFirstEmuRow);
        if (c.page == 2 && c.box == kDelayBoxId)
            dialog->delayBox()->setEnabled(true);
        QLineEdit* box = c.box == kCyclesBoxId ? dialog->cyclesBox() : dialog->delayBox();
        type(box, QString::fromLatin1(c.typed));
        EXPECT_EQ(box->text(), c.shown);
        const KeyMapEdit& edit = dialog->edit();
        const int stored = c.page == 3             ? edit.editEmu.Delay
                           : c.box == kCyclesBoxId ? edit.editMacro.Cycles
                                                   : edit.editMacro.Delay;
        EXPECT_EQ(stored, c.stored);
        const ActionList& entry = c.page == 3 ? edit.workEmus.childAt(0) : edit.workMacros.childAt(0);
        EXPECT_EQ(c.page == 3             ? entry.Delay
                  : c.box == kCyclesBoxId ? entry.Cycles
                                          : entry.Delay,
                  c.stored)
            << "copied into the selected entry";
        pressReturn(box);
        EXPECT_FALSE(ended) << "Enter in a number box is swallowed";
    }
}

// Whether a box's text is drawn in the controls' orange, RGB(255, 111, 0).
bool showsOrangeText(const QImage& shown, const QRect& box)
{
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            const QColor c = shown.pixelColor(x, y);
            if (c.red() > 180 && c.green() > 60 && c.green() < 160 && c.blue() < 60)
                return true;
        }
    }
    return false;
}

TEST_F(KeyMapDialogTest, ANumberBoxThatTakesNoInputLooksSo)
{
    ActionList recorded = keysOf({"A Down", "<5 ms>", "A UP"}, kMacroViewSize);
    recorded.PlayMode = 1; // the cycles box takes nothing
    config->predefinedMacros = libraryOf({{"m", recorded}}, kMacroViewSize);
    open(7);
    click(91); // the entry is selected, its macro edited
    ASSERT_FALSE(dialog->delayBox()->isEnabled());
    ASSERT_FALSE(dialog->cyclesBox()->isEnabled());
    QImage shown = dialog->render();
    EXPECT_FALSE(showsOrangeText(shown, dialog->delayBox()->geometry())) << "recorded delays: no fixed delay";
    EXPECT_FALSE(showsOrangeText(shown, dialog->cyclesBox()->geometry())) << "no cycles while held to play";
    click(kAutoDelay);
    click(kTimesPlay);
    ASSERT_TRUE(dialog->delayBox()->isEnabled());
    shown = dialog->render();
    EXPECT_TRUE(showsOrangeText(shown, dialog->delayBox()->geometry()));
    EXPECT_TRUE(showsOrangeText(shown, dialog->cyclesBox()->geometry()));
}

TEST_F(KeyMapDialogTest, ACommittingClickCountsOnlyOnOkOrCancel)
{
    open(7);
    click(kNewCombo);
    ASSERT_TRUE(dialog->rowEditorOpen());
    click(93); // commits; the tab is not taken
    EXPECT_FALSE(dialog->rowEditorOpen());
    EXPECT_EQ(dialog->page(), 1);
    click(kNewCombo);
    click(kOk); // commits, and OK counts
    EXPECT_TRUE(finishedWith(QDialog::Accepted));
    EXPECT_EQ(config->predefinedCombos.size(), 2u);
}

TEST_F(KeyMapDialogTest, ScrollingMovesTheViewAndKeepsTheSelection)
{
    ActionList library(kComboViewSize);
    for (int i = 0; i < 20; ++i)
        library.pushItem("c" + std::to_string(i), keysOf({"A"}));
    config->predefinedCombos = library;
    open(7);
    CSkinScrollBar* bar = dialog->scrollBar(1, 0);
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisibleTo(dialog.get()));
    EXPECT_EQ(bar->scrollInfo().maximum, 19);
    EXPECT_EQ(bar->scrollInfo().page, 6);
    bar->pressAt(QPoint(5, bar->height() - 3)); // the down arrow
    bar->releaseAt(QPoint(5, bar->height() - 3));
    EXPECT_EQ(dialog->edit().workCombos.ViewStartAt, 1);
    EXPECT_EQ(selectedIndex(dialog->edit().workCombos), 0) << "scrolling does not change the selection";
    EXPECT_FALSE(dialog->element(121)->active) << "the selected entry scrolled out of view";
    bar->wheel(-120 * 30);
    EXPECT_EQ(dialog->edit().workCombos.ViewStartAt, 14);
    EXPECT_EQ(bar->scrollInfo().position, 14);
}

TEST_F(KeyMapDialogTest, ALibraryOf65535EntriesOpensAndItsThumbDragsToTheEnd)
{
    ActionList library(kComboViewSize);
    library.reserve(65535);
    for (int i = 0; i < 65535; ++i)
        library.pushItem("entry " + std::to_string(i), keysOf({"A"}));
    config->predefinedCombos = library;
    open(7);
    CSkinScrollBar* bar = dialog->scrollBar(1, 0);
    const ScrollGeometry g = bar->geometryForPaint();
    EXPECT_EQ(g.thumb, 6) << "the smallest thumb";
    const QPoint onThumb(4, static_cast<int>(g.thumbBegin()) + 2);
    bar->pressAt(onThumb);
    bar->moveTo(onThumb + QPoint(0, 1000));
    bar->releaseAt(onThumb + QPoint(0, 1000));
    EXPECT_EQ(dialog->edit().workCombos.ViewStartAt, 65535 - 6);
    EXPECT_EQ(dialog->edit().workCombos.itemText(5), "entry 65534");
    click(kNewCombo);
    EXPECT_EQ(dialog->rowEditor()->text(), QString::fromUtf8("组合键1"));
}

TEST_F(KeyMapDialogTest, TheRecordButtonsOpenWithTheirRecordLook)
{
    open(7);
    for (int id : {kRecordSingle, kRecordCombo, kRecordMacro, kRecordEmu}) {
        EXPECT_EQ(std::string(dialog->element(id)->label.in(kLanguageEnglish)), "Record") << id;
        EXPECT_EQ(std::string(dialog->element(id)->label.in(kLanguageChinese)), "开始录制") << id;
    }
    EXPECT_FALSE(dialog->stopRecording()) << "nothing records when the dialog opens";
}

} // namespace
} // namespace tr60

namespace tr60 {
namespace {

// The names painted on the tiles are the names of the functions they pick
// (page 7's tiles carry shorter captions of their own).
TEST(FunctionTiles, ShowTheNamesOfTheFunctionsTheyPick)
{
    namespace ks = res::keysettings;
    auto check = [](std::span<const ks::FunctionTile> tiles) {
        for (const ks::FunctionTile& tile : tiles) {
            const OfferedFunction* function = offeredFunction(tile.id);
            ASSERT_NE(function, nullptr) << tile.id;
            EXPECT_STREQ(tile.name.zh, function->name.zh) << tile.id;
            EXPECT_STREQ(tile.name.en, function->name.en) << tile.id;
        }
    };
    check(ks::page4::kTiles);
    check(ks::page5::kTiles);
    check(ks::page6::kTiles);
    for (const ks::FunctionTile& tile : ks::page7::kTiles)
        EXPECT_NE(offeredFunction(tile.id), nullptr) << tile.id;
}

} // namespace
} // namespace tr60
