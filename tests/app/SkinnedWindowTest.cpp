#include <gtest/gtest.h>

#include <algorithm>

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QThread>

#include <atomic>
#include <thread>
#include <vector>

#include "app/SkinnedWindow.h"
#include "tests/app/WindowFixture.h"

namespace tr60 {
namespace {

using testing::WindowTest;

constexpr Rect kButtonRect{380, 95, 490, 130};
constexpr Rect kTextRect{390, 101, 505, 130};

// A window of the main window's pictures with one button and one text.
class TestWindow final : public SkinnedWindow {
public:
    TestWindow(const SkinResources& resources, const std::string& language)
        : SkinnedWindow(resources, {101, 102, 103}, rgb(0, 0, 255), 4, language)
    {
        elements()[0] = pictureElement(93, kButtonRect);
        elements()[1] = textElement(73, kTextRect, {"写入按键", "WriteKeys"});
    }

    std::vector<int> clicks;
    std::vector<PostedMessage> messages;
    std::vector<Qt::HANDLE> messageThreads;
    std::vector<int> paintedUnder;
    using SkinnedWindow::setHoverRepaints;

protected:
    void elementClicked(int identifier) override { clicks.push_back(identifier); }
    void messagePosted(const PostedMessage& message) override
    {
        messages.push_back(message);
        messageThreads.push_back(QThread::currentThreadId());
    }
    void paintUnder(QPainter&, const SkinElement& element) override
    {
        paintedUnder.push_back(element.identifier);
    }
};

// A pixel inside `rect` where the two pictures differ.
std::optional<QPoint> differingPixel(const QImage& a, const QImage& b, Rect rect)
{
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return QPoint(x, y);
    return std::nullopt;
}

class SkinnedWindowTest : public WindowTest {
protected:
    std::string language = kLanguageChinese;
};

TEST_F(SkinnedWindowTest, SizedToThePictureCentredAndCutAtTheColourKey)
{
    TestWindow window(resources, language);
    ASSERT_TRUE(window.ok()) << window.failure();
    const QImage background = resources.bitmap(101);
    EXPECT_EQ(window.size(), background.size());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Centred, halved toward zero; a picture larger than the screen keeps
    // its corner on it (the test screen is smaller than the main window).
    EXPECT_EQ(window.pos(),
              QPoint(std::max(screen.x(), screen.x() + (screen.width() - background.width()) / 2),
                     std::max(screen.y(), screen.y() + (screen.height() - background.height()) / 2)));
    const QRgb key = qRgb(0, 0, 255);
    ASSERT_EQ(background.pixel(0, 0), key) << "the picture's corner lies outside its outline";
    const QRegion outline = window.mask();
    EXPECT_FALSE(outline.contains(QPoint(0, 0)));
    EXPECT_TRUE(outline.contains(QPoint(background.width() / 2, background.height() / 2)));
    int keyPixels = 0, wrong = 0;
    for (int y = 0; y < background.height(); y += 3)
        for (int x = 0; x < background.width(); x += 3) {
            const bool isKey = background.pixel(x, y) == key;
            keyPixels += isKey;
            wrong += isKey == outline.contains(QPoint(x, y));
        }
    EXPECT_GT(keyPixels, 0);
    EXPECT_EQ(wrong, 0) << "exactly the colour-key pixels fall outside the window";
}

TEST_F(SkinnedWindowTest, ElementLookUpFollowsTheTableAsItIsRenumbered)
{
    TestWindow window(resources, language);
    ASSERT_EQ(window.element(93), &window.elements()[0]);
    // The window moves the button to another slot and reuses the first.
    window.elements()[2] = window.elements()[0];
    window.elements()[0].identifier = 95;
    EXPECT_EQ(window.element(93), &window.elements()[2]);
    EXPECT_EQ(window.element(95), &window.elements()[0]);
    window.elements()[2].identifier = -1;
    EXPECT_EQ(window.element(93), nullptr);
    EXPECT_EQ(window.element(73), &window.elements()[1]);
}

TEST_F(SkinnedWindowTest, MissingPictureIsAnErrorNotAWindowWithoutSize)
{
    SkinResources empty([](int, const unsigned char**, std::size_t*) { return false; });
    TestWindow window(empty, language);
    EXPECT_FALSE(window.ok());
    EXPECT_NE(window.failure().find("101"), std::string::npos) << window.failure();
    window.render(); // drawing it anyway is harmless
}

TEST_F(SkinnedWindowTest, HoverLookFollowsTheHitTestAndStaysUntilTheNextOne)
{
    TestWindow window(resources, language);
    const QImage background = resources.bitmap(101);
    const QImage hover = resources.bitmap(102);
    const std::optional<QPoint> probe = differingPixel(background, hover, kButtonRect);
    ASSERT_TRUE(probe) << "the hover picture differs at the button";

    EXPECT_EQ(window.render().pixel(*probe), background.pixel(*probe));
    EXPECT_EQ(window.hitTestAt({400, 110}), HitCode::client);
    EXPECT_EQ(window.render().pixel(*probe), hover.pixel(*probe));
    // Nothing clears the hover look when the pointer leaves the window.
    EXPECT_EQ(window.render().pixel(*probe), hover.pixel(*probe));
    EXPECT_EQ(window.hitTestAt({300, 300}), HitCode::caption);
    EXPECT_EQ(window.render().pixel(*probe), background.pixel(*probe));
}

TEST_F(SkinnedWindowTest, HoverChangesRepaintUnlessTheWindowTurnsThatOff)
{
    for (const bool repaints : {true, false}) {
        SCOPED_TRACE(repaints ? "repaints" : "no repaints");
        TestWindow window(resources, language);
        window.setHoverRepaints(repaints);
        window.show();
        testing::processEventsUntil([&] { return !window.paintedUnder.empty(); });
        window.paintedUnder.clear();
        window.hitTestAt({400, 110});
        testing::processEventsUntil([&] { return !window.paintedUnder.empty(); },
                                    std::chrono::milliseconds(200));
        EXPECT_EQ(!window.paintedUnder.empty(), repaints);
        EXPECT_TRUE(window.elements()[0].hover) << "the flag follows the pointer either way";
    }
}

TEST_F(SkinnedWindowTest, ActiveLookAndDecorationHooksInArrayOrder)
{
    TestWindow window(resources, language);
    const QImage background = resources.bitmap(101);
    const QImage active = resources.bitmap(103);
    const std::optional<QPoint> probe = differingPixel(background, active, kButtonRect);
    ASSERT_TRUE(probe);
    window.elements()[0].active = true;
    EXPECT_EQ(window.render().pixel(*probe), active.pixel(*probe));
    EXPECT_EQ(window.paintedUnder, (std::vector<int>{93, 73})) << "empty slots are not drawn";
}

TEST_F(SkinnedWindowTest, LabelsAreDrawnInTheLanguageOfTheMoment)
{
    TestWindow window(resources, language);
    const QRect area(kTextRect.left, kTextRect.top, kTextRect.width(), kTextRect.height());
    const QImage chinese = window.render().copy(area);
    language = kLanguageEnglish;
    const QImage english = window.render().copy(area);
    EXPECT_NE(chinese, english);
    EXPECT_NE(english, resources.bitmap(101).copy(area)) << "the label is drawn";
}

TEST_F(SkinnedWindowTest, ReleaseActsOnPictureElementsOnly)
{
    TestWindow window(resources, language);
    EXPECT_EQ(window.releaseAt({400, 100}), 93);
    EXPECT_EQ(window.releaseAt({500, 110}), 0) << "inside the text only";
    EXPECT_EQ(window.releaseAt({490, 110}), 0) << "on the button's right edge";
    EXPECT_EQ(window.clicks, (std::vector<int>{93}));
}

TEST_F(SkinnedWindowTest, BodyDragsTheWindowByHandWhenTheSystemMoveIsRefused)
{
    TestWindow window(resources, language);
    window.show();
    ASSERT_TRUE(window.windowHandle());
    const QPoint start = window.pos();
    const QPointF local(300, 300); // the body, outside every element
    const QPointF global = QPointF(window.mapToGlobal(local.toPoint()));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &press);
    const QPointF moved = global + QPointF(30, 20);
    QMouseEvent move(QEvent::MouseMove, local + QPointF(30, 20), moved, Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, local + QPointF(30, 20), moved, Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &release);
    if (window.pos() == start)
        GTEST_SKIP() << "this platform moved the window itself";
    EXPECT_EQ(window.pos(), start + QPoint(30, 20));
    EXPECT_TRUE(window.clicks.empty()) << "the release after a drag is no click";
}

TEST_F(SkinnedWindowTest, PressOnAnElementActsOnTheReleaseWhereverItEnds)
{
    TestWindow window(resources, language);
    window.show();
    auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, QPointF(window.mapToGlobal(at.toPoint())), Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &event);
    };
    send(QEvent::MouseButtonPress, {400, 100}, Qt::LeftButton);
    EXPECT_TRUE(window.clicks.empty()) << "nothing happens on the press";
    send(QEvent::MouseButtonRelease, {400, 100}, Qt::NoButton);
    EXPECT_EQ(window.clicks, (std::vector<int>{93}));
    send(QEvent::MouseButtonPress, {400, 100}, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, {300, 300}, Qt::NoButton);
    EXPECT_EQ(window.clicks.size(), 1u) << "released over no element";
}

TEST_F(SkinnedWindowTest, PostsFromAnyThreadArriveOnTheUiThreadUntilTheWindowCloses)
{
    TestWindow window(resources, language);
    const WindowHandle handle = window.handle();
    ASSERT_TRUE(handle);
    std::thread worker([handle] {
        for (std::uintptr_t i = 1; i <= 3; ++i)
            EXPECT_TRUE(postMessage(handle, kMsgProgress, i, 0));
    });
    worker.join();
    ASSERT_TRUE(testing::processEventsUntil([&] { return window.messages.size() == 3; }));
    EXPECT_EQ(window.messages[2].wParam, 3u);
    for (Qt::HANDLE thread : window.messageThreads)
        EXPECT_EQ(thread, QThread::currentThreadId());

    window.done(QDialog::Rejected);
    EXPECT_FALSE(postMessage(handle, kMsgJobDone, 1, 0)) << "a closed window's handle is gone";
    QCoreApplication::processEvents();
    EXPECT_EQ(window.messages.size(), 3u);
}

} // namespace
} // namespace tr60
