// The main window with the real key settings dialog behind its keys: what
// OK gives a key shows on the window at once and counts as unsaved.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>
#include <QWheelEvent>

#include "app/MainWindow.h"
#include "app/ManualTimers.h"
#include "catalog/Layout.h"
#include "keyeditor/KeyMapSettingsDialog.h"
#include "tests/app/WindowFixture.h"

namespace tr60 {
namespace {

using testing::processEventsUntil;

class KeyClickTest : public testing::MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(window->openDevice());
        // The user's part of the dialog: a tab, a function, then OK.
        window->keySettingsDialog = [this](QWidget* parent) {
            CTR51DialogKeyMapSettings dialog(resources, *config, prompts, parent, &timers);
            openedOn = {config->currentKey, config->currentLevel};
            for (int identifier : clicks) {
                const Rect r = dialog.element(identifier)->rectangle;
                dialog.releaseAt({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
            }
        };
    }
    QPoint centreOf(int key) const
    {
        const Rect r = layoutOf(key)->rect;
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    void clickKey(int key)
    {
        window->hitTestAt(centreOf(key));
        window->releaseAt(centreOf(key));
        ASSERT_TRUE(processEventsUntil([&] { return openedOn.first == key; }));
    }

    ManualTimers timers;
    std::vector<int> clicks;
    std::pair<int, int> openedOn{0, -1};
};

TEST_F(KeyClickTest, OkShowsTheNewAssignmentOnTheKeyAndInTheSummary)
{
    ASSERT_FALSE(window->hasUnkeptChanges());
    clicks = {93, 402, keymapid::kOk}; // Multimedia, Play/Pause, OK
    clickKey(2);
    EXPECT_EQ(openedOn, std::make_pair(2, 0));
    EXPECT_EQ(config->modeAt(2, 0), kModeMultimedia);
    EXPECT_EQ(config->codeAt(2, 0), 111);
    EXPECT_TRUE(window->element(elementIdOfKey(2))->active) << "the key shows its assigned look";
    EXPECT_EQ(window->summaryText(), window->summaryFor(2));
    EXPECT_NE(window->summaryText().indexOf(QString::fromStdString(config->describe(2, 0))), -1);
    EXPECT_TRUE(window->hasUnkeptChanges()) << "the unplug offer knows of it";
}

TEST_F(KeyClickTest, TheDialogEditsTheLayerShownAndCancelChangesNothing)
{
    window->releaseAt({80, 235}); // the layer switch: lower layer
    clicks = {95, 613, keymapid::kCancel};
    clickKey(80);
    EXPECT_EQ(openedOn, std::make_pair(80, 1));
    EXPECT_EQ(config->modeAt(80, 1), kModeNone);
    EXPECT_FALSE(window->hasUnkeptChanges());
    clicks = {95, 613, keymapid::kOk};
    openedOn = {0, -1};
    clickKey(80);
    EXPECT_EQ(config->modeAt(80, 0), kModeFunction);
    EXPECT_EQ(config->modeAt(80, 1), kModeFunction);
}

TEST_F(KeyClickTest, WithoutItsPicturesTheDialogSaysWhyAndTheKeyKeepsItsFunction)
{
    SkinResources empty([](int, const unsigned char**, std::size_t*) { return false; });
    JobRunner emptyJobs(empty, *config, slot, prompts, settings);
    config->currentKey = 2;
    config->modeAt(2, 0) = kModeMultimedia;
    config->codeAt(2, 0) = 111;
    EXPECT_EQ(runKeyMapSettings({empty, *config, prompts, emptyJobs}, nullptr), QDialog::Rejected);
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_TRUE(prompts.messages[0].startsWith(QStringLiteral("无法打开按键设置面板：")))
        << prompts.messages[0].toStdString();
    EXPECT_TRUE(prompts.messages[0].contains(QStringLiteral("bitmap"))) << prompts.messages[0].toStdString();
    EXPECT_EQ(config->modeAt(2, 0), kModeMultimedia);
    EXPECT_EQ(config->codeAt(2, 0), 111);
}

TEST_F(KeyClickTest, TipsAndTheWheelOverAList)
{
    ActionList library(kComboViewSize);
    for (int i = 0; i < 20; ++i)
        library.pushItem("c" + std::to_string(i));
    config->predefinedCombos = library;
    config->currentKey = 5;
    config->language = kLanguageEnglish;
    CTR51DialogKeyMapSettings dialog(resources, *config, prompts, nullptr, &timers);
    dialog.show();
    const Rect ok = dialog.element(keymapid::kOk)->rectangle;
    const QPoint onOk(ok.left + 5, ok.top + 5);
    QHelpEvent help(QEvent::ToolTip, onOk, dialog.mapToGlobal(onOk));
    QApplication::sendEvent(&dialog, &help);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("OK"));

    const Rect row = dialog.element(keymapid::kFirstComboRow + 2)->rectangle;
    const QPointF onRow(row.left + 10, row.top + 5);
    QWheelEvent down(onRow, dialog.mapToGlobal(onRow), QPoint(), QPoint(0, -240), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&dialog, &down);
    EXPECT_EQ(dialog.edit().workCombos.ViewStartAt, 2) << "one row per notch";
    EXPECT_EQ(dialog.scrollBar(1, 0)->scrollInfo().position, 2);
    dialog.hide();
}

} // namespace
} // namespace tr60
