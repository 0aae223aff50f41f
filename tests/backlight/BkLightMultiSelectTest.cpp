// The multi-key colour dialog: selection, the colour it hands back, the
// frames, Enter and Escape, and the rubber band.
#include "backlight/BkLightMultiSelectDialog.h"

#include <QKeyEvent>

#include "tests/backlight/BacklightFixture.h"

namespace tr60 {
namespace {

using testing::BacklightTest;

constexpr QPoint kCloseAt{830, 20};
constexpr QPoint kSetColourAt{420, 60};

class MultiSelectTest : public BacklightTest {
protected:
    void SetUp() override
    {
        BacklightTest::SetUp();
        exchange.prepare(colours);
        open();
    }
    void open()
    {
        dialog =
            std::make_unique<CTR51DialogBkLightMultiSelect>(resources, config->language, prompts, exchange);
        ASSERT_TRUE(dialog->ok()) << dialog->failure();
    }
    int click(QPoint point) { return dialog->releaseAt(point); }
    void drag(QPoint from, QPoint to)
    {
        testing::sendMouse(*dialog, QEvent::MouseButtonPress, from);
        testing::sendMouse(*dialog, QEvent::MouseMove, (from + to) / 2);
        testing::sendMouse(*dialog, QEvent::MouseMove, to);
        testing::sendMouse(*dialog, QEvent::MouseButtonRelease, to);
    }
    std::vector<int> selectedKeys() const
    {
        std::vector<int> keys;
        for (int key = 0; key <= kKeyCount; ++key)
            if (exchange.selected[static_cast<std::size_t>(key)])
                keys.push_back(key);
        return keys;
    }

