#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTimer>

#include <algorithm>
#include <future>

#include "app/MainWindow.h"
#include "catalog/Layout.h"
#include "tests/app/WindowFixture.h"

namespace tr60 {
namespace {

using testing::MainWindowFixture;
using testing::processEventsUntil;

class MainWindowTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(window->openDevice()) << prompts.messages.join(" | ").toStdString();
    }

    QPoint centreOf(int key) const
    {
        const Rect r = layoutOf(key)->rect;
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    int click(QPoint point) { return window->releaseAt(point); }
    const SkinElement& elementOf(int identifier) { return *window->element(identifier); }
    QRgb renderedAt(QPoint point) { return window->render().pixel(point); }
};

TEST_F(MainWindowTest, HoldsEveryElementInItsFixedOrder)
{
    const auto& elements = window->elements();
    ASSERT_EQ(elements.size(), 106u);
    EXPECT_EQ(elements[0].identifier, 85);
    EXPECT_EQ(elements[11].identifier, 97);
    EXPECT_EQ(elements[12].identifier, 100);
    EXPECT_EQ(elements[12].keyNumber, 1);
    EXPECT_EQ(elements[95].identifier, 183);
    EXPECT_EQ(elements[96].identifier, 65);
    EXPECT_EQ(elements[105].identifier, 78);
    EXPECT_EQ(elementOf(85).rectangle, (Rect{880, 95, 1005, 130}));
    EXPECT_EQ(elementOf(97).rectangle, (Rect{60, 210, 105, 265}));
    EXPECT_EQ(elementOf(72).rectangle, (Rect{275, 101, 370, 130}));
    EXPECT_EQ(elementOf(78).rectangle, (Rect{59, 281, 110, 310}));
    EXPECT_STREQ(elementOf(65).label.in(kLanguageChinese), "English");
    EXPECT_STREQ(elementOf(73).label.in(kLanguageEnglish), "WriteKeys");
    for (std::size_t i = 96; i < elements.size(); ++i)
        EXPECT_TRUE(elements[i].textOnly) << elements[i].identifier;
    EXPECT_EQ(elementOf(77).activeTextColour, rgb(0, 255, 0));
    EXPECT_FALSE(window->windowIcon().isNull()) << "the program icon of the image library";
    EXPECT_EQ(elementOf(70).activeTextColour, rgb(200, 200, 200));
}

TEST_F(MainWindowTest, ClicksRunTheCommandBeneathThePoint)
{
    struct Case {
        const char* name;
        QPoint point;
        int command;
    };
    const Rect esc = layoutOf(1)->rect;
    const Case cases[] = {
        {"gap between Esc and F1", {esc.right + 1, (esc.top + esc.bottom) / 2}, 0},
        {"x 368 y 110: Clear caption right of the Clear button", {368, 110}, 0},
        {"Save caption runs the Save button beneath it", {80, 115}, mainid::kSave},
        {"right edge of the Save button", {130, 110}, 0},
        {"body of the window", {20, 400}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts.fileDialogs.clear();
        EXPECT_EQ(click(c.point), c.command);
        EXPECT_EQ(prompts.fileDialogs.size(), c.command == mainid::kSave ? 1u : 0u);
    }
    EXPECT_EQ(click(centreOf(1)), elementIdOfKey(1));
    EXPECT_EQ(config->currentKey, 1);
}

TEST_F(MainWindowTest, SaveThenOpenRoundTripsThroughTheProfileDialogs)
{
    const std::string path = folder.file("mine.pro");
    config->modeAt(5, 0) = 1;
    config->codeAt(5, 0) = 30;
    prompts.saveAnswers.push_back(QString::fromStdString(path));
    click({60, 110});
    ASSERT_EQ(prompts.fileDialogs.size(), 1u);
    EXPECT_EQ(prompts.fileDialogs[0].filter, QStringLiteral("pro(*.pro)|*.pro|All Files(*.*)|*.*||"));
    EXPECT_EQ(prompts.fileDialogs[0].defaultExtension, QStringLiteral("pro"));
    ASSERT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join(" | ").toStdString();
    EXPECT_FALSE(window->hasUnkeptChanges()) << "a saved configuration has nothing to lose";

    click({300, 110}); // Clear
    EXPECT_EQ(config->modeAt(5, 0), 0);
    EXPECT_TRUE(window->hasUnkeptChanges());

    prompts.openAnswers.push_back(QString::fromStdString(path));
    click({200, 110});
    ASSERT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join(" | ").toStdString();
    EXPECT_EQ(config->modeAt(5, 0), 1);
    EXPECT_EQ(config->codeAt(5, 0), 30);
    EXPECT_FALSE(window->hasUnkeptChanges());
}

TEST_F(MainWindowTest, FailedSaveAndOpenShowTheReasonAndKeepTheConfiguration)
{
    config->modeAt(9, 1) = 1;
    prompts.saveAnswers.push_back(QString::fromStdString(folder.file("no/such/folder/x.pro")));
    click({60, 110});
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_TRUE(prompts.messages[0].startsWith(QStringLiteral("保存配置失败：")))
        << prompts.messages[0].toStdString();
    EXPECT_TRUE(window->hasUnkeptChanges());

    testing::writeText(folder.file("junk.pro"), "this is not a profile");
    prompts.openAnswers.push_back(QString::fromStdString(folder.file("junk.pro")));
    click({200, 110});
    ASSERT_EQ(prompts.messages.size(), 2);
    EXPECT_TRUE(prompts.messages[1].startsWith(QStringLiteral("打开配置失败：")))
        << prompts.messages[1].toStdString();
    EXPECT_EQ(config->modeAt(9, 1), 1);

    // A cancelled dialog does nothing and says nothing.
    click({60, 110});
    click({200, 110});
    EXPECT_EQ(prompts.messages.size(), 2);
}

TEST_F(MainWindowTest, LayerSwitchRepaintsKeysAndSwapsTheIndicators)
{
    constexpr int key = 20;
    config->modeAt(key, 1) = 1; // assigned on the lower layer only
    const QPoint probe = centreOf(key);
    const QRgb activeLook = testing::pictureAt(resources, 103, probe.x(), probe.y());
    ASSERT_NE(activeLook, testing::pictureAt(resources, 101, probe.x(), probe.y()));

    EXPECT_NE(renderedAt(probe), activeLook);
    EXPECT_TRUE(elementOf(77).active);
    EXPECT_FALSE(elementOf(78).active);

    click({80, 240}); // layer switch
    EXPECT_EQ(config->currentLevel, 1);
    EXPECT_EQ(renderedAt(probe), activeLook);
    EXPECT_FALSE(elementOf(77).active);
    EXPECT_TRUE(elementOf(78).active);
    EXPECT_TRUE(elementOf(mainid::kLayer).active);

    click({80, 240});
    EXPECT_EQ(config->currentLevel, 0);
    EXPECT_NE(renderedAt(probe), activeLook);
    EXPECT_TRUE(elementOf(77).active);
}

TEST_F(MainWindowTest, SummaryShowsTitleOrTheKeyUnderThePointerInBothLanguages)
{
    window->render();
    EXPECT_EQ(window->summaryText(), QStringLiteral("TR60 编程软件 [版本 1.0.5]"));

    window->hitTestAt(centreOf(1));
    window->render();
    EXPECT_EQ(window->summaryText(),
              QStringLiteral("TR60 编程软件 [版本 1.0.5]\n\n上档键：未设置 \n\n下档键：未设置 \n"));

    click({900, 110}); // language switch
    EXPECT_EQ(config->language, kLanguageEnglish);
    EXPECT_TRUE(elementOf(mainid::kLanguage).active);
    window->render();
    EXPECT_EQ(window->summaryText(), QStringLiteral("TR60 Programming Software [Ver 1.0.5]\n\n"
                                                    "Key settings L1\uFF1ANot set \n\n"
                                                    "Key settings L2\uFF1ANot set \n"));

    window->hitTestAt({20, 400});
    window->render();
    EXPECT_EQ(window->summaryText(), QStringLiteral("TR60 Programming Software [Ver 1.0.5]"));

    click({900, 110});
    EXPECT_EQ(config->language, kLanguageChinese);
    EXPECT_FALSE(elementOf(mainid::kLanguage).active);
}

// Qt's own dialogs (message box buttons, file dialogs) follow the language
// switch; they need Debian's qt6-translations-l10n.
TEST_F(MainWindowTest, QtsOwnTextsFollowTheLanguageSwitch)
{
    const QString cancelZh = QCoreApplication::translate("QPlatformTheme", "Cancel");
    const QString lookIn = QCoreApplication::translate("QFileDialog", "Look in:");
    EXPECT_NE(cancelZh, QStringLiteral("Cancel")) << "Chinese at start";
    EXPECT_NE(lookIn, QStringLiteral("Look in:"));
    click({900, 110}); // English
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Look in:"));
    click({900, 110}); // Chinese again
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), cancelZh);
}

