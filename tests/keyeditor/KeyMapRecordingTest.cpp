// Recording in the key settings dialog, driven through the real keyboard
// hook: the test takes the place of the keyboard with a queue of kernel key
// events, and of the clock.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

#include <linux/input-event-codes.h>

#include <functional>
#include <utility>

#include "app/ManualTimers.h"
#include "device/KeyboardHook.h"
#include "keyeditor/KeyMapSettingsDialog.h"
#include "keyeditor/RecordingInput.h"
#include "tests/app/WindowFixture.h"

namespace tr60 {
namespace {

using namespace keymapid;
using Strings = std::vector<std::string>;

// The keyboard as the test types it: the hook installed on a queue.
class InjectedInput final : public RecordingInput {
public:
    std::shared_ptr<QueuedKeySource> keys;
    std::optional<QString> refusal;
    bool focusOnlyAnswer = false;
    int starts = 0;
    int stops = 0;
    // Run once the keyboard is given back, as the window system's round
    // trip after an ungrab handles the events that came meanwhile.
    std::function<void()> afterStop;

    std::optional<QString> start(QWidget&, WindowHandle handle, const std::string&) override
    {
        if (refusal)
            return refusal;
        keys = std::make_shared<QueuedKeySource>();
        if (!InstallHook(handle, keys).ok())
            return QStringLiteral("hook refused");
        ++starts;
        return std::nullopt;
    }
    void stop() override
    {
        UninstallHook();
        keys.reset();
        ++stops;
        if (afterStop)
            std::exchange(afterStop, {})();
    }
    bool focusOnly() const override { return focusOnlyAnswer; }
};

class KeyMapRecordingTest : public testing::WindowTest {
protected:
    void open(int key = 7)
    {
        config->currentKey = key;
        dialog = std::make_unique<CTR51DialogKeyMapSettings>(resources, *config, prompts, nullptr, &timers);
        ASSERT_TRUE(dialog->ok()) << dialog->failure();
        auto owned = std::make_unique<InjectedInput>();
        input = owned.get();
        dialog->setRecordingInput(std::move(owned));
        dialog->setRecordingClock([this] { return now; });
    }
    void TearDown() override
    {
        dialog.reset();
        UninstallHook();
        testing::WindowTest::TearDown();
    }
    QPoint centreOf(int identifier) { return testing::centreOf(*dialog, identifier); }
    void click(int identifier, Qt::MouseButton button = Qt::LeftButton)
    {
        testing::clickAt(*dialog, centreOf(identifier), button);
    }
    // A macro library with one selected entry, page 2 shown.
    void openMacroPage(const Strings& steps = {}, int isAutoInterval = 0)
    {
        ActionList macro(kMacroViewSize);
        macro.IsAutoInterval = isAutoInterval;
        for (const std::string& step : steps)
            macro.pushItem(step);
        config->predefinedMacros = ActionList(kMacroViewSize);
        config->predefinedMacros.pushItem("mine", macro);
        open();
        dialog->showPage(kPageMacro);
        ASSERT_EQ(selectedIndex(dialog->edit().workMacros), 0);
    }
    // Types kernel key events and waits until the dialog handled them all.
    void type(std::initializer_list<LinuxKeyEvent> events, const std::function<bool()>& done)
    {
        for (const LinuxKeyEvent& e : events)
            input->keys->push(e);
        ASSERT_TRUE(testing::processEventsUntil(done));
    }
    std::string label(int identifier) { return dialog->element(identifier)->label.in(kLanguageEnglish); }
    const ActionList& macroEntry() { return dialog->edit().workMacros.childAt(0); }

