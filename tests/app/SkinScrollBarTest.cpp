#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include <string>
#include <variant>
#include <vector>

#include "app/ManualTimers.h"
#include "app/SkinScrollBar.h"

namespace tr60 {
namespace {

using namespace std::chrono_literals;

ScrollInfo rangeOf(int maximum, int page, int position, int track = -1)
{
    return {0, maximum, page, position, track};
}

// ---- geometry -------------------------------------------------------------------

struct GeometryCase {
    const char* name;
    int length, cell;
    ScrollInfo info;
    bool forHitTest;
    int track, thumb, arrow, offset;
};

class ScrollGeometryTest : public ::testing::TestWithParam<GeometryCase> {};

TEST_P(ScrollGeometryTest, PartsLieWhereTheFormulasPutThem)
{
    const GeometryCase& c = GetParam();
    const ScrollGeometry g = scrollGeometry(c.info, c.length, c.cell, c.forHitTest);
    EXPECT_EQ(g.track, c.track);
    EXPECT_EQ(g.thumb, c.thumb);
    EXPECT_EQ(g.arrow, c.arrow);
    EXPECT_EQ(g.offset, c.offset);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScrollGeometryTest,
    ::testing::Values(
        // 10 + 45 * 72 / 90 = 46: the thumb starts at 46.
        GeometryCase{"Position45ThumbAt46", 100, 10, rangeOf(99, 10, 45), false, 80, 8, 10, 36},
        GeometryCase{"LastPosition", 100, 10, rangeOf(99, 10, 90), false, 80, 8, 10, 72},
        GeometryCase{"TrackPositionWinsDuringADrag", 100, 10, rangeOf(99, 10, 0, 45), false, 80, 8, 10, 36},
        GeometryCase{"ThumbNeverUnderSixPixels", 100, 10, rangeOf(9999, 10, 0), false, 80, 6, 10, 0},
        GeometryCase{"NoThumbOnATrackUnderSixPixels", 24, 10, rangeOf(99, 10, 0), false, 4, 0, 10, 0},
        GeometryCase{"HalfArrowsOnABarShorterThanTwoArrows", 15, 10, rangeOf(99, 10, 0), false, 0, 0, 7, 0},
        GeometryCase{"NoThumbWhenTheRangeFitsOnePage", 100, 10, rangeOf(9, 10, 0), false, 80, 0, 10, 40},
        GeometryCase{"HitTestStillFindsAThumbWhenTheRangeFits", 100, 10, rangeOf(9, 10, 0), true, 80, 80, 10,
                     0}),
    [](const auto& param) { return std::string(param.param.name); });

struct PartCase {
    int coordinate;
    ScrollPart part;
};

TEST(ScrollPartAt, FindsEachPartAlongTheBar)
{
    const PartCase cases[] = {{-1, kNoPart},      {0, kUpArrow},    {9, kUpArrow},    {10, kTrackBefore},
                              {45, kTrackBefore}, {46, kThumb},     {53, kThumb},     {54, kTrackAfter},
                              {89, kTrackAfter},  {90, kDownArrow}, {99, kDownArrow}, {150, kDownArrow}};
    for (const PartCase& c : cases) {
        SCOPED_TRACE(c.coordinate);
        EXPECT_EQ(scrollPartAt(rangeOf(99, 10, 45), 100, 10, c.coordinate), c.part);
    }
}

TEST(ScrollPartAt, RangeThatFitsOnePageHasAThumbSizedSegmentInTheMiddle)
{
    // Range 0..9 with page 10: S = 10 * 80 / 10 = 80, O = 0.
    EXPECT_EQ(scrollPartAt(rangeOf(9, 10, 0), 100, 10, 10), kThumb);
    EXPECT_EQ(scrollPartAt(rangeOf(9, 10, 0), 100, 10, 89), kThumb);
    EXPECT_EQ(scrollPartAt(rangeOf(9, 10, 0), 100, 10, 90), kDownArrow);
}

struct AdjustCase {
    const char* name;
    ScrollInfo before;
    int count;
    int maximum, position;
};

TEST(AdjustScrollRange, GrowsShrinksAndClampsThePosition)
{
    const AdjustCase cases[] = {
        {"grow keeps the position", rangeOf(99, 10, 45), 10, 109, 45},
        {"shrink clamps to the new last position", rangeOf(99, 10, 90), -50, 49, 40},
        {"a negative maximum becomes page - 1", rangeOf(5, 10, 0), -10, 9, 0},
        {"position never below the minimum", rangeOf(20, 10, 3), -15, 5, 0},
    };
    for (const AdjustCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ScrollInfo after = adjustedScrollRange(c.before, c.count);
        EXPECT_EQ(after.maximum, c.maximum);
        EXPECT_EQ(after.position, c.position);
    }
}

TEST(ScrolledPosition, StepsAndThumbCodesStayInRange)
{
    const ScrollInfo at = rangeOf(99, 10, 45);
    EXPECT_EQ(scrolledPosition(at, kLineUp, 0), 44);
    EXPECT_EQ(scrolledPosition(at, kLineDown, 0), 46);
    EXPECT_EQ(scrolledPosition(at, kPageUp, 0), 35);
    EXPECT_EQ(scrolledPosition(at, kPageDown, 0), 55);
    EXPECT_EQ(scrolledPosition(at, kThumbTrack, 70), 70);
    EXPECT_EQ(scrolledPosition(at, kThumbPosition, 500), 90);
    EXPECT_EQ(scrolledPosition(rangeOf(99, 10, 0), kLineUp, 0), 0);
    EXPECT_EQ(scrolledPosition(rangeOf(9, 10, 0), kLineDown, 0), 0)
        << "a range that fits one page does not move";
}

// ---- the widget -----------------------------------------------------------------

// A 9 x 3 skin of cells of `cell` pixels whose every cell has its own colour.
QImage skinOf(int cell)
{
    QImage skin(9 * cell, 3 * cell, QImage::Format_RGB32);
    QPainter painter(&skin);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 9; ++column)
            painter.fillRect(column * cell, row * cell, cell, cell, QColor(column * 25, row * 100, 7));
    return skin;
}

// A bar 100 long with 10-pixel cells whose owner follows every notification.
class ScrollBarTest : public ::testing::Test {
protected:
    void SetUp() override { make(Qt::Vertical); }