// The picture carries no subtitle of one language; the window draws it in
// the interface language.
TEST_F(MainWindowTest, TheSubtitleIsDrawnInTheInterfaceLanguage)
{
    constexpr Rect r = res::mainwindow::kSubtitle.rect;
    const QRect area(r.left, r.top, r.width(), r.height());
    const QImage picture = resources.bitmap(101).copy(area).convertToFormat(QImage::Format_RGB32);
    const QImage chinese = window->render().copy(area);
    click({900, 110});
    const QImage english = window->render().copy(area);
    EXPECT_NE(chinese, picture) << "drawn over the picture";
    EXPECT_NE(english, picture);
    EXPECT_NE(chinese, english);
}

TEST_F(MainWindowTest, SummaryOfAnAssignedKeyAndOfAModeWithoutName)
{
    config->modeAt(2, 0) = 1;
    config->codeAt(2, 0) = 4;
    config->modeAt(2, 1) = 42; // only a damaged profile gives this
    config->language = kLanguageEnglish;
    const QString summary = window->summaryFor(2);
    EXPECT_TRUE(summary.contains(
        QStringLiteral("Key settings L1\uFF1A") +
        QString::fromStdString(std::string(config->modeName(1)) + " " + config->describe(2, 0))));
    EXPECT_TRUE(summary.contains(QStringLiteral("Key settings L2\uFF1AUnknown mode 42 \n")));
}