    ManualTimers timers;
    std::unique_ptr<CTR51DialogKeyMapSettings> dialog;
    InjectedInput* input = nullptr;
    std::chrono::steady_clock::time_point now{std::chrono::seconds(50)};
};

// Two quick clicks on the record button: the second is handled while the
// first gives the keyboard back. The first ends the recording whole, the
// second starts a new one, and both leave the dialog in order.
TEST_F(KeyMapRecordingTest, AClickHandledWhileTheKeyboardIsGivenBackStartsAfresh)
{
    openMacroPage();
    click(kRecordMacro);
    type({{KEY_A, 1}}, [&] { return dialog->edit().editMacro.size() == 1; });
    input->afterStop = [&] { click(kRecordMacro); };

    click(kRecordMacro);
    EXPECT_EQ(macroEntry().items(), (Strings{"A Down"})) << "the first recording is stored";
    EXPECT_EQ(input->stops, 1);
    EXPECT_EQ(input->starts, 2);
    EXPECT_TRUE(dialog->recording());
    EXPECT_TRUE(HookInstalled());
    EXPECT_EQ(label(kRecordMacro), "Stop Rec");

    click(kRecordMacro);
    EXPECT_FALSE(dialog->recording());
    EXPECT_EQ(label(kRecordMacro), "Record");
}

TEST_F(KeyMapRecordingTest, TypingAIntoAMacroWithRecordedDelays)
{
    openMacroPage({"old Down"});
    click(kRecordMacro);
    ASSERT_TRUE(dialog->recording());
    EXPECT_EQ(label(kRecordMacro), "Stop Rec");
    EXPECT_TRUE(dialog->edit().editMacro.empty()) << "recording starts afresh";

    type({{KEY_A, 1}}, [&] { return dialog->edit().editMacro.size() == 1; });
    now += std::chrono::milliseconds(120);
    type({{KEY_A, 2}, {KEY_A, 2}, {KEY_A, 0}}, [&] { return dialog->edit().editMacro.size() >= 3; });
    QApplication::processEvents();
    EXPECT_EQ(dialog->edit().editMacro.items(), (Strings{"A Down", "<120 ms>", "A UP"}));

    click(kRecordMacro); // any click stops, the record button's too
    EXPECT_FALSE(dialog->recording());
    EXPECT_EQ(label(kRecordMacro), "Record");
    EXPECT_EQ(input->stops, 1);
    EXPECT_FALSE(HookInstalled());
    EXPECT_EQ(macroEntry().items(), (Strings{"A Down", "<120 ms>", "A UP"})) << "stored in the library entry";

    click(kOk);
    EXPECT_EQ(config->modeAt(7, 0), kModeMacro);
    EXPECT_EQ(config->listAt(7, 0).items(), (Strings{"A Down", "<120 ms>", "A UP"}));
}

TEST_F(KeyMapRecordingTest, BothShiftsTypedFasterThanTheDialogHandlesThemKeepTheirSides)
{
    // All four events reach the hook before the dialog handles the first:
    // each keeps the side it was typed with.
    openMacroPage();
    click(kRecordMacro);
    type({{KEY_LEFTSHIFT, 1}, {KEY_RIGHTSHIFT, 1}, {KEY_LEFTSHIFT, 0}, {KEY_RIGHTSHIFT, 0}},
         [&] { return dialog->edit().editMacro.size() >= 7; });
    EXPECT_EQ(dialog->edit().editMacro.items(),
              (Strings{"Left SHIFT Down", "<0 ms>", "Right SHIFT Down", "<0 ms>", "Left SHIFT UP", "<0 ms>",
                       "Right SHIFT UP"}));
}

TEST_F(KeyMapRecordingTest, AKeyOfAStoppedRecordingDoesNotReachTheNext)
{
    // The dialog handles a stop and a new start before the key the hook
    // posted just before the stop (two clicks taken in one go).
    openMacroPage();
    click(kRecordMacro);
    ASSERT_TRUE(postMessage(dialog->handle(), kMsgKeyEvent, 'A', 0));
    click(kRecordMacro);
    click(kRecordMacro);
    ASSERT_TRUE(dialog->recording());
    QApplication::processEvents();
    EXPECT_TRUE(dialog->edit().editMacro.empty());
}

TEST_F(KeyMapRecordingTest, KeyboardsThatGoAwayEndTheRecordingAndSaySo)
{
    openMacroPage();
    click(kRecordMacro);
    type({{KEY_A, 1}}, [&] { return dialog->edit().editMacro.size() == 1; });
    input->keys->stop(); // the last keyboard is unplugged
    ASSERT_TRUE(testing::processEventsUntil([&] { return !dialog->recording(); }));
    EXPECT_EQ(label(kRecordMacro), "Record");
    EXPECT_EQ(macroEntry().items(), (Strings{"A Down"})) << "what was recorded is kept";
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages.front(), text(texts::kRecordingKeysEnded, "zh-CN"));
}

TEST_F(KeyMapRecordingTest, AClickElsewhereStopsAndCountsOnlyOnOkOrCancel)
{
    openMacroPage();
    click(kRecordMacro);
    ASSERT_TRUE(dialog->recording());
    click(kFirstTab + 2); // the emulation tab: stops, the page stays
    EXPECT_FALSE(dialog->recording());
    EXPECT_EQ(dialog->page(), kPageMacro);
    click(kRecordMacro);
    ASSERT_TRUE(dialog->recording());
    type({{KEY_B, 1}}, [&] { return dialog->edit().editMacro.size() == 1; });
    click(kOk); // stops and counts
    EXPECT_FALSE(HookInstalled());
    EXPECT_EQ(config->modeAt(7, 0), kModeMacro);
    EXPECT_EQ(config->listAt(7, 0).items(), (Strings{"B Down"}));
}

TEST_F(KeyMapRecordingTest, CapturingAKeyWithoutActionCodeShowsTheThreeNumbersAndOkStoresNothing)
{
    open();
    click(kRecordSingle);
    ASSERT_TRUE(dialog->recording());
    type({{KEY_PLAY, 1}}, [&] { return !prompts.messages.empty(); });
    EXPECT_EQ(prompts.messages.front().toStdString(),
              "a=250, b=0, c=" + std::to_string(config->catalogues.vkOf(0)));
    click(kOk);
    EXPECT_EQ(config->modeAt(7, 0), kModeNone);
}

TEST_F(KeyMapRecordingTest, TheThreeNumbersBoxEndsTheCaptureSoItsEnterClosesIt)
{
    // While the capture runs every key goes to it: the Enter that closes the
    // box would replace the captured key and leave the box open.
    open();
    click(kRecordSingle);
    bool hookedWhileShown = true;
    std::string buttonWhileShown;
    prompts.onMessage = [&](const QString&) {
        hookedWhileShown = HookInstalled();
        buttonWhileShown = label(kRecordSingle);
    };
    type({{KEY_PLAY, 1}}, [&] { return !prompts.messages.empty(); });
    EXPECT_FALSE(hookedWhileShown);
    EXPECT_EQ(buttonWhileShown, "Record");
    EXPECT_FALSE(dialog->recording());
    EXPECT_EQ(dialog->edit().capturedKey, config->catalogues.vkOf(0)) << "the capture keeps what it took";
}

TEST_F(KeyMapRecordingTest, CapturingRightCtrlGivesItsOwnCode)
{
    open();
    click(kComboMode);
    click(kRecordSingle); // switches back to single-key mode
    type({{KEY_RIGHTCTRL, 1}}, [&] { return dialog->edit().capturedKey == 163; });
    EXPECT_TRUE(dialog->edit().singleMode);
    EXPECT_TRUE(prompts.messages.empty());
    click(kOk);
    EXPECT_EQ(config->modeAt(7, 0), kModeSingle);
    EXPECT_EQ(config->codeAt(7, 0), config->catalogues.codeOf(163));
}

TEST_F(KeyMapRecordingTest, ListRecordingNeedsASelectedEntry)
{
    config->predefinedMacros = ActionList(kMacroViewSize);
    open();
    dialog->showPage(kPageMacro);
    click(kRecordMacro);
    EXPECT_FALSE(dialog->recording());
    EXPECT_EQ(input->starts, 0);
}

TEST_F(KeyMapRecordingTest, ACombinationRecordingThatCannotStartKeepsTheSingleKey)
{
    // Key 7 holds a single key; the combination library is empty, and then
    // the keyboard cannot be taken: neither click may turn page 1 to
    // combination mode, where "OK" would drop the single key.
    config->modeAt(7, 0) = kModeSingle;
    config->codeAt(7, 0) = 35;
    config->predefinedCombos = ActionList(kComboViewSize);
    open();
    ASSERT_TRUE(dialog->edit().singleMode);
    click(kRecordCombo);
    EXPECT_FALSE(dialog->recording());
    EXPECT_TRUE(dialog->edit().singleMode);
    EXPECT_FALSE(dialog->element(kComboMode)->active);

    config->predefinedCombos.pushItem("c", ActionList(kComboViewSize));
    open();
    input->refusal = QStringLiteral("no keyboard for you");
    click(kRecordCombo);
    EXPECT_FALSE(dialog->recording());
    EXPECT_TRUE(dialog->edit().singleMode);

    click(kOk);
    EXPECT_EQ(config->modeAt(7, 0), kModeSingle);
    EXPECT_EQ(config->codeAt(7, 0), 35);
}

TEST_F(KeyMapRecordingTest, AKeyboardThatCannotBeTakenIsAMessageNotASilentRecording)
{
    openMacroPage();
    input->refusal = QStringLiteral("no keyboard for you");
    click(kRecordMacro);
    EXPECT_FALSE(dialog->recording());
    EXPECT_EQ(label(kRecordMacro), "Record");
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages.front(), QStringLiteral("no keyboard for you"));
}

