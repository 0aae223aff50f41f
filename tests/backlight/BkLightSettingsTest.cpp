// The backlight settings dialog: its elements, the working copy and what
// each button does with it, the frames, and writing to the keyboard.
#include "backlight/BkLightSettingsDialog.h"

#include <QKeyEvent>

#include "backlight/BkLightMultiSelectDialog.h"
#include "tests/backlight/BacklightFixture.h"

namespace tr60 {
namespace {

using namespace backlightid;
using testing::BacklightTest;

constexpr QPoint kCloseAt{830, 20};
constexpr QPoint kDefaultAt{100, 440};
constexpr QPoint kProgramAt{540, 440};
constexpr QPoint kCancelAt{740, 440};
constexpr QPoint kOkAt{640, 440};
constexpr QPoint kSetAllAt{200, 440};
constexpr QPoint kMultiKeyAt{300, 440};

class BkLightSettingsTest : public BacklightTest {
protected:
    void SetUp() override
    {
        BacklightTest::SetUp();
        dialog = std::make_unique<CTR51DialogBkLightSettings>(context());
        ASSERT_TRUE(dialog->ok()) << dialog->failure();
    }
    int click(QPoint point) { return dialog->releaseAt(point); }
    // The frame's pixel just left of a key, half-way down.
    QRgb frameOf(int key)
    {
        const Rect r = backlightKeyRect(key);
        return dialog->render().pixel(r.left - 1, (r.top + r.bottom) / 2);
    }

    std::unique_ptr<CTR51DialogBkLightSettings> dialog;
};

TEST_F(BkLightSettingsTest, HoldsItsNinetyEightElementsInOrder)
{
    const auto& table = dialog->elements();
    ASSERT_EQ(table.size(), 98u);
    const int buttons[] = {kClose, kDefault, kProgram, kCancel, kOk, kSetAll, kMultiKey};
    for (std::size_t i = 0; i < std::size(buttons); ++i) {
        EXPECT_EQ(table[i].identifier, buttons[i]);
        EXPECT_FALSE(table[i].textOnly);
    }
    EXPECT_EQ(table[1].rectangle, (Rect{63, 420, 158, 454}));
    const char* const english[] = {"BackLight Settings", "Default", "Program", "Cancel", "OK", "Set All",
                                   "Multi Key"};
    for (std::size_t i = 0; i < std::size(english); ++i) {
        const SkinElement& text = table[7 + i];
        EXPECT_TRUE(text.textOnly);
        EXPECT_GT(text.identifier, 0);
        EXPECT_EQ(std::string(text.label.in("en-US")), english[i]);
        EXPECT_FALSE(std::string(text.label.in("zh-CN")).empty());
        EXPECT_EQ(text.fontIndex, 13);
    }
    EXPECT_EQ(std::string(table[7].label.in("zh-CN")), "背光设置面板");
    for (int key = 1; key <= kKeyCount; ++key) {
        const SkinElement& item = table[13 + static_cast<std::size_t>(key)];
        EXPECT_EQ(item.identifier, 99 + key);
        EXPECT_EQ(item.keyNumber, key);
    }
    EXPECT_EQ(table[14].rectangle, (Rect{21, 103, 68, 148}));   // Esc
    EXPECT_EQ(table[97].rectangle, (Rect{788, 356, 835, 401})); // Right
    EXPECT_EQ(dialog->size(), QSize(870, 480));
}

TEST_F(BkLightSettingsTest, ClicksActOnTheButtonBeneathAndTheBodyDrags)
{
    EXPECT_EQ(click(kSetAllAt), kSetAll); // cancelled picker: nothing
    EXPECT_EQ(dialog->hitTestAt({440, 70}), HitCode::caption) << "the body drags the window";
    EXPECT_EQ(dialog->hitTestAt(centreOfKey(1)), HitCode::client);
    EXPECT_EQ(click({440, 70}), 0);
}

// Every way out but OK and Program leaves the table as it was, whatever
// was edited.
TEST_F(BkLightSettingsTest, CancelCloseEnterAndEscapeLeaveTheTableUnchanged)
{
    config->colours[5] = {1, 2, 3};
    const BacklightColourTable before = config->colours;
    const std::function<void(CTR51DialogBkLightSettings&)> ways[] = {
        [this](CTR51DialogBkLightSettings&) { click(kCancelAt); },
        [this](CTR51DialogBkLightSettings&) { click(kCloseAt); },
        [](CTR51DialogBkLightSettings& d) {
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(&d, &enter);
        },
        [](CTR51DialogBkLightSettings& d) {
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Enter, Qt::KeypadModifier);
            QApplication::sendEvent(&d, &enter);
        },
        [](CTR51DialogBkLightSettings& d) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(&d, &escape);
        },
    };
    for (const auto& way : ways) {
        dialog = std::make_unique<CTR51DialogBkLightSettings>(context());
        dialog->show();
        click(kDefaultAt);
        prompts.colourAnswers.push_back(QColor(9, 9, 9));
        click(kSetAllAt);
        ASSERT_EQ(dialog->working()[1], (KeyColour{9, 9, 9}));
        way(*dialog);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(config->colours, before);
    }
}