TEST_F(MainWindowTest, SummaryBoxIsReadOnlyWithoutCaretInTheSharedColours)
{
    QPlainTextEdit* box = window->summaryBox();
    EXPECT_EQ(box->geometry(), QRect(47, 506, 913, 144));
    EXPECT_TRUE(box->isReadOnly());
    EXPECT_FALSE(box->textInteractionFlags() & Qt::TextEditable);
    EXPECT_FALSE(box->textInteractionFlags() & Qt::TextSelectableByKeyboard) << "no caret";
    EXPECT_EQ(box->palette().color(QPalette::Text), QColor(255, 111, 0));
    EXPECT_EQ(box->palette().color(QPalette::Base), QColor(20, 20, 20));
    EXPECT_EQ(box->font().pixelSize(), 13);
}

TEST_F(MainWindowTest, HelpLooksForTheGuideBesideTheProgramInTheInterfaceLanguage)
{
    // Nothing lies in /opt/tr60: the message names the guide it looked for.
    click({950, 30});
    click({940, 112}); // the language switch
    click({950, 30});
    EXPECT_TRUE(prompts.openedDocuments.isEmpty());
    EXPECT_EQ(prompts.messages,
              (QStringList{
                  QStringLiteral("找不到用户指南：/opt/tr60/share/doc/tr60/zh-CN/index.html"),
                  QStringLiteral("The user guide is missing: /opt/tr60/share/doc/tr60/en-US/index.html")}));
}

TEST_F(MainWindowTest, HideUsesTheNotificationAreaOrMinimisesWithoutOne)
{
    window->show();
    window->setTrayAvailability([] { return false; });
    click({920, 30});
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->windowState() & Qt::WindowMinimized) << "never hidden without a way back";

    window->showNormal();
    window->setTrayAvailability([] { return true; });
    click({920, 30});
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(window->trayIcon().isVisible());

    window->trayActivated(QSystemTrayIcon::Trigger);
    EXPECT_FALSE(window->isVisible()) << "only a double click restores";
    window->trayActivated(QSystemTrayIcon::DoubleClick);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->trayIcon().isVisible());
}

TEST_F(MainWindowTest, HiddenToTheNotificationAreaTheProgramKeepsRunning)
{
    window->setTrayAvailability([] { return true; });
    std::vector<std::string> steps;
    QTimer::singleShot(0, window.get(), [&] {
        click({920, 30}); // hide
        steps.push_back(window->isVisible() ? "visible" : "hidden");
        QTimer::singleShot(20, window.get(), [&] {
            steps.push_back("still running");
            window->trayActivated(QSystemTrayIcon::DoubleClick);
            steps.push_back(window->isVisible() ? "restored" : "not restored");
            click({980, 30}); // exit
        });
    });
    EXPECT_EQ(runMainWindow(*window), QDialog::Rejected);
    EXPECT_EQ(steps, (std::vector<std::string>{"hidden", "still running", "restored"}));
}

