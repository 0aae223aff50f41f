#include <gtest/gtest.h>

#include <QKeyEvent>

#include "app/ProgressDialog.h"
#include "tests/app/WindowFixture.h"

namespace tr60 {
namespace {

using testing::Gate;
using testing::processEventsUntil;
using testing::WindowTest;

class ProgressDialogTest : public WindowTest {
protected:
    ProgressSettings gated(Gate& gate)
    {
        ProgressSettings held = settings;
        held.timing.sleep = [&gate](std::chrono::milliseconds) { gate.wait(); };
        return held;
    }
    void openDevice() { ASSERT_TRUE(config->device.__createDev()) << config->device.lastError(); }
    bool ended(const CTR51DialogProgress& dialog)
    {
        return dialog.ending() != CTR51DialogProgress::Ending::running;
    }
};

TEST_F(ProgressDialogTest, KeyWriteFillsTheBarToItsFullWidthAndEndsWithOk)
{
    openDevice();
    Gate gate;
    CTR51DialogProgress dialog(resources, *config, slot, kJobWriteKeys, gated(gate));
    ASSERT_TRUE(dialog.ok()) << dialog.failure();
    EXPECT_EQ(dialog.size(), resources.bitmap(139).size());
    dialog.show();
    EXPECT_EQ(config->progressWindow, dialog.handle());

    // The library posts up to 167 per key; the bar stops at 290 pixels.
    ASSERT_TRUE(processEventsUntil([&] { return gate.reached() && dialog.percent() == 100; }));
    EXPECT_EQ(dialog.barWidth(), kProgressBarFullWidth);
    const QImage painted = dialog.render();
    const QImage bar = resources.bitmap(141);
    const QImage groove = resources.bitmap(139);
    EXPECT_EQ(painted.pixel(40, 160), bar.pixel(40, 160));
    EXPECT_EQ(painted.pixel(40 + 289, 160), bar.pixel(40 + 289, 160));
    EXPECT_EQ(painted.pixel(40 + 290, 160), groove.pixel(40 + 290, 160)) << "nothing beyond 290 pixels";

    gate.open();
    ASSERT_TRUE(processEventsUntil([&] { return ended(dialog); }));
    EXPECT_EQ(dialog.ending(), CTR51DialogProgress::Ending::succeeded);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(ProgressDialogTest, BarIsPercentTimes290Over100OfTheBarPicture)
{
    openDevice();
    Gate gate;
    CTR51DialogProgress dialog(resources, *config, slot, kJobWriteColours, gated(gate));
    dialog.show();
    EXPECT_EQ(dialog.percent(), 1);
    // A colour write jumps straight to 150 of 150.
    ASSERT_TRUE(processEventsUntil([&] { return dialog.percent() == 100; }));
    ASSERT_TRUE(postMessage(dialog.handle(), kMsgProgress, 75, 0));
    ASSERT_TRUE(processEventsUntil([&] { return dialog.percent() == 50; }));
    EXPECT_EQ(dialog.barWidth(), 145);
    const QImage painted = dialog.render();
    EXPECT_EQ(painted.pixel(40 + 144, 160), resources.bitmap(141).pixel(40 + 144, 160));
    EXPECT_EQ(painted.pixel(40 + 145, 160), resources.bitmap(139).pixel(40 + 145, 160));
    gate.open();
    ASSERT_TRUE(processEventsUntil([&] { return ended(dialog); }));
}

TEST_F(ProgressDialogTest, FailedTransferEndsAsFailedWithTheLibrarysReason)
{
    testing::writeText(statePath(), "mute\n"); // writes go out, nothing answers
    openDevice();
    CTR51DialogProgress dialog(resources, *config, slot, kJobReadAll, settings);
    dialog.show();
    ASSERT_TRUE(processEventsUntil([&] { return ended(dialog); }));
    EXPECT_EQ(dialog.ending(), CTR51DialogProgress::Ending::failed);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.reason().ok());
    EXPECT_EQ(dialog.reason(), slot.lastOutcome()->result);
}

TEST_F(ProgressDialogTest, CancelLeavesTheWorkerRunningAndTheNextJobWaitsForIt)
{
    openDevice();
    Gate gate;
    CTR51DialogProgress first(resources, *config, slot, kJobWriteKeys, gated(gate));
    first.show();
    ASSERT_TRUE(processEventsUntil([&] { return gate.reached(); }));
    const WindowHandle firstHandle = first.handle();
    EXPECT_EQ(first.releaseAt({280, 215}), 93);
    EXPECT_EQ(first.ending(), CTR51DialogProgress::Ending::cancelled);
    EXPECT_EQ(first.percent(), 0);
    EXPECT_TRUE(slot.busy()) << "the cancelled worker still finishes its job";
    EXPECT_FALSE(postMessage(firstHandle, kMsgProgress, 1, 0)) << "its posts find no window";

    CTR51DialogProgress second(resources, *config, slot, kJobReadAll, settings);
    second.show();
    processEventsUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_FALSE(ended(second)) << "waits while the first worker has the keyboard";
    EXPECT_TRUE(second.waiting());
    EXPECT_EQ(second.cursor().shape(), Qt::BusyCursor);
    EXPECT_STREQ(second.element(187)->label.in(kLanguageEnglish), texts::kWaitingForPrevious.en)
        << "says what it waits for";

    gate.open();
    ASSERT_TRUE(processEventsUntil([&] { return !second.waiting(); }));
    EXPECT_STREQ(second.element(187)->label.in(kLanguageEnglish), "Keep the keyboard connected!");
    ASSERT_TRUE(processEventsUntil([&] { return ended(second); }));
    EXPECT_EQ(second.ending(), CTR51DialogProgress::Ending::succeeded) << second.reason();
}

// The worker has ended and its end post waits in the event queue when the
// user cancels: the read it brought back is dropped.
TEST_F(ProgressDialogTest, AReadWhoseEndArrivesAfterCancelTakesNothingOver)
{
    openDevice();
    config->modeAt(3, 0) = 1;
    ASSERT_EQ(config->writeKeys(WindowHandle{}), ModelResult{});
    config->reset();
    CTR51DialogProgress dialog(resources, *config, slot, kJobReadAll, settings);
    dialog.show();
    slot.waitIdle();
    EXPECT_EQ(dialog.releaseAt({280, 215}), 93);
    processEventsUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_EQ(dialog.ending(), CTR51DialogProgress::Ending::cancelled);
    EXPECT_EQ(config->modeAt(3, 0), 0);
}

TEST_F(ProgressDialogTest, NextJobIsRefusedWhenTheEarlierOneTakesTooLong)
{
    openDevice();
    Gate gate;
    CTR51DialogProgress first(resources, *config, slot, kJobWriteKeys, gated(gate));
    first.show();
    ASSERT_TRUE(processEventsUntil([&] { return gate.reached(); }));
    first.releaseAt({340, 20}); // the close button

    ProgressSettings impatient = settings;
    impatient.waitForPrevious = std::chrono::milliseconds(30);
    JobRunner runner(resources, *config, slot, prompts, impatient);
    EXPECT_FALSE(runner.run(kJobWriteKeys, nullptr));
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_TRUE(prompts.messages[0].contains(QStringLiteral("仍未结束")))
        << prompts.messages[0].toStdString();
    gate.open();
}

TEST_F(ProgressDialogTest, EnterWhileTheJobRunsIsACancelNotASuccess)
{
    openDevice();
    Gate gate;
    CTR51DialogProgress dialog(resources, *config, slot, kJobWriteKeys, gated(gate));
    dialog.show();
    ASSERT_TRUE(processEventsUntil([&] { return gate.reached(); }));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(&dialog, &enter);
    EXPECT_EQ(dialog.ending(), CTR51DialogProgress::Ending::cancelled);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    gate.open();
}

TEST_F(ProgressDialogTest, UnknownJobClosesAtOnceAsCancelled)
{
    CTR51DialogProgress dialog(resources, *config, slot, 2, settings);
    dialog.show();
    ASSERT_TRUE(processEventsUntil([&] { return ended(dialog); }));
    EXPECT_EQ(dialog.ending(), CTR51DialogProgress::Ending::cancelled);
    EXPECT_FALSE(slot.lastOutcome().has_value()) << "no worker was started";
}

TEST_F(ProgressDialogTest, ElementsAndTheirTexts)
{
    CTR51DialogProgress dialog(resources, *config, slot, kJobWriteKeys, settings);
    ASSERT_EQ(dialog.elements().size(), 107u);
    ASSERT_NE(dialog.element(188), nullptr);
    EXPECT_STREQ(dialog.element(188)->label.in(kLanguageEnglish), "Progress");
    EXPECT_STREQ(dialog.element(187)->label.in(kLanguageChinese), "正在读写键盘，请勿插拔！");
    EXPECT_STREQ(dialog.element(93)->label.in(kLanguageEnglish), "Cancel");
    EXPECT_TRUE(dialog.element(187)->textOnly);
    EXPECT_FALSE(dialog.element(93)->textOnly);
}

} // namespace
} // namespace tr60