TEST_F(BkLightSettingsTest, DefaultThenOkMakesAllEightyFiveEntriesZero)
{
    for (int i = 0; i < kKeyRows; ++i)
        config->colours[i] = {i, 255, 7};
    dialog = std::make_unique<CTR51DialogBkLightSettings>(context());
    click(kDefaultAt);
    EXPECT_EQ(dialog->repaints(), 1);
    EXPECT_EQ(click(kOkAt), kOk);
    EXPECT_EQ(config->colours, BacklightColourTable{});
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

TEST_F(BkLightSettingsTest, SetAllThenOkSetsEntryZeroTooAndTheFramesShowIt)
{
    prompts.colourAnswers.push_back(QColor(10, 200, 30));
    click(kSetAllAt);
    ASSERT_EQ(prompts.colourInitials.size(), 1u);
    EXPECT_EQ(prompts.colourInitials[0], QColor(0, 0, 0)) << "black preselected";
    click(kOkAt);
    for (int i = 0; i < kKeyRows; ++i)
        EXPECT_EQ(config->colours[i], (KeyColour{10, 200, 30})) << i;
    dialog = std::make_unique<CTR51DialogBkLightSettings>(context());
    for (const int key : {1, 42, 84})
        EXPECT_EQ(frameOf(key), qRgb(10, 200, 30)) << key;
}

TEST_F(BkLightSettingsTest, AKeyClickPreselectsItsColourAndKeepsAChangedOne)
{
    config->colours[20] = {100, 110, 120};
    dialog = std::make_unique<CTR51DialogBkLightSettings>(context());
    EXPECT_EQ(frameOf(20), qRgb(100, 110, 120));
    EXPECT_EQ(frameOf(21), qRgb(0, 0, 0)) << "a black key has a black frame";

    prompts.colourAnswers.push_back(QColor(100, 110, 120)); // the same colour
    EXPECT_EQ(click(centreOfKey(20)), elementIdOfKey(20));
    EXPECT_EQ(prompts.colourInitials.back(), QColor(100, 110, 120));
    EXPECT_EQ(dialog->repaints(), 0) << "an unchanged colour neither writes nor repaints";

    click(centreOfKey(20)); // cancelled
    EXPECT_EQ(dialog->repaints(), 0);

    prompts.colourAnswers.push_back(QColor(1, 2, 3));
    click(centreOfKey(20));
    EXPECT_EQ(dialog->repaints(), 1);
    EXPECT_EQ(dialog->working()[20], (KeyColour{1, 2, 3}));
    EXPECT_EQ(config->colours[20], (KeyColour{100, 110, 120})) << "only the working copy";
    EXPECT_EQ(frameOf(20), qRgb(1, 2, 3));
}

// A profile may hold components beyond 255; the key shows and preselects
// their low bytes. Confirming that colour as it is shown changes nothing,
// so the value read from the profile is saved again as it was.
TEST_F(BkLightSettingsTest, ConfirmingTheShownColourOfAnOutOfRangeEntryKeepsTheEntry)
{
    config->colours[20] = {300, 110, 256};
    dialog = std::make_unique<CTR51DialogBkLightSettings>(context());
    EXPECT_EQ(frameOf(20), qRgb(44, 110, 0));

    prompts.colourAnswers.push_back(QColor(44, 110, 0));
    click(centreOfKey(20));
    EXPECT_EQ(prompts.colourInitials.back(), QColor(44, 110, 0));
    EXPECT_EQ(dialog->repaints(), 0);
    EXPECT_EQ(dialog->working()[20], (KeyColour{300, 110, 256}));

    prompts.colourAnswers.push_back(QColor(45, 110, 0));
    click(centreOfKey(20));
    EXPECT_EQ(dialog->repaints(), 1);
    EXPECT_EQ(dialog->working()[20], (KeyColour{45, 110, 0}));
}

// The frame is 2 pixels wide just outside the key, corners included on the
// left and right strips.
TEST_F(BkLightSettingsTest, TheFrameLiesJustOutsideTheKey)
{
    config->colours[1] = {255, 0, 255};
    dialog = std::make_unique<CTR51DialogBkLightSettings>(context());
    const QImage image = dialog->render();
    const Rect r = backlightKeyRect(1);
    const QRgb frame = qRgb(255, 0, 255);
    for (const QPoint p :
         {QPoint(r.left - 2, r.top - 2), QPoint(r.left - 1, r.bottom + 1), QPoint(r.right + 1, r.top - 2),
          QPoint(r.right, r.bottom + 1), QPoint(r.left + 5, r.top - 1), QPoint(r.left + 5, r.bottom)})
        EXPECT_EQ(image.pixel(p), frame) << p.x() << "," << p.y();
    EXPECT_NE(image.pixel(r.left + 5, r.top + 5), frame) << "inside the key is the picture";
    EXPECT_NE(image.pixel(r.left - 3, r.top + 5), frame);
}

TEST_F(BkLightSettingsTest, MultiKeyGivesTheSelectedKeysTheChosenColour)
{
    config->colours[3] = {5, 5, 5};
    dialog = std::make_unique<CTR51DialogBkLightSettings>(context());
    dialog->show();
    prompts.colourAnswers.push_back(QColor(0, 0, 250));
    const auto opened =
        testing::whenModal<CTR51DialogBkLightMultiSelect>([](CTR51DialogBkLightMultiSelect& multi) {
            multi.releaseAt(centreOfKey(2));
            multi.releaseAt(centreOfKey(60));
            multi.releaseAt({420, 60}); // Set Color
        });
    click(kMultiKeyAt);
    EXPECT_TRUE(*opened);
    EXPECT_EQ(dialog->working()[2], (KeyColour{0, 0, 250}));
    EXPECT_EQ(dialog->working()[60], (KeyColour{0, 0, 250}));
    EXPECT_EQ(dialog->working()[3], (KeyColour{5, 5, 5}));
    EXPECT_EQ(dialog->working()[0], (KeyColour{}));
    EXPECT_EQ(dialog->repaints(), 1);
    EXPECT_EQ(multiKeyExchange().colours[3], (KeyColour{5, 5, 5})) << "the dialog was shown the working copy";
}

TEST_F(BkLightSettingsTest, MultiKeyClosedOrWithoutSelectionChangesNothingButRepaints)
{
    dialog->show();
    const BacklightColourTable before = dialog->working();
    auto opened = testing::whenModal<CTR51DialogBkLightMultiSelect>([](CTR51DialogBkLightMultiSelect& multi) {
        multi.releaseAt(centreOfKey(7));
        multi.releaseAt(kCloseAt);
    });
    click(kMultiKeyAt);
    EXPECT_TRUE(*opened);
    EXPECT_EQ(dialog->working(), before);
    EXPECT_EQ(dialog->repaints(), 1);

    prompts.colourAnswers.push_back(QColor(9, 8, 7));
    opened = testing::whenModal<CTR51DialogBkLightMultiSelect>([](CTR51DialogBkLightMultiSelect& multi) {
        multi.releaseAt({420, 60});
    });
    click(kMultiKeyAt);
    EXPECT_TRUE(*opened);
    EXPECT_EQ(dialog->working(), before) << "no key selected";
    EXPECT_FALSE(multiKeyExchange().selected[7]) << "each opening starts without selection";
}

TEST_F(BkLightSettingsTest, ProgramCommitsWritesTheKeyboardAndSaysOk)
{
    prompts.colourAnswers.push_back(QColor(0x12, 0x34, 0x56));
    click(kSetAllAt);
    EXPECT_EQ(click(kProgramAt), kProgram);
    EXPECT_EQ(prompts.messages, QStringList{QStringLiteral("OK!")});
    EXPECT_EQ(config->colours[84], (KeyColour{0x12, 0x34, 0x56}));
    std::string expected;
    for (int key = 1; key <= kKeyCount; ++key)
        expected += "123456";
    EXPECT_EQ(keyboardLight(), expected);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

TEST_F(BkLightSettingsTest, ProgramKeepsTheColoursWhenTheWriteFailsAndSaysWhy)
{
    config->device.__closeDev();
    testing::writeText(statePath(), "disconnect-after 2\n"); // the cable is pulled during the write
    ASSERT_TRUE(config->device.__createDev());
    prompts.colourAnswers.push_back(QColor(7, 7, 7));
    click(kSetAllAt);
    click(kProgramAt);
    EXPECT_EQ(config->colours[1], (KeyColour{7, 7, 7})) << "committed before the write";
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_NE(prompts.messages[0], QStringLiteral("OK!"));
    EXPECT_TRUE(prompts.messages[0].startsWith(QStringLiteral("键盘读写失败：")))
        << prompts.messages[0].toStdString();
    EXPECT_FALSE(dialog->isVisible());
}

// Program takes the shared slot: it waits for a transfer left running by a
// cancelled dialog rather than writing beside it.
TEST_F(BkLightSettingsTest, ProgramWaitsForAnEarlierTransfer)
{
    ASSERT_TRUE(slot.startDeviceJob(kJobWriteColours, *config, {}, heldTiming()));
    ASSERT_TRUE(testing::processEventsUntil([&] { return heldWorker.reached(); }));
    QTimer::singleShot(50, [this] { heldWorker.open(); });
    click(kProgramAt);
    EXPECT_EQ(prompts.messages, QStringList{QStringLiteral("OK!")});
}

} // namespace
} // namespace tr60