TEST_F(MainWindowTest, TrayMenuEndsTheProgramAndRemovesTheIcon)
{
    EXPECT_EQ(window->trayMenuText(), QStringLiteral("关闭"));
    config->language = kLanguageEnglish;
    EXPECT_EQ(window->trayMenuText(), QStringLiteral("Exit"));
    window->show();
    window->setTrayAvailability([] { return true; });
    click({920, 30});
    window->trayExit();
    EXPECT_FALSE(window->trayIcon().isVisible());
    EXPECT_EQ(window->result(), QDialog::Rejected);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(MainWindowTest, WriteKeysReachesTheKeyboardAndSaysOk)
{
    config->modeAt(1, 0) = 1;
    config->codeAt(1, 0) = 4;
    click({400, 110});
    EXPECT_EQ(prompts.messages, QStringList{QStringLiteral("OK!")});
    EXPECT_NE(stateText().find("record "), std::string::npos);
    EXPECT_FALSE(window->hasUnkeptChanges()) << "written to the keyboard";
}

// The backlight dialog's "Program" runs its job through the same runner:
// what it wrote counts as kept as the main window's own writes do.
TEST_F(MainWindowTest, ColoursWrittenFromAnotherWindowCountAsKept)
{
    config->colours[3] = KeyColour{1, 2, 3};
    ASSERT_TRUE(window->hasUnkeptChanges());
    ASSERT_TRUE(jobs->run(kJobWriteColours, nullptr));
    EXPECT_FALSE(window->hasUnkeptChanges()) << "written to the keyboard";

    // The colours only: a key edited meanwhile is still unkept.
    config->modeAt(1, 0) = 1;
    config->colours[3] = KeyColour{4, 5, 6};
    ASSERT_TRUE(jobs->run(kJobWriteColours, nullptr));
    EXPECT_TRUE(window->hasUnkeptChanges());
}

TEST_F(MainWindowTest, FailedTransferShowsTheReasonInsteadOfOk)
{
    // The cable is "pulled" after a few reports.
    config->device.__closeDev();
    testing::writeText(statePath(), "disconnect-after 3\n");
    ASSERT_TRUE(config->device.__createDev()) << config->device.lastError();
    click({400, 110});
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_TRUE(prompts.messages[0].startsWith(QStringLiteral("键盘读写失败：")))
        << prompts.messages[0].toStdString();
    EXPECT_GT(prompts.messages[0].size(), QStringLiteral("键盘读写失败：").size()) << "with the reason";
    EXPECT_FALSE(prompts.messages.contains(QStringLiteral("OK!")));

    // The cable put back: trying again opens the keyboard afresh and works
    // (the old link stays dead, as a pulled keyboard's does).
    testing::writeText(statePath(), "");
    click({400, 110});
    ASSERT_EQ(prompts.messages.size(), 2);
    EXPECT_EQ(prompts.messages[1], QStringLiteral("OK!"));
    EXPECT_NE(stateText().find("record "), std::string::npos);
}

TEST_F(MainWindowTest, ReadAllReplacesTheConfigurationFromTheKeyboard)
{
    config->modeAt(3, 0) = 1;
    config->codeAt(3, 0) = 7;
    click({400, 110}); // write
    click({300, 110}); // clear
    ASSERT_EQ(config->modeAt(3, 0), 0);
    const QPoint probe = centreOf(3);
    const QRgb assignedLook = testing::pictureAt(resources, 103, probe.x(), probe.y());
    ASSERT_NE(renderedAt(probe), assignedLook);

    int modeAtOk = -1;
    prompts.onMessage = [&](const QString&) { modeAtOk = config->modeAt(3, 0); };
    click({700, 110}); // read
    EXPECT_EQ(prompts.messages, (QStringList{QStringLiteral("OK!"), QStringLiteral("OK!")}));
    EXPECT_EQ(modeAtOk, 1) << "taken over before \"OK!\"";
    EXPECT_EQ(config->modeAt(3, 0), 1);
    EXPECT_EQ(config->codeAt(3, 0), 7);
    EXPECT_EQ(renderedAt(probe), assignedLook);
    EXPECT_TRUE(window->summaryFor(3).contains(QString::fromStdString(config->describe(3, 0))));
}

// Presses Cancel in the open progress dialog once its worker is held in the
// wait between keys and colours.
class CancelWhenHeld {
public:
    explicit CancelWhenHeld(testing::Gate& held)
    {
        QObject::connect(&timer_, &QTimer::timeout, [this, &held] {
            if (!held.reached())
                return;
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* dialog = dynamic_cast<CTR51DialogProgress*>(widget);
                if (dialog && dialog->isVisible()) {
                    timer_.stop();
                    dialog->releaseAt({280, 215});
                    pressed = true;
                }
            }
        });
        timer_.start(1);
    }
    bool pressed = false;

private:
    QTimer timer_;
};

TEST_F(MainWindowTest, AReadCancelledBeforeItsWorkerFinishesLeavesTheConfigurationAsItWas)
{
    config->modeAt(3, 0) = 1;
    config->codeAt(3, 0) = 7;
    click({400, 110}); // write
    click({300, 110}); // clear
    config->colours.setAll({9, 9, 9});
    const QPoint probe = centreOf(3);
    const QRgb clearedLook = renderedAt(probe);

    jobs->settings().timing = heldTiming();
    CancelWhenHeld cancel(heldWorker);
    click({700, 110}); // read, cancelled after the keys were read
    EXPECT_TRUE(cancel.pressed);
    EXPECT_EQ(prompts.messages, QStringList{QStringLiteral("OK!")}) << "only the write's";

    heldWorker.open();
    slot.waitIdle();
    processEventsUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_EQ(config->modeAt(3, 0), 0);
    EXPECT_EQ(config->colours[1], (KeyColour{9, 9, 9}));
    EXPECT_EQ(renderedAt(probe), clearedLook);
}

// A worker that holds the job slot until released (one left running by
// Cancel).
class BusyWorker {
public:
    explicit BusyWorker(JobSlot& slot) : slot_(slot)
    {
        std::shared_future<void> released = release_.get_future().share();
        started = slot.tryStart([released] {
            released.wait();
            return JobOutcome{};
        });
    }
    ~BusyWorker() { finish(); }
    void finish()
    {
        if (!released_)
            release_.set_value();
        released_ = true;
        slot_.waitIdle();
    }
    bool started = false;

private:
    JobSlot& slot_;
    std::promise<void> release_;
    bool released_ = false;
};

