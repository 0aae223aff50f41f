#include "app/SkinScrollBar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace tr60 {
namespace {

constexpr int kMinimumThumb = 6;
constexpr int kThumbCap = 3;
constexpr int kNotch = 120;

int saturated(long long value)
{
    return static_cast<int>(
        std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

long long movableRange(const ScrollInfo& info)
{
    return static_cast<long long>(info.maximum) - info.minimum - info.page + 1;
}

} // namespace

ScrollGeometry scrollGeometry(const ScrollInfo& info, int length, int cell, bool forHitTest)
{
    ScrollGeometry g;
    g.length = length;
    g.track = std::max(0, length - 2 * cell);
    // The divisions are unsigned 32-bit, as the standard control's owners
    // expect; a range of 0 (never set by an owner) gives no thumb.
    const auto range = static_cast<std::uint32_t>(static_cast<long long>(info.maximum) - info.minimum + 1);
    std::uint32_t thumb =
        range == 0
            ? 0u
            : static_cast<std::uint32_t>(static_cast<std::uint64_t>(static_cast<std::uint32_t>(info.page)) *
                                         static_cast<std::uint32_t>(g.track) / range);
    thumb = std::max<std::uint32_t>(thumb, kMinimumThumb);
    const long long movable = movableRange(info);
    if (g.track < kMinimumThumb || (!forHitTest && movable == 0))
        thumb = 0;
    g.thumb = static_cast<int>(thumb);
    g.arrow = g.track == 0 ? length / 2 : cell;
    const int current = info.trackPosition != -1 ? info.trackPosition : info.position;
    const std::uint32_t free = static_cast<std::uint32_t>(g.track) - thumb;
    if (movable == 0)
        g.offset = static_cast<int>(free / 2);
    else
        g.offset = static_cast<int>(
            static_cast<std::uint32_t>(static_cast<std::uint64_t>(static_cast<std::uint32_t>(current)) *
                                       free / static_cast<std::uint32_t>(movable)));
    return g;
}

ScrollPart scrollPartAt(const ScrollInfo& info, int length, int cell, int coordinate)
{
    if (coordinate < 0)
        return kNoPart;
    const ScrollGeometry g = scrollGeometry(info, length, cell, true);
    const long long c = coordinate;
    const long long thumbBegin = static_cast<long long>(g.arrow) + g.offset;
    if (c < g.arrow)
        return kUpArrow;
    if (c < thumbBegin)
        return kTrackBefore;
    if (c < thumbBegin + g.thumb)
        return kThumb;
    if (c < static_cast<long long>(g.length) - g.arrow)
        return kTrackAfter;
    return kDownArrow;
}

int lastScrollPosition(const ScrollInfo& info)
{
    return saturated(movableRange(info));
}

int scrolledPosition(const ScrollInfo& info, int code, int trackPosition)
{
    long long target = info.position;
    switch (code) {
    case kLineUp:
        target -= 1;
        break;
    case kLineDown:
        target += 1;
        break;
    case kPageUp:
        target -= info.page;
        break;
    case kPageDown:
        target += info.page;
        break;
    case kThumbPosition:
    case kThumbTrack:
        target = trackPosition;
        break;
    default:
        break;
    }
    const long long last = std::max<long long>(info.minimum, movableRange(info));
    return saturated(std::clamp<long long>(target, info.minimum, last));
}

ScrollInfo adjustedScrollRange(ScrollInfo info, int count)
{
    info.maximum = saturated(static_cast<long long>(info.maximum) + count);
    if (info.maximum < 0)
        info.maximum = info.page - 1;
    const long long upper = static_cast<long long>(info.maximum) - info.minimum - info.page + 1;
    long long position = info.position;
    if (position > upper)
        position = upper;
    if (position < info.minimum)
        position = info.minimum;
    info.position = saturated(position);
    return info;
}

CSkinScrollBar::CSkinScrollBar(Qt::Orientation orientation, QWidget* parent, TimerSeam* timers)
    : QWidget(parent), orientation_(orientation)
{
    if (timers == nullptr) {
        ownTimers_ = std::make_unique<QtTimers>();
        timers = ownTimers_.get();
    }
    timers_ = timers;
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CSkinScrollBar::~CSkinScrollBar()
{
    stopTimers();
}

void CSkinScrollBar::SetSkinBitmap(const QImage* skin, const QImage* sharp)
{
    skin_ = skin;
    sharpSkin_ = sharp;
    cell_ = skin != nullptr && !skin->isNull() ? skin->width() / 9 : 0;
    if (cell_ > 0) {
        if (orientation_ == Qt::Vertical)
            setGeometry(x(), y(), cell_, height());
        else
            setGeometry(x(), y(), width(), cell_);
    }
    update();
}

void CSkinScrollBar::setRange(int minimum, int maximum, bool redraw)
{
    const ScrollGeometry shown = geometryForPaint();
    info_.minimum = minimum;
    info_.maximum = maximum;
    if (redraw)
        repaintIfMoved(shown);
}

void CSkinScrollBar::setPage(int page, bool redraw)
{
    const ScrollGeometry shown = geometryForPaint();
    info_.page = page;
    if (redraw)
        repaintIfMoved(shown);
}

void CSkinScrollBar::setPosition(int position, bool redraw)
{
    if (position == info_.position)
        return;
    const ScrollGeometry shown = geometryForPaint();
    info_.position = position;
    if (redraw)
        repaintIfMoved(shown);
}

void CSkinScrollBar::setScrollInfo(int minimum, int maximum, int page, int position, bool redraw)
{
    const ScrollGeometry shown = geometryForPaint();
    info_.minimum = minimum;
    info_.maximum = maximum;
    info_.page = page;
    info_.position = position;
    if (redraw)
        repaintIfMoved(shown);
}

void CSkinScrollBar::AdjustScrollRange(int count)
{
    const ScrollGeometry shown = geometryForPaint();
    info_ = adjustedScrollRange(info_, count);
    repaintIfMoved(shown);
}

void CSkinScrollBar::repaintIfMoved(const ScrollGeometry& shown)
{
    // The picture follows the geometry alone: a step along a list of
    // hundreds of rows mostly leaves the thumb on the same pixels.
    if (geometryForPaint() != shown)
        repaintSpan(0, barLength());
}

int CSkinScrollBar::barLength() const
{
    return orientation_ == Qt::Vertical ? height() : width();
}

int CSkinScrollBar::along(QPoint point) const
{
    return orientation_ == Qt::Vertical ? point.y() : point.x();
}

ScrollPart CSkinScrollBar::partAt(QPoint point) const
{
    return scrollPartAt(info_, barLength(), cell_, along(point));
}

int CSkinScrollBar::lookOf(ScrollPart part) const
{
    switch (part) {
    case kUpArrow:
    case kDownArrow:
        if (pressed_ == part)
            return paused_ ? 0 : 2;
        return pressed_ == kNoPart && !dragging_ && hover_ == part ? 1 : 0;
    case kThumb:
        if (dragging_)
            return 2;
        return pressed_ == kNoPart && hover_ == kThumb ? 1 : 0;
    default:
        return 0;
    }
}

void CSkinScrollBar::notify(int code, int position)
{
    if (handler_)
        handler_(*this, code, position);
}

// ---- mouse ------------------------------------------------------------------

void CSkinScrollBar::pressAt(QPoint point)
{
    pointer_ = point;
    const ScrollPart part = partAt(point);
    if (part == kNoPart)
        return;
    if (part == kThumb) {
        dragging_ = true;
        dragStartPoint_ = point;
        dragStartPosition_ = info_.position;
        info_.trackPosition = info_.position;
        repaintPart(kThumb);
        return;
    }
    pressed_ = part;
    paused_ = false;
    repeating_ = false;
    repaintPart(part);
    notify(part);
    if (pressed_ == part) // the handler may have ended the press (a hidden bar)
        timers_->start(kDelayTimer, kRepeatDelay, true, [this] { delayExpired(); });
}

void CSkinScrollBar::delayExpired()
{
    repeating_ = true;
    timers_->start(kRepeatTimer, kRepeatInterval, false, [this] { repeatTick(); });
    repeatTick();
}

void CSkinScrollBar::repeatTick()
{
    if (paused_ || pressed_ < kUpArrow || pressed_ > kTrackAfter)
        return;
    switch (pressed_) {
    case kUpArrow:
        if (info_.position <= info_.minimum)
            timers_->stop(kRepeatTimer);
        else
            notify(kLineUp);
        break;
    case kDownArrow:
        if (info_.position >= lastScrollPosition(info_))
            timers_->stop(kRepeatTimer);
        else
            notify(kLineDown);
        break;
    default: {
        // The track pages until the thumb reaches the pointer. A page step
        // can carry the thumb past it; then the pointer is on the other
        // side, and paging on would run to the end.
        const ScrollPart under = partAt(pointer_);
        if (under != pressed_)
            timers_->stop(kRepeatTimer);
        else
            notify(pressed_);
        break;
    }
    }
}

void CSkinScrollBar::stopTimers()
{
    timers_->stop(kDelayTimer);
    timers_->stop(kRepeatTimer);
}

void CSkinScrollBar::moveTo(QPoint point)
{
    pointer_ = point;
    if (dragging_) {
        const ScrollGeometry g = scrollGeometry(info_, barLength(), cell_, true);
        const long long delta = static_cast<long long>(along(point)) - along(dragStartPoint_);
        const long long movable = movableRange(info_);
        const long long free = static_cast<long long>(g.track) - g.thumb;
        long long target = dragStartPosition_;
        if (free != 0)
            target += delta * movable / free;
        target = std::max<long long>(target, info_.minimum);
        target = std::min<long long>(target, movable);
        const int position = saturated(target);
        if (position == info_.trackPosition)
            return;
        repaintPart(kThumb);
        info_.trackPosition = position;
        repaintPart(kThumb);
        notify(kThumbTrack, position);
        return;
    }
    if (pressed_ != kNoPart) {
        const bool outside = partAt(point) != pressed_;
        if (outside != paused_) {
            paused_ = outside;
            repaintPart(pressed_);
        }
        return;
    }
    const ScrollPart part = partAt(point);
    if (part != hover_) {
        const ScrollPart old = hover_;
        hover_ = part;
        repaintPart(old);
        repaintPart(part);
    }
}

void CSkinScrollBar::releaseAt(QPoint point)
{
    pointer_ = point;
    if (dragging_) {
        dragging_ = false;
        notify(kThumbPosition, info_.trackPosition);
        repaintPart(kThumb); // the dragged thumb's place, where the owner did not follow
        info_.trackPosition = -1;
        hover_ = partAt(point) == kThumb ? kThumb : kNoPart;
        repaintPart(kThumb);
        return;
    }
    if (pressed_ != kNoPart) {
        stopTimers();
        repeating_ = false;
        const ScrollPart part = pressed_;
        pressed_ = kNoPart;
        paused_ = false;
        if (hover_ == part)
            hover_ = kNoPart; // drawn normal until the pointer moves on
        repaintPart(part);
    }
}

void CSkinScrollBar::leave()
{
    // While a button is held the bar keeps the pointer (a grab), so only a
    // free pointer leaves.
    if (dragging_ || pressed_ != kNoPart)
        return;
    moveTo(QPoint(-1, -1));
}

void CSkinScrollBar::wheel(int angleDelta)
{
    wheelRemainder_ += angleDelta;
    while (wheelRemainder_ >= kNotch) {
        wheelRemainder_ -= kNotch;
        notify(kLineUp);
    }
    while (wheelRemainder_ <= -kNotch) {
        wheelRemainder_ += kNotch;
        notify(kLineDown);
    }
}

void CSkinScrollBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        pressAt(event->position().toPoint());
}

void CSkinScrollBar::mouseMoveEvent(QMouseEvent* event)
{
    moveTo(event->position().toPoint());
}

void CSkinScrollBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        releaseAt(event->position().toPoint());
}

void CSkinScrollBar::mouseDoubleClickEvent(QMouseEvent*)
{
    // The second press of a double click does nothing: a double click is one
    // press (and its second release finds nothing pressed).
}

void CSkinScrollBar::leaveEvent(QEvent*)
{
    leave();
}

void CSkinScrollBar::wheelEvent(QWheelEvent* event)
{
    const QPoint delta = event->angleDelta();
    wheel(delta.y() != 0 ? delta.y() : delta.x());
    event->accept();
}

// ---- painting -----------------------------------------------------------------

void CSkinScrollBar::repaintSpan(int begin, int end)
{
    if (end <= begin)
        return;
    if (orientation_ == Qt::Vertical)
        update(QRect(0, begin, width(), end - begin));
    else
        update(QRect(begin, 0, end - begin, height()));
}

void CSkinScrollBar::repaintPart(ScrollPart part)
{
    const ScrollGeometry g = geometryForPaint();
    switch (part) {
    case kUpArrow:
        repaintSpan(0, g.arrow);
        break;
    case kDownArrow:
        repaintSpan(g.downArrowBegin(), g.length);
        break;
    case kNoPart:
        break;
    default: // the thumb moves over the track: both repaint
        repaintSpan(g.arrow, g.downArrowBegin());
        break;
    }
}

int CSkinScrollBar::columnOf(ScrollPart part) const
{
    const int first = orientation_ == Qt::Vertical ? 0 : 4;
    switch (part) {
    case kUpArrow:
        return first;
    case kDownArrow:
        return first + 1;
    case kThumb:
        return first + 2;
    default:
        return first + 3;
    }
}

CSkinScrollBar::ShownSkin CSkinScrollBar::shownSkin() const
{
    // The sharp skin only where the screen has the pixels for it, and only
    // when it really is the skin at twice the size.
    if (sharpSkin_ != nullptr && devicePixelRatioF() > 1.0 && sharpSkin_->width() == 2 * skin_->width() &&
        sharpSkin_->height() == 2 * skin_->height())
        return {*sharpSkin_, 2};
    return {*skin_, 1};
}

namespace {
// The skin's pixels of a rectangle given in window pixels of the skin.
QRectF inSkin(const QRect& area, int scale)
{
    return QRectF(area.x() * scale, area.y() * scale, area.width() * scale, area.height() * scale);
}
} // namespace

void CSkinScrollBar::drawCell(QPainter& painter, const ShownSkin& skin, int column, int row, int begin,
                              int end) const
{
    if (end <= begin)
        return;
    const QRect source(column * cell_, row * cell_, cell_, cell_);
    const QRect target = orientation_ == Qt::Vertical ? QRect(0, begin, cell_, end - begin)
                                                      : QRect(begin, 0, end - begin, cell_);
    // 1:1 when the part is a whole cell, stretched otherwise (half arrows).
    painter.drawImage(QRectF(target), skin.image, inSkin(source, skin.scale));
}

// Draws `length` pixels of the cell's slice [from, from + length) along the
// bar at `at`.
namespace {
void drawSlice(QPainter& painter, const QImage& skin, int scale, Qt::Orientation orientation, int cell,
               int column, int row, int from, int length, int at)
{
    if (length <= 0)
        return;
    const bool vertical = orientation == Qt::Vertical;
    const QRect source = vertical ? QRect(column * cell, row * cell + from, cell, length)
                                  : QRect(column * cell + from, row * cell, length, cell);
    const QRect target = vertical ? QRect(0, at, cell, length) : QRect(at, 0, length, cell);
    painter.drawImage(QRectF(target), skin, inSkin(source, scale));
}
} // namespace

void CSkinScrollBar::drawThumb(QPainter& painter, const ShownSkin& skin, int row, int begin, int end) const
{
    const int length = end - begin;
    if (length <= 0)
        return;
    const int column = columnOf(kThumb);
    const int head = std::min(kThumbCap, length / 2);
    const int tail = std::min(kThumbCap, length - head);
    drawSlice(painter, skin.image, skin.scale, orientation_, cell_, column, row, 0, head, begin);
    const int middle = std::max(1, cell_ - 2 * kThumbCap);
    for (int at = begin + head; at < end - tail; at += middle)
        drawSlice(painter, skin.image, skin.scale, orientation_, cell_, column, row, kThumbCap,
                  std::min(middle, end - tail - at), at);
    drawSlice(painter, skin.image, skin.scale, orientation_, cell_, column, row, cell_ - tail, tail,
              end - tail);
}

void CSkinScrollBar::drawTrack(QPainter& painter, const ShownSkin& skin, int begin, int end) const
{
    const int column = columnOf(kTrackBefore);
    for (int at = begin; at < end; at += cell_)
        drawSlice(painter, skin.image, skin.scale, orientation_, cell_, column, 0, 0,
                  std::min(cell_, end - at), at);
}

void CSkinScrollBar::paintEvent(QPaintEvent*)
{
    if (skin_ == nullptr || cell_ <= 0 || skin_->height() < 3 * cell_)
        return;
    QPainter painter(this);
    const ScrollGeometry g = geometryForPaint();
    const int trackBegin = g.arrow;
    const int trackEnd = std::max(trackBegin, g.downArrowBegin());
    // A position outside the range (never set by an owner that clamps) would
    // put the thumb beyond the track; the picture stays within it.
    const int thumbBegin = static_cast<int>(std::clamp<long long>(g.thumbBegin(), trackBegin, trackEnd));
    const int thumbEnd = static_cast<int>(std::clamp<long long>(g.thumbEnd(), thumbBegin, trackEnd));
    const ShownSkin skin = shownSkin();
    drawCell(painter, skin, columnOf(kUpArrow), lookOf(kUpArrow), 0, g.arrow);
    drawTrack(painter, skin, trackBegin, thumbBegin);
    if (g.thumb > 0)
        drawThumb(painter, skin, lookOf(kThumb), thumbBegin, thumbEnd);
    drawTrack(painter, skin, g.thumb > 0 ? thumbEnd : thumbBegin, trackEnd);
    drawCell(painter, skin, columnOf(kDownArrow), lookOf(kDownArrow), g.downArrowBegin(), g.length);
}

} // namespace tr60