    void make(Qt::Orientation orientation)
    {
        bar = std::make_unique<CSkinScrollBar>(orientation, nullptr, &timers);
        bar->setGeometry(0, 0, orientation == Qt::Vertical ? 30 : 100,
                         orientation == Qt::Vertical ? 100 : 30);
        bar->SetSkinBitmap(&skin);
        bar->setScrollInfo(0, 99, 10, 0);
        bar->setHandler([this](CSkinScrollBar& self, int code, int position) {
            codes.push_back(code);
            positions.push_back(position);
            self.setPosition(scrolledPosition(self.scrollInfo(), code, position));
        });
    }
    QPoint at(int along) const
    {
        return bar->orientation() == Qt::Vertical ? QPoint(5, along) : QPoint(along, 5);
    }

    QImage skin = skinOf(10);
    ManualTimers timers;
    std::unique_ptr<CSkinScrollBar> bar;
    std::vector<int> codes;
    std::vector<int> positions;
};

TEST_F(ScrollBarTest, SkinOfNinetyByThirtyMakesTheBarTenPixelsThick)
{
    EXPECT_EQ(bar->cellSize(), 10);
    EXPECT_EQ(bar->width(), 10);
    EXPECT_EQ(bar->height(), 100) << "the length stays";
    make(Qt::Horizontal);
    EXPECT_EQ(bar->height(), 10);
    EXPECT_EQ(bar->width(), 100);
}

// One step of a press sequence: a pointer action or time passing.
struct Press {
    int along;
};
struct Move {
    int along;
};
struct Release {
    int along;
};
struct Wait {
    std::chrono::milliseconds time;
};
using Step = std::variant<Press, Move, Release, Wait>;

struct SequenceCase {
    const char* name;
    int startPosition;
    std::vector<Step> steps;
    std::vector<int> codes;
    int endPosition;
};

class ScrollSequenceTest : public ScrollBarTest, public ::testing::WithParamInterface<SequenceCase> {};

TEST_P(ScrollSequenceTest, SendsTheCodesInOrder)
{
    const SequenceCase& c = GetParam();
    bar->setPosition(c.startPosition);
    for (const Step& step : c.steps) {
        if (const auto* press = std::get_if<Press>(&step))
            bar->pressAt(at(press->along));
        else if (const auto* move = std::get_if<Move>(&step))
            bar->moveTo(at(move->along));
        else if (const auto* release = std::get_if<Release>(&step))
            bar->releaseAt(at(release->along));
        else
            timers.advance(std::get<Wait>(step).time);
    }
    EXPECT_EQ(codes, c.codes);
    EXPECT_EQ(bar->scrollInfo().position, c.endPosition);
    EXPECT_FALSE(timers.running(CSkinScrollBar::kDelayTimer));
    EXPECT_FALSE(timers.running(CSkinScrollBar::kRepeatTimer));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScrollSequenceTest,
    ::testing::Values(
        // One step at once, the next after 500 ms, then one every 100 ms.
        SequenceCase{"ArrowHeld",
                     0,
                     {Press{95}, Wait{499ms}, Wait{1ms}, Wait{100ms}, Wait{250ms}, Release{95}, Wait{1000ms}},
                     {1, 1, 1, 1, 1},
                     5},
        SequenceCase{"PointerOffTheArrowPausesAndBackResumes",
                     0,
                     {Press{95}, Wait{500ms}, Move{50}, Wait{300ms}, Move{95}, Wait{100ms}, Release{95}},
                     {1, 1, 1},
                     3},
        SequenceCase{"UpArrowStopsAtTheMinimum", 2, {Press{5}, Wait{2000ms}, Release{5}}, {0, 0}, 0},
        SequenceCase{
            "DownArrowStopsAtTheLastPosition", 88, {Press{95}, Wait{2000ms}, Release{95}}, {1, 1}, 90},
        // Pointer at 80: the thumb [74, 82) arrives under it at position 80.
        SequenceCase{"TrackPagesUntilTheThumbReachesThePointer",
                     0,
                     {Press{80}, Wait{3000ms}, Release{80}},
                     {3, 3, 3, 3, 3, 3, 3, 3},
                     80},
        SequenceCase{"TrackAboveTheThumbPagesUp",
                     90,
                     {Press{12}, Wait{3000ms}, Release{12}},
                     {2, 2, 2, 2, 2, 2, 2, 2, 2},
                     0},
        SequenceCase{
            "ReleaseBeforeTheDelayIsOneStep", 0, {Press{95}, Wait{200ms}, Release{95}, Wait{2000ms}}, {1}, 1},
        // Position 45: thumb [46, 54). D = 10 gives 45 + 10 * 90 / 72 = 57.
        SequenceCase{"DragSendsTrackPositionsThenTheEnd",
                     45,
                     {Press{50}, Move{60}, Move{60}, Release{60}},
                     {5, 4},
                     57},
        SequenceCase{"DragPastTheEndStopsAtTheLastPosition",
                     45,
                     {Press{50}, Move{300}, Move{400}, Release{400}},
                     {5, 4},
                     90},
        SequenceCase{
            "DragPastTheStartStopsAtTheMinimum", 45, {Press{50}, Move{-300}, Release{-300}}, {5, 4}, 0},
        SequenceCase{"ThumbPressAloneSendsOnlyTheEnd", 45, {Press{50}, Release{50}}, {4}, 45}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(ScrollBarTest, DragReportsTheTrackPositionsAndClearsItAtTheEnd)
{
    bar->setPosition(45);
    bar->pressAt(at(50));
    EXPECT_TRUE(bar->dragging());
    EXPECT_EQ(bar->scrollInfo().trackPosition, 45);
    bar->moveTo(at(300));
    EXPECT_EQ(positions.back(), 90);
    bar->releaseAt(at(300));
    EXPECT_EQ(codes.back(), kThumbPosition);
    EXPECT_EQ(positions.back(), 90);
    EXPECT_EQ(bar->scrollInfo().trackPosition, -1);
    EXPECT_FALSE(bar->dragging());
}

TEST_F(ScrollBarTest, DoubleClickCountsAsOnePress)
{
    const QPointF point(5, 95);
    auto send = [&](QEvent::Type type, Qt::MouseButtons buttons) {
        QMouseEvent event(type, point, bar->mapToGlobal(point), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(bar.get(), &event);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    send(QEvent::MouseButtonDblClick, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    timers.advance(2000ms);
    EXPECT_EQ(codes, (std::vector<int>{kLineDown}));
}

TEST_F(ScrollBarTest, LooksFollowHoverPressAndDrag)
{
    bar->setPosition(45);
    bar->moveTo(at(5));
    EXPECT_EQ(bar->lookOf(kUpArrow), 1);
    bar->moveTo(at(50));
    EXPECT_EQ(bar->lookOf(kUpArrow), 0);
    EXPECT_EQ(bar->lookOf(kThumb), 1);
    bar->leave();
    EXPECT_EQ(bar->hoverPart(), kNoPart) << "leaving clears the hover";
    EXPECT_EQ(bar->lookOf(kThumb), 0);

    bar->pressAt(at(95));
    EXPECT_EQ(bar->lookOf(kDownArrow), 2);
    bar->moveTo(at(20));
    EXPECT_TRUE(bar->paused());
    EXPECT_EQ(bar->lookOf(kDownArrow), 0);
    bar->releaseAt(at(20));
    EXPECT_EQ(bar->lookOf(kDownArrow), 0);

    bar->pressAt(at(50));
    EXPECT_EQ(bar->lookOf(kThumb), 2);
    bar->releaseAt(at(50));
    EXPECT_EQ(bar->lookOf(kThumb), 1) << "released over the thumb: hover look";
}

TEST_F(ScrollBarTest, PaintsArrowsThumbAndTrackFromTheSkin)
{
    bar->setPosition(45);
    bar->moveTo(at(5)); // hover on the up arrow
    QImage image(bar->size(), QImage::Format_RGB32);
    bar->render(&image);
    EXPECT_EQ(image.pixel(5, 5), skin.pixel(5, 15)) << "up arrow, hover row";
    EXPECT_EQ(image.pixel(5, 95), skin.pixel(15, 5)) << "down arrow, normal row";
    EXPECT_EQ(image.pixel(5, 50), skin.pixel(25, 5)) << "thumb";
    EXPECT_EQ(image.pixel(5, 20), skin.pixel(35, 5)) << "track before";
    EXPECT_EQ(image.pixel(5, 70), skin.pixel(35, 5)) << "track after";
}

// Counts the paints a widget gets.
class PaintCount final : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

TEST_F(ScrollBarTest, RepaintsOnlyWhenTheThumbMoves)
{
    // A list of 1600 rows, 9 to a page: one row further leaves the thumb
    // on its pixels, a page further does not.
    bar->setScrollInfo(0, 1599, 9, 1000);
    bar->show();
    QApplication::processEvents();
    const QImage before = bar->grab().toImage(); // grabbing paints too
    PaintCount count;
    bar->installEventFilter(&count);

    bar->setScrollInfo(0, 1600, 9, 1001);
    QApplication::processEvents();
    EXPECT_EQ(count.paints, 0);
    bar->removeEventFilter(&count);
    EXPECT_EQ(bar->grab().toImage(), before) << "the same picture";

    bar->installEventFilter(&count);
    bar->setScrollInfo(0, 1600, 9, 1100);
    QApplication::processEvents();
    EXPECT_EQ(count.paints, 1);
    bar->removeEventFilter(&count);
    EXPECT_NE(bar->grab().toImage(), before);
}

TEST_F(ScrollBarTest, WheelMovesOneLinePerNotch)
{
    bar->setPosition(45);
    bar->wheel(120);
    bar->wheel(-240);
    bar->wheel(60);
    bar->wheel(60);
    EXPECT_EQ(codes, (std::vector<int>{kLineUp, kLineDown, kLineDown, kLineUp}));
    EXPECT_EQ(bar->scrollInfo().position, 45);
}

TEST_F(ScrollBarTest, HorizontalBarWorksAlongItsWidth)
{
    make(Qt::Horizontal);
    bar->pressAt(at(95));
    bar->releaseAt(at(95));
    bar->pressAt(at(3));
    bar->releaseAt(at(3));
    EXPECT_EQ(codes, (std::vector<int>{kLineDown, kLineUp}));
    EXPECT_EQ(bar->partAt(at(50)), kTrackAfter);
}

TEST_F(ScrollBarTest, WithoutASkinNothingIsPaintedAndNothingBreaks)
{
    bar->SetSkinBitmap(nullptr);
    QImage image(30, 100, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    bar->render(&image);
    bar->pressAt(at(50));
    bar->releaseAt(at(50));
    SUCCEED();
}

} // namespace
} // namespace tr60