// Every command that touches the configuration or opens a dialog waits for
// the worker without blocking: the click returns at once, the window stays
// live with a busy cursor and says that it waits, and the command runs as
// soon as the worker has ended.
TEST_F(MainWindowTest, CommandsWaitForAnEarlierWorkerWithoutBlockingTheWindow)
{
    int keySettings = 0, backlight = 0, firmware = 0;
    window->keySettingsDialog = [&](QWidget*) { ++keySettings; };
    window->backlightDialog = [&](QWidget*) { ++backlight; };
    window->firmwareDialog = [&](QWidget*) { ++firmware; };
    struct Case {
        const char* name;
        QPoint point;
        std::function<bool()> ran;
    };
    const Case cases[] = {
        {"Save", {80, 110}, [&] { return prompts.fileDialogs.size() == 1; }},
        {"Open", {200, 110}, [&] { return prompts.fileDialogs.size() == 1; }},
        {"Clear", {300, 110}, [&] { return config->modeAt(6, 0) == 0; }},
        {"a key", centreOf(7), [&] { return keySettings == 1 && config->currentKey == 7; }},
        {"LightSet", {560, 110}, [&] { return backlight == 1; }},
        {"Update", {800, 110}, [&] { return firmware == 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts.fileDialogs.clear();
        keySettings = backlight = firmware = 0;
        config->modeAt(6, 0) = 1;
        BusyWorker worker(slot);
        ASSERT_TRUE(worker.started);

        click(c.point);
        EXPECT_FALSE(c.ran()) << "not under the worker's feet";
        EXPECT_TRUE(window->waiting());
        EXPECT_EQ(window->cursor().shape(), Qt::BusyCursor);
        EXPECT_EQ(window->summaryText(), QString::fromUtf8(texts::kWaitingForPrevious.zh));
        click({300, 110}); // a second command meanwhile is dropped
        processEventsUntil([] { return false; }, std::chrono::milliseconds(20));
        EXPECT_FALSE(c.ran());

        worker.finish();
        EXPECT_TRUE(processEventsUntil(c.ran));
        EXPECT_FALSE(window->waiting());
        EXPECT_NE(window->cursor().shape(), Qt::BusyCursor);
        EXPECT_NE(window->summaryText(), QString::fromUtf8(texts::kWaitingForPrevious.zh));
        EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join(" | ").toStdString();
    }
}

// After Cancel the worker of the cancelled read still runs; Save neither
// freezes the window nor gives up while it finishes.
TEST_F(MainWindowTest, SaveAfterACancelledReadRunsOnceTheWorkerEnds)
{
    jobs->settings().timing = heldTiming();
    CancelWhenHeld cancel(heldWorker);
    click({700, 110}); // read, cancelled while its worker is held
    ASSERT_TRUE(cancel.pressed);
    ASSERT_TRUE(slot.busy());

    prompts.saveAnswers.push_back(QString::fromStdString(folder.file("after-cancel.pro")));
    click({80, 110});
    EXPECT_TRUE(prompts.fileDialogs.empty()) << "the click returned at once";
    EXPECT_TRUE(window->waiting());
    heldWorker.open();
    ASSERT_TRUE(processEventsUntil([&] { return prompts.fileDialogs.size() == 1; }));
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(folder.file("after-cancel.pro"))));
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join(" | ").toStdString();
}

TEST_F(MainWindowTest, AWaitingCommandIsDroppedWhenTheWindowEnds)
{
    BusyWorker worker(slot);
    ASSERT_TRUE(worker.started);
    window->show();
    click({80, 110}); // Save, waiting
    ASSERT_TRUE(window->waiting());
    click({980, 30}); // exit: nothing unsaved
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(jobs->waiting());
    worker.finish();
    processEventsUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_TRUE(prompts.fileDialogs.empty()) << "no file dialog after the program ended";
}

// The pictures draw the keys from the key table; the main window hit-tests
// them at the same rectangles.
TEST_F(MainWindowTest, KeysLieWhereThePicturesDrawThem)
{
    for (int key = 1; key <= kKeyCount; ++key) {
        SCOPED_TRACE(key);
        const SkinElement& button = elementOf(elementIdOfKey(key));
        EXPECT_EQ(button.rectangle, kKeyTable[static_cast<std::size_t>(key - 1)].rect);
    }
}

TEST_F(MainWindowTest, ACommandGivesUpWhenTheWorkerTakesTooLong)
{
    BusyWorker worker(slot);
    ASSERT_TRUE(worker.started);
    config->modeAt(6, 0) = 1;
    jobs->settings().waitForPrevious = std::chrono::milliseconds(20);
    click({300, 110}); // Clear
    ASSERT_TRUE(processEventsUntil([&] { return !prompts.messages.isEmpty(); }));
    EXPECT_TRUE(prompts.messages[0].contains(QStringLiteral("仍未结束")));
    EXPECT_EQ(config->modeAt(6, 0), 1) << "not cleared under the worker's feet";
    EXPECT_FALSE(window->waiting());
    worker.finish();
    click({300, 110});
    EXPECT_EQ(config->modeAt(6, 0), 0);
}