TEST_F(KeyMapRecordingTest, TheDesktopInputSaysWhyItCannotTakeTheKeyboard)
{
    // No event devices here and the offscreen platform grants no grab.
    openMacroPage();
    dialog->setRecordingInput(std::make_unique<DesktopRecordingInput>());
    click(kRecordMacro);
    EXPECT_FALSE(dialog->recording());
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_TRUE(prompts.messages.front().startsWith(text(texts::kRecordingNoKeyboard, "zh-CN")))
        << prompts.messages.front().toStdString();
    EXPECT_TRUE(prompts.messages.front().contains(text(texts::kRecordingNoWindowGrab, "zh-CN")))
        << "every reason in the dialog's language: " << prompts.messages.front().toStdString();
    EXPECT_FALSE(HookInstalled());
}

TEST_F(KeyMapRecordingTest, FocusOnlyRecordingSaysSoWhileItRuns)
{
    openMacroPage();
    input->focusOnlyAnswer = true;
    click(kRecordMacro);
    dialog->show();
    EXPECT_TRUE(dialog->recordingNoteShown());
    click(kRecordMacro);
    EXPECT_FALSE(dialog->recordingNoteShown());
}

TEST_F(KeyMapRecordingTest, ClosingMidRecordingLeavesNoGrab)
{
    openMacroPage();
    click(kRecordMacro);
    ASSERT_TRUE(HookInstalled());
    click(kClose); // stops (the click counts not), so close again
    EXPECT_FALSE(HookInstalled());
    click(kRecordMacro);
    ASSERT_TRUE(HookInstalled());
    dialog->reject();
    EXPECT_FALSE(HookInstalled());
    click(kRecordMacro);
    dialog.reset();
    EXPECT_FALSE(HookInstalled());
}

