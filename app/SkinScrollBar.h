// CSkinScrollBar: a scroll bar drawn wholly from one skin picture, with its
// own mouse handling, that its owner drives like a standard scroll bar: the
// owner sets range, page and position and hears line steps, page steps and
// thumb moves through one handler.
//
// The skin is 9 columns x 3 rows of w x w cells: columns 0..3 the vertical
// bar's up arrow, down arrow, thumb and track, 4..7 the same for a
// horizontal bar, 8 unused; rows normal, hover, pressed (the track uses the
// normal row only). The thumb cell's first and last 3 pixels along the bar
// are end caps, the part between them is repeated. The bar is w thick.
//
// The geometry works in unsigned 32-bit divisions as the notifications'
// owners expect; the range minimum is 0 in every use, and the owner never
// makes the range empty (maximum below minimum).
#pragma once

#include <QImage>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>

#include "app/TimerSeam.h"

namespace tr60 {

// The parts of the bar, numbered as the notification codes.
enum ScrollPart : int {
    kNoPart = -1,
    kUpArrow = 0, // left arrow on a horizontal bar
    kDownArrow = 1,
    kTrackBefore = 2,
    kTrackAfter = 3,
    kThumb = 5,
};

// The notification codes the owner hears.
enum ScrollCode : int {
    kLineUp = 0,
    kLineDown = 1,
    kPageUp = 2,
    kPageDown = 3,
    kThumbPosition = 4, // the end of a drag, with the final track position
    kThumbTrack = 5,    // during a drag, with the new track position
};

struct ScrollInfo {
    int minimum = 0;
    int maximum = 0;
    int page = 0;
    int position = 0;
    int trackPosition = -1; // -1 while no drag runs
};

// Where the parts lie along a bar of length L with cells of size w.
struct ScrollGeometry {
    int track = 0;  // T
    int thumb = 0;  // S
    int arrow = 0;  // A
    int offset = 0; // O
    int length = 0; // L
    // Part extents along the bar: [begin, end).
    long long thumbBegin() const { return static_cast<long long>(arrow) + offset; }
    long long thumbEnd() const { return thumbBegin() + thumb; }
    int downArrowBegin() const { return length - arrow; }
    friend bool operator==(const ScrollGeometry&, const ScrollGeometry&) = default;
};

// The painting geometry (a thumb of 0 when the range fits one page) or, with
// forHitTest, the geometry the pointer meets (a thumb-sized segment even then).
ScrollGeometry scrollGeometry(const ScrollInfo& info, int length, int cell, bool forHitTest = false);

// The part at a coordinate along the bar; kNoPart for a negative one.
ScrollPart scrollPartAt(const ScrollInfo& info, int length, int cell, int coordinate);

// The last position a line or page step may reach: maximum - minimum - page + 1.
int lastScrollPosition(const ScrollInfo& info);

// What an owner does with a notification: the position it moves to (line
// and page steps from the position, thumb codes to the given position),
// clamped to [minimum, lastScrollPosition].
int scrolledPosition(const ScrollInfo& info, int code, int trackPosition);

// The range after AdjustScrollRange(count): the maximum grows by count (a
// maximum below 0 becomes page - 1) and the position is clamped into
// [minimum, maximum - minimum - page + 1], the upper bound first.
ScrollInfo adjustedScrollRange(ScrollInfo info, int count);

class CSkinScrollBar final : public QWidget {
public:
    // code: a ScrollCode; position: the track position for codes 4 and 5,
    // otherwise 0.
    using Handler = std::function<void(CSkinScrollBar& bar, int code, int position)>;

    static constexpr int kDelayTimer = 200;
    static constexpr int kRepeatTimer = 100;
    static constexpr std::chrono::milliseconds kRepeatDelay{500};
    static constexpr std::chrono::milliseconds kRepeatInterval{100};

    // Without timers given, the bar uses real ones.
    CSkinScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr, TimerSeam* timers = nullptr);
    ~CSkinScrollBar() override;

    // Attaches the skin (borrowed: the caller keeps it alive): the cell size
    // becomes width / 9 and the bar's thickness that cell, keeping its
    // position and length. A null or too small skin paints nothing. `sharp`,
    // when given, is the same skin at twice the size, which a screen of more
    // than one pixel per window pixel shows instead.
    void SetSkinBitmap(const QImage* skin, const QImage* sharp = nullptr);
    int cellSize() const { return cell_; }
    Qt::Orientation orientation() const { return orientation_; }

    void setHandler(Handler handler) { handler_ = std::move(handler); }

    // The standard scroll information: no clamping; the track position is
    // never taken from the caller. With redraw, the track and thumb repaint.
    void setRange(int minimum, int maximum, bool redraw = true);
    void setPage(int page, bool redraw = true);
    void setPosition(int position, bool redraw = true);
    void setScrollInfo(int minimum, int maximum, int page, int position, bool redraw = true);
    const ScrollInfo& scrollInfo() const { return info_; }

    // The owner's list grew or shrank by `count` items.
    void AdjustScrollRange(int count);

    // L: the bar's length along its orientation.
    int barLength() const;
    ScrollGeometry geometryForPaint() const { return scrollGeometry(info_, barLength(), cell_); }
    ScrollPart partAt(QPoint point) const;

    // State the looks follow (tests read it).
    ScrollPart hoverPart() const { return hover_; }
    ScrollPart pressedPart() const { return pressed_; }
    bool dragging() const { return dragging_; }
    bool paused() const { return paused_; }
    bool repeating() const { return repeating_; }

    // The skin row a part is drawn from now: 0 normal, 1 hover, 2 pressed.
    int lookOf(ScrollPart part) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

public:
    // The mouse handling by bar coordinates (the events call these; the
    // owner's list forwards its wheel through wheel()).
    void pressAt(QPoint point);
    void moveTo(QPoint point);
    void releaseAt(QPoint point);
    void leave();
    // Angle delta in eighths of a degree (120 a notch): one line per notch.
    void wheel(int angleDelta);

private:
    int along(QPoint point) const;
    void notify(int code, int position = 0);
    void delayExpired();
    void repeatTick();
    void stopTimers();
    void repaintSpan(int begin, int end);
    // Repaints the whole bar unless its geometry is still `shown`.
    void repaintIfMoved(const ScrollGeometry& shown);
    void repaintPart(ScrollPart part);
    // The skin painted now and its pixels per window pixel.
    struct ShownSkin {
        const QImage& image;
        int scale;
    };
    ShownSkin shownSkin() const;
    void drawCell(QPainter& painter, const ShownSkin& skin, int column, int row, int begin, int end) const;
    void drawThumb(QPainter& painter, const ShownSkin& skin, int row, int begin, int end) const;
    void drawTrack(QPainter& painter, const ShownSkin& skin, int begin, int end) const;
    int columnOf(ScrollPart part) const;

    Qt::Orientation orientation_;
    std::unique_ptr<TimerSeam> ownTimers_;
    TimerSeam* timers_;
    const QImage* skin_ = nullptr;
    const QImage* sharpSkin_ = nullptr;
    int cell_ = 0;
    ScrollInfo info_;
    Handler handler_;

    bool dragging_ = false;
    QPoint dragStartPoint_{0, 0};
    int dragStartPosition_ = 0;
    ScrollPart pressed_ = kNoPart;
    bool repeating_ = false;
    ScrollPart hover_ = kNoPart;
    bool paused_ = false;
    QPoint pointer_{-1, -1}; // the last pointer position seen (the bar has the pointer while pressed)
    int wheelRemainder_ = 0;
};

} // namespace tr60