TEST_F(MainWindowTest, LightSetAndUpdateDoNothingWithoutADialogAndLightSetOpensItsDialog)
{
    EXPECT_EQ(click({560, 110}), mainid::kLightSet);
    EXPECT_EQ(click({800, 110}), mainid::kUpdate);
    EXPECT_TRUE(prompts.messages.isEmpty());
    int opened = 0;
    window->backlightDialog = [&](QWidget*) { ++opened; };
    click({560, 110});
    EXPECT_EQ(opened, 1);
}

TEST_F(MainWindowTest, KeyboardGoneWithUnkeptChangesOffersToSaveFirst)
{
    config->modeAt(4, 0) = 1;
    window->show();
    testing::writeText(statePath(), "not a state file\n"); // the keyboard "goes away"
    prompts.askAnswers.push_back(true);
    const std::string path = folder.file("rescue.pro");
    prompts.saveAnswers.push_back(QString::fromStdString(path));
    window->checkDevicePresence();
    EXPECT_EQ(prompts.questions.size(), 1);
    EXPECT_EQ(prompts.fileDialogs.size(), 1u);
    ASSERT_FALSE(prompts.messages.isEmpty());
    EXPECT_EQ(prompts.messages.back(), QStringLiteral("Keyboard is not connected"));
    EXPECT_EQ(window->result(), QDialog::Rejected);
    EXPECT_FALSE(window->isVisible()) << "the program ends";
    window->checkDevicePresence();
    EXPECT_EQ(prompts.questions.size(), 1) << "asked once";
}

void pressKey(QWidget& window, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&window, &press);
}

// Enter, Escape, the exit button, the tray's Exit and the window manager's
// close all end the program; with unsaved changes each asks first.
struct WayOut {
    const char* name;
    std::function<void(CTR51Dlg&)> take;
};
const WayOut kWaysOut[] = {
    {"Enter", [](CTR51Dlg& w) { pressKey(w, Qt::Key_Return); }},
    {"Escape", [](CTR51Dlg& w) { pressKey(w, Qt::Key_Escape); }},
    {"exit button",
     [](CTR51Dlg& w) {
         w.releaseAt({980, 30});
     }},
    {"tray Exit", [](CTR51Dlg& w) { w.trayExit(); }},
    {"window close", [](CTR51Dlg& w) { w.close(); }},
};

TEST_F(MainWindowTest, EveryWayOutAsksFirstWhenChangesWereNeitherSavedNorWritten)
{
    enum { save, discard, stay };
    struct Answer {
        const char* name;
        int choice;
        QString savePath; // the file dialog's answer; empty: cancelled
        bool ends;
    };
    const QString rescue = QString::fromStdString(folder.file("on-exit.pro"));
    const QString unwritable = QString::fromStdString(folder.file("no-such-folder/on-exit.pro"));
    const Answer answers[] = {
        {"stay", stay, {}, false},
        {"end without saving", discard, {}, true},
        {"save", save, rescue, true},
        {"save, file dialog cancelled", save, {}, false},
        {"save fails", save, unwritable, false},
    };
    for (const WayOut& way : kWaysOut) {
        for (const Answer& answer : answers) {
            SCOPED_TRACE(std::string(way.name) + ", " + answer.name);
            QFile::remove(rescue);
            prompts.questions.clear();
            prompts.messages.clear();
            CTR51Dlg shown(resources, *config, prompts, *jobs, QString());
            shown.show();
            config->modeAt(4, 0) = 1;
            prompts.chooseAnswers = {answer.choice};
            prompts.saveAnswers = {answer.savePath};
            way.take(shown);
            ASSERT_EQ(prompts.questions.size(), 1);
            EXPECT_EQ(prompts.questions[0], QString::fromUtf8(texts::kUnsavedOnExit.zh));
            EXPECT_EQ(!shown.isVisible(), answer.ends);
            EXPECT_EQ(QFile::exists(rescue), answer.savePath == rescue);
            if (answer.savePath == unwritable) {
                EXPECT_EQ(prompts.messages.size(), 1) << "the failed save says why";
            }
        }
    }
}

TEST_F(MainWindowTest, EveryWayOutEndsAtOnceWithNothingToLose)
{
    for (const WayOut& way : kWaysOut) {
        SCOPED_TRACE(way.name);
        CTR51Dlg shown(resources, *config, prompts, *jobs, QString());
        shown.show();
        way.take(shown);
        EXPECT_FALSE(shown.isVisible());
        EXPECT_TRUE(prompts.questions.isEmpty());
    }
}