    BacklightColourTable colours;
    MultiKeyExchange exchange;
    std::unique_ptr<CTR51DialogBkLightMultiSelect> dialog;
};

TEST_F(MultiSelectTest, HoldsItsEightyEightElementsInOrder)
{
    const auto& table = dialog->elements();
    ASSERT_EQ(table.size(), 88u);
    EXPECT_EQ(table[0].identifier, 88);
    EXPECT_EQ(table[1].identifier, 97);
    EXPECT_EQ(table[1].rectangle, (Rect{350, 46, 502, 80}));
    EXPECT_EQ(std::string(table[2].label.in("en-US")), "Set Multi Key");
    EXPECT_EQ(std::string(table[3].label.in("zh-CN")), "设置");
    EXPECT_EQ(table[3].rectangle, (Rect{355, 55, 502, 80}));
    for (int key = 1; key <= kKeyCount; ++key) {
        EXPECT_EQ(table[3 + static_cast<std::size_t>(key)].identifier, 99 + key);
        EXPECT_EQ(table[3 + static_cast<std::size_t>(key)].rectangle, backlightKeyRect(key));
        EXPECT_FALSE(table[3 + static_cast<std::size_t>(key)].active);
    }
    EXPECT_EQ(dialog->size(), QSize(870, 430));
}

TEST_F(MultiSelectTest, AClickTogglesAKeyAndTheExchangeMirrorsIt)
{
    const QPoint a = centreOfKey(17);
    const QImage unselected = dialog->render();
    EXPECT_EQ(click(a), elementIdOfKey(17));
    EXPECT_TRUE(dialog->selected(17));
    EXPECT_EQ(selectedKeys(), std::vector<int>{17});
    const QImage selected = dialog->render();
    EXPECT_EQ(selected.pixel(a), testing::pictureAt(resources, 143, a.x(), a.y()))
        << "drawn from the active picture";
    EXPECT_NE(selected.pixel(a), unselected.pixel(a));
    click(a);
    EXPECT_TRUE(selectedKeys().empty());
    EXPECT_EQ(dialog->render().pixel(a), unselected.pixel(a));
}

TEST_F(MultiSelectTest, SetColourClosesWithOkOnlyAfterAConfirmedColour)
{
    dialog->show();
    click(centreOfKey(5));
    EXPECT_EQ(click(kSetColourAt), 97); // cancelled picker
    EXPECT_TRUE(dialog->isVisible()) << "stays open with its selection";
    EXPECT_TRUE(dialog->selected(5));
    EXPECT_EQ(prompts.colourInitials.back(), QColor(0, 0, 0));

    prompts.colourAnswers.push_back(QColor(1, 100, 200));
    click(kSetColourAt);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(exchange.chosen, (KeyColour{1, 100, 200}));
}

TEST_F(MultiSelectTest, EnterEndsWithOkAndTheLastChosenColourEscapeAndCloseWithCancel)
{
    exchange.chosen = {4, 5, 6};
    struct Way {
        const char* name;
        std::function<void(CTR51DialogBkLightMultiSelect&)> act;
        int result;
    };
    const auto key = [](Qt::Key which, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        return [which, modifiers](CTR51DialogBkLightMultiSelect& d) {
            QKeyEvent press(QEvent::KeyPress, which, modifiers);
            QApplication::sendEvent(&d, &press);
        };
    };
    const Way ways[] = {
        {"Enter", key(Qt::Key_Return), QDialog::Accepted},
        {"keypad Enter", key(Qt::Key_Enter, Qt::KeypadModifier), QDialog::Accepted},
        {"Escape", key(Qt::Key_Escape), QDialog::Rejected},
        {"close", [](CTR51DialogBkLightMultiSelect& d) { d.releaseAt(kCloseAt); }, QDialog::Rejected},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        open();
        dialog->show();
        way.act(*dialog);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(dialog->result(), way.result);
        EXPECT_TRUE(prompts.colourInitials.empty()) << "no picker opened";
        EXPECT_EQ(exchange.chosen, (KeyColour{4, 5, 6}));
    }
}

TEST_F(MultiSelectTest, APureRedKeyIsFramedOneStepGreener)
{
    colours[9] = {255, 0, 0};
    colours[10] = {255, 1, 1};
    exchange.prepare(colours);
    open();
    const QImage image = dialog->render();
    const Rect r9 = backlightKeyRect(9);
    const Rect r10 = backlightKeyRect(10);
    EXPECT_EQ(image.pixel(r9.left - 1, r9.top + 4), qRgb(255, 1, 0));
    EXPECT_EQ(image.pixel(r10.left - 1, r10.top + 4), qRgb(255, 1, 1));
    EXPECT_EQ(exchange.colours[9], (KeyColour{255, 0, 0})) << "the stored colour is not changed";
}

TEST_F(MultiSelectTest, ARubberBandSelectsEveryKeyItTouches)
{
    dialog->show();
    click(centreOfKey(1)); // already selected keys stay selected
    // From inside Q's corner (row 3) to inside D's (row 4): Q W E, and
    // Caps Lock A S D (Caps Lock reaches under Q; Tab ends before it).
    const Rect q = backlightKeyRect(33);
    const Rect d = backlightKeyRect(50);
    const QPoint from(q.left + 2, q.top + 2);
    const QPoint to(d.left + 5, d.top + 5);
    drag(from, to);
    EXPECT_EQ(selectedKeys(), (std::vector<int>{1, 33, 34, 35, 47, 48, 49, 50}));
    EXPECT_FALSE(dialog->band()) << "the band is gone after the release";
}

TEST_F(MultiSelectTest, APressOnTheKeyboardNeverMovesTheWindowOnlyTheBodyOutsideDoes)
{
    dialog->show();
    const QPoint start = dialog->pos();
    // Between two keys inside the picture: a tiny band selects the keys on
    // both sides, the window stays where it is.
    const Rect esc = backlightKeyRect(1);
    drag({esc.right + 1, esc.top + 10}, {esc.right + 2, esc.top + 30});
    EXPECT_EQ(dialog->pos(), start);
    EXPECT_TRUE(selectedKeys().empty()) << "a band that touches no key selects none";
    // A press and release without moving is a click.
    testing::sendMouse(*dialog, QEvent::MouseButtonPress, centreOfKey(30));
    testing::sendMouse(*dialog, QEvent::MouseButtonRelease, centreOfKey(30));
    EXPECT_EQ(selectedKeys(), std::vector<int>{30});
    // The body outside the keyboard drags.
    EXPECT_EQ(dialog->hitTestAt({200, 60}), HitCode::caption);
}

} // namespace
} // namespace tr60