TEST_F(KeyMapRecordingTest, DelayStylesRebuildTheMacroAndStoreIt)
{
    openMacroPage({"A Down", "<12 ms>", "A UP"});
    click(kAutoDelay);
    EXPECT_EQ(macroEntry().items(), (Strings{"A Down", "A UP"}));
    EXPECT_TRUE(dialog->element(kAutoDelay)->active);
    click(kAutoDelay);
    EXPECT_EQ(macroEntry().items(), (Strings{"A Down", "A UP"})) << "a second click keeps the steps";
    click(kRecordDelay);
    EXPECT_EQ(macroEntry().items(), (Strings{"A Down", "<30 ms>", "A UP"}));
    EXPECT_FALSE(dialog->delayBox()->isEnabled());
}

TEST_F(KeyMapRecordingTest, TheSelectedDelayRowOpensTheEditorAndIsClamped)
{
    openMacroPage({"A Down", "<12 ms>", "A UP"});
    click(kFirstStepRow + 1);
    ASSERT_FALSE(dialog->rowEditorOpen());
    click(kFirstStepRow + 1);
    ASSERT_TRUE(dialog->rowEditorOpen());
    EXPECT_EQ(dialog->rowEditor()->text(), QStringLiteral("12"));
    dialog->rowEditor()->setText(QStringLiteral("70000"));
    EXPECT_TRUE(dialog->commitRowEditor());
    EXPECT_EQ(dialog->edit().editMacro.itemAt(1), "<65535 ms>");
    EXPECT_EQ(macroEntry().itemAt(1), "<65535 ms>");
    click(kFirstStepRow); // a step opens no editor
    click(kFirstStepRow);
    EXPECT_FALSE(dialog->rowEditorOpen());
}