TEST_F(MainWindowTest, KeyboardGoneOffersToSaveAgainUntilSavedOrDeclined)
{
    config->modeAt(4, 0) = 1;
    window->show();
    testing::writeText(statePath(), "not a state file\n");
    prompts.askAnswers = {true, true, true};
    prompts.saveAnswers = {QString::fromStdString(folder.file("no-such-folder/rescue.pro")), QString(),
                           QString::fromStdString(folder.file("rescue.pro"))};
    window->checkDevicePresence();
    ASSERT_EQ(prompts.questions.size(), 3) << "failed, cancelled, saved";
    EXPECT_EQ(prompts.questions[1], QString::fromUtf8(texts::kUnpluggedSaveAgain.zh));
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(folder.file("rescue.pro"))));
    ASSERT_EQ(prompts.messages.size(), 2);
    EXPECT_TRUE(prompts.messages[0].startsWith(QString::fromUtf8(texts::kSaveFailed.zh)));
    EXPECT_EQ(prompts.messages[1], QStringLiteral("Keyboard is not connected"));
    EXPECT_FALSE(window->isVisible());
}

TEST_F(MainWindowTest, KeyboardGoneAndTheSaveDeclinedEnds)
{
    config->modeAt(4, 0) = 1;
    window->show();
    testing::writeText(statePath(), "not a state file\n");
    prompts.askAnswers = {true, false};
    prompts.saveAnswers = {QString()}; // cancelled
    window->checkDevicePresence();
    EXPECT_EQ(prompts.questions.size(), 2);
    EXPECT_EQ(prompts.messages, QStringList{QStringLiteral("Keyboard is not connected")});
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(prompts.chooseAnswers.empty() && prompts.questions.size() == 2)
        << "no exit question after it";
}

// A device check that arrives while a modal window (a file dialog, a message
// box) is open over the main window acts only once that window has closed.
TEST_F(MainWindowTest, KeyboardGoneWhileAModalWindowIsOpenIsActedOnWhenItCloses)
{
    window->show();
    QDialog modal(window.get());
    modal.setModal(true);
    modal.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &modal);
    testing::writeText(statePath(), "not a state file\n");
    window->checkDevicePresence();
    processEventsUntil([] { return false; }, std::chrono::milliseconds(150));
    EXPECT_TRUE(prompts.messages.isEmpty()) << "nothing on top of the open window";
    EXPECT_TRUE(window->isVisible());

    modal.reject();
    ASSERT_TRUE(processEventsUntil([&] { return !prompts.messages.isEmpty(); }));
    EXPECT_EQ(prompts.messages, QStringList{QStringLiteral("Keyboard is not connected")});
    EXPECT_FALSE(window->isVisible());
}

TEST_F(MainWindowTest, KeyboardBackBeforeTheModalWindowClosesChangesNothing)
{
    window->show();
    auto modal = std::make_unique<QDialog>(window.get());
    modal->setModal(true);
    modal->show();
    const std::string state = stateText();
    testing::writeText(statePath(), "not a state file\n");
    window->checkDevicePresence();
    testing::writeText(statePath(), state); // plugged in again
    modal->reject();
    modal.reset();
    processEventsUntil([] { return false; }, std::chrono::milliseconds(250));
    EXPECT_TRUE(prompts.messages.isEmpty());
    EXPECT_TRUE(window->isVisible());
}

TEST_F(MainWindowTest, AKeyboardPluggedInAgainWhileAModalWindowWasOpenIsOpenedAfresh)
{
    // The link opened at start dies for good once the keyboard is pulled,
    // as a hidraw node does; the keyboard plugged in again answers.
    config->device.__closeDev();
    testing::writeText(statePath(), "disconnect-after 0\n");
    ASSERT_TRUE(config->device.__createDev()) << config->device.lastError();
    window->show();
    auto modal = std::make_unique<QDialog>(window.get());
    modal->setModal(true);
    modal->show();
    testing::writeText(statePath(), "not a state file\n");
    window->checkDevicePresence();
    testing::writeText(statePath(), "version TR60 AGAIN\n"); // plugged in again
    modal->reject();
    modal.reset();
    processEventsUntil([] { return false; }, std::chrono::milliseconds(250));
    ASSERT_TRUE(prompts.messages.isEmpty());

    click({400, 110}); // WriteKeys
    EXPECT_EQ(prompts.messages, QStringList{QStringLiteral("OK!")});
    EXPECT_NE(stateText().find("record "), std::string::npos);
}

TEST_F(MainWindowTest, KeyboardGoneWithNothingToLoseJustEnds)
{
    testing::writeText(statePath(), "not a state file\n");
    window->checkDevicePresence();
    EXPECT_TRUE(prompts.questions.isEmpty());
    EXPECT_EQ(prompts.messages, QStringList{QStringLiteral("Keyboard is not connected")});
}

TEST_F(MainWindowTest, KeyboardStillThereChangesNothing)
{
    window->checkDevicePresence();
    EXPECT_TRUE(prompts.messages.isEmpty());
}

// Opening the keyboard at start, without the fixture's opened device.
class MainWindowStartTest : public testing::WindowTest {
protected:
    bool open()
    {
        CTR51Dlg window(resources, *config, prompts, *jobs, QString());
        return window.openDevice();
    }
};

TEST_F(MainWindowStartTest, WithoutItsPicturesTheWindowRefusesToOpenAndSaysWhy)
{
    SkinResources empty([](int, const unsigned char**, std::size_t*) { return false; });
    JobRunner emptyJobs(empty, *config, slot, prompts, settings);
    CTR51Dlg window(empty, *config, prompts, emptyJobs, QString());
    EXPECT_FALSE(window.ok());
    EXPECT_NE(window.failure().find("bitmap 101"), std::string::npos) << window.failure();
    window.render();
    EXPECT_EQ(window.releaseAt({400, 110}), 0) << "no elements without the pictures";
}

TEST_F(MainWindowStartTest, UnreadableSimulatedKeyboardGivesTheReasonOnASecondLine)
{
    testing::writeText(statePath(), "version ok\nlight zz\n");
    EXPECT_FALSE(open());
    ASSERT_EQ(prompts.messages.size(), 1);
    const QStringList lines = prompts.messages[0].split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 2) << prompts.messages[0].toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("Keyboard is not connected!"));
    // The reason in the interface language (Chinese at start), its line included.
    EXPECT_TRUE(lines[1].contains(QStringLiteral("第 2 行"))) << lines[1].toStdString();
}

TEST_F(MainWindowStartTest, NoKeyboardAtAllSaysSoAndEnds)
{
    PortOptions options; // the real keyboard, which this machine does not have
    config->device.setPortOptions(options);
    if (keyboardPresent(options))
        GTEST_SKIP() << "a keyboard is attached to this machine";
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(open());
    const std::string stderrText = ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(prompts.messages.size(), 1);
    const QStringList lines = prompts.messages[0].split(QLatin1Char('\n'));
    EXPECT_EQ(lines[0], QStringLiteral("Keyboard is not connected!")) << "stays the first line";
    EXPECT_TRUE(prompts.messages[0].contains(QStringLiteral("--simulate")));
    EXPECT_TRUE(prompts.messages[0].contains(QStringLiteral("60-tr60.rules")));
    EXPECT_EQ(std::count(stderrText.begin(), stderrText.end(), '\n'), 1) << "one line: " << stderrText;
    EXPECT_EQ(stderrText.rfind("TR60: Keyboard is not connected!", 0), 0u) << stderrText;
    EXPECT_NE(stderrText.find("--simulate"), std::string::npos) << stderrText;
}

} // namespace
} // namespace tr60

namespace tr60 {
namespace {

TEST(KeyboardMissingMessage, SecondLineOnlyWhenThereIsSomethingToSay)
{
    const QString first = QStringLiteral("Keyboard is not connected!");
    const QString steps = QStringLiteral("\n\n") + QString::fromUtf8(texts::kKeyboardMissingSteps.zh) +
                          QStringLiteral("\n\n") + QString::fromUtf8(texts::kKeyboardMissingSteps.en);
    struct Case {
        const char* name;
        std::string reason;
        bool simulated, present;
        const char* language;
        QString expected;
    };
    const Case cases[] = {
        {"no keyboard at all: what to do next", "no TR60 found", false, false, "en-US", first + steps},
        {"present, no permission", "permission denied on /dev/hidraw3", false, true, "en-US",
         first + QStringLiteral("\npermission denied on /dev/hidraw3 (install packaging/60-tr60.rules into "
                                "/etc/udev/rules.d, then replug the keyboard)")},
        {"present, no permission, in Chinese", "无法打开键盘", false, true, "zh-CN",
         first + QStringLiteral("\n无法打开键盘（请把 packaging/60-tr60.rules 安装到 /etc/udev/rules.d，"
                                "再重新插拔键盘）")},
        {"reason names the rule already",
         "permission denied on /dev/hidraw3: install packaging/60-tr60.rules", false, true, "en-US",
         first + QStringLiteral("\npermission denied on /dev/hidraw3: install packaging/60-tr60.rules")},
        {"simulated state file at fault", "kb.txt: line 2: bad light", true, false, "en-US",
         first + QStringLiteral("\nkb.txt: line 2: bad light")},
        {"present without a reason", "", false, true, "zh-CN", first + steps},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(keyboardMissingMessage(c.reason, c.simulated, c.present, c.language), c.expected);
    }
}

TEST(KeyboardMissingMessage, StderrGetsOneLineWithTheReasonAndTheNextStep)
{
    EXPECT_EQ(
        keyboardMissingLine("no TR60 found", false),
        "TR60: Keyboard is not connected! no TR60 found (plug it in; install packaging/60-tr60.rules into "
        "/etc/udev/rules.d if it is plugged in; --simulate tries the program without one)\n");
    EXPECT_EQ(keyboardMissingLine("kb.txt: line 2: bad light", true),
              "TR60: Keyboard is not connected! kb.txt: line 2: bad light\n");
}

} // namespace
} // namespace tr60