TEST_F(KeyMapRecordingTest, TheRightClickMenuInsertsMouseStepsAndDeletes)
{
    openMacroPage({"A Down", "<12 ms>", "A UP"});
    dialog->show();
    auto choose = [](const QString& submenu, const QString& item) {
        QTimer::singleShot(0, [submenu, item] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            for (QAction* action : menu->actions()) {
                if (action->text() != submenu)
                    continue;
                if (action->menu() == nullptr) {
                    action->trigger();
                    continue;
                }
                for (QAction* inner : action->menu()->actions()) {
                    if (inner->text() == item)
                        inner->trigger();
                }
            }
            menu->hide();
        });
    };
    choose(QStringLiteral("鼠标左键"), QStringLiteral("点击"));
    click(kFirstStepRow, Qt::RightButton);
    EXPECT_EQ(macroEntry().items(),
              (Strings{"Mouse Key Left", "<0 ms>", "Mouse Key Left", "<0 ms>", "A Down", "<12 ms>", "A UP"}));
    // Deleting keeps steps and delays alternating, as the keyboard reads
    // them: a step goes with its delay, a delay becomes no wait.
    choose(QStringLiteral("删除"), {});
    click(kFirstStepRow, Qt::RightButton);
    EXPECT_EQ(macroEntry().items(), (Strings{"Mouse Key Left", "<0 ms>", "A Down", "<12 ms>", "A UP"}));
    choose(QStringLiteral("删除"), {});
    click(kFirstStepRow + 3, Qt::RightButton);
    EXPECT_EQ(macroEntry().items(), (Strings{"Mouse Key Left", "<0 ms>", "A Down", "<0 ms>", "A UP"}));
}

TEST_F(KeyMapRecordingTest, DeletingTheLastStepOfAScrolledRecordListScrollsBackOverTheRest)
{
    // Eleven rows seen nine at a time, the view at the end.
    openMacroPage({"A Down", "<1 ms>", "B Down", "<2 ms>", "C Down", "<3 ms>", "D Down", "<4 ms>", "E Down",
                   "<5 ms>", "F Down"});
    dialog->show();
    dialog->scrollBar(kPageMacro, 1)->wheel(-120 * 2);
    ASSERT_EQ(dialog->edit().editMacro.ViewStartAt, 2);
    QTimer::singleShot(0, [] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        menu->actions().back()->trigger(); // "删除"
        menu->hide();
    });
    click(kFirstStepRow + 8, Qt::RightButton); // "F Down"
    const ActionList& macro = dialog->edit().editMacro;
    ASSERT_EQ(macro.size(), 9u);
    EXPECT_EQ(macro.ViewStartAt, 0) << "nine steps and delays fill the nine rows";
    EXPECT_EQ(dialog->scrollBar(kPageMacro, 1)->scrollInfo().position, 0);
}

} // namespace
} // namespace tr60
