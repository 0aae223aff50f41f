#include "app/SkinnedWindow.h"

#include <QBitmap>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include "resources/TR60RES.h"

namespace tr60 {

QColor toQColor(std::uint32_t colour)
{
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>((colour >> 16) & 0xFF));
}

SkinnedWindow::SkinnedWindow(const SkinResources& resources, SkinPictures pictures, std::uint32_t colourKey,
                             std::size_t elementCount, const std::string& language, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), resources_(resources), language_(language),
      elements_(elementCount), receiver_(this)
{
    pictures_ = pictures;
    Backgrounds found = backgroundsFor(pictures.background, failure_);
    if (found.plain.isNull() && found.sharp.isNull())
        return;
    background_ = std::move(found.plain);
    sharp_.background = std::move(found.sharp);
    // The looks are unpacked as their elements are drawn.
    if (pictures.hover != 0)
        hover_ = resources.look(pictures.hover, failure_);
    if (pictures.active != 0)
        active_ = resources.look(pictures.active, failure_);
    if ((pictures.hover != 0 && !hover_) || (pictures.active != 0 && !active_))
        return;

    // Size and outline in window pixels, from whichever background is there:
    // the sharp twin has the same outline at twice the size.
    const QImage& outline = sharp_.background.isNull() ? background_ : sharp_.background;
    const QSize size = outline.deviceIndependentSize().toSize();
    setFixedSize(size);
    // Only pixels of exactly the colour key fall outside the window.
    QImage mask = outline.createMaskFromColor(toQColor(colourKey).rgb(), Qt::MaskInColor);
    if (mask.size() != size)
        mask = mask.scaled(size);
    setMask(QBitmap::fromImage(mask));
    // A Wayland compositor takes the mask for where the window accepts the
    // pointer only; the outline is then cut by transparency instead.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    centreOnPrimaryScreen();
}

bool SkinnedWindow::setPictures(SkinPictures pictures)
{
    std::string reason;
    Backgrounds background = backgroundsFor(pictures.background, reason);
    std::shared_ptr<LookPicture> hover =
        pictures.hover != 0 ? resources_.look(pictures.hover, reason) : nullptr;
    std::shared_ptr<LookPicture> active =
        pictures.active != 0 ? resources_.look(pictures.active, reason) : nullptr;
    if ((background.plain.isNull() && background.sharp.isNull()) || (pictures.hover != 0 && !hover) ||
        (pictures.active != 0 && !active)) {
        failure_ = reason;
        return false;
    }
    background_ = std::move(background.plain);
    hover_ = std::move(hover);
    active_ = std::move(active);
    pictures_ = pictures;
    sharp_ = {};
    sharp_.background = std::move(background.sharp);
    update();
    return true;
}

SkinnedWindow::~SkinnedWindow()
{
    receiver_.close();
}

void SkinnedWindow::centreOnPrimaryScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    const QRect full = screen->geometry();
    const Rect place =
        openingPlace({full.left(), full.top(), full.right() + 1, full.bottom() + 1}, width(), height());
    move(place.left, place.top);
}

SkinElement* SkinnedWindow::element(int identifier)
{
    // Asked some sixty times for every recorded key: the slot found last
    // time first, the whole table only when that slot holds another.
    constexpr int kRememberedIdentifiers = 4096;
    const bool remembered = identifier > 0 && identifier < kRememberedIdentifiers;
    const auto index = static_cast<std::size_t>(identifier);
    if (remembered && index < slotOf_.size()) {
        const std::size_t slot = slotOf_[index];
        if (slot < elements_.size() && elements_[slot].identifier == identifier)
            return &elements_[slot];
    }
    for (std::size_t slot = 0; slot < elements_.size(); ++slot) {
        if (elements_[slot].identifier != identifier)
            continue;
        if (remembered) {
            if (index >= slotOf_.size())
                slotOf_.resize(index + 1, elements_.size());
            slotOf_[index] = slot;
        }
        return &elements_[slot];
    }
    return nullptr;
}

HitCode SkinnedWindow::hitTestAt(QPoint point)
{
    lastPointer_ = point;
    const HitResult result = hitTest(elements_, point.x(), point.y(), width(), height(), liveElements());
    if (hoverRepaints_) {
        for (const Rect& changed : result.invalidated)
            update(QRect(changed.left, changed.top, changed.width(), changed.height()));
    }
    pointerMoved();
    return result.code;
}

int SkinnedWindow::releaseAt(QPoint point)
{
    const SkinElement* target = clickTarget(elements_, point.x(), point.y(), liveElements());
    if (target == nullptr)
        return 0;
    const int identifier = target->identifier;
    elementClicked(identifier);
    return identifier;
}

void SkinnedWindow::setWaiting(bool waiting)
{
    if (waiting == waiting_)
        return;
    waiting_ = waiting;
    if (waiting)
        setCursor(Qt::BusyCursor);
    else
        unsetCursor();
    waitingChanged();
}

void SkinnedWindow::done(int result)
{
    receiver_.close();
    QDialog::done(result);
}

bool SkinnedWindow::event(QEvent* event)
{
    if (const PostedMessage* posted = PostedMessageEvent::messageOf(event)) {
        messagePosted(*posted);
        return true;
    }
    return QDialog::event(event);
}

void SkinnedWindow::copyFrom(QPainter& painter, const QImage& picture, Rect rect)
{
    if (picture.isNull() || rect.width() <= 0 || rect.height() <= 0)
        return;
    // A sharp picture holds devicePixelRatio() pixels per window pixel.
    const qreal ratio = picture.devicePixelRatio();
    const QRectF area(rect.left, rect.top, rect.width(), rect.height());
    painter.drawImage(
        area, picture,
        QRectF(area.left() * ratio, area.top() * ratio, area.width() * ratio, area.height() * ratio));
}

void SkinnedWindow::drawLabel(QPainter& painter, const SkinElement& element, Rect rect) const
{
    const char* label = element.label.in(language_);
    if (label == nullptr || *label == '\0')
        return;
    painter.setFont(resources_.font(element.fontIndex));
    painter.setPen(toQColor(element.active ? element.activeTextColour : element.textColour));
    drawTextLine(painter, QRect(rect.left, rect.top, rect.width(), rect.height()),
                 Qt::AlignHCenter | Qt::AlignTop, label);
}

void SkinnedWindow::drawTextLine(QPainter& painter, const QRect& area, int flags, std::string_view utf8,
                                 Qt::TextElideMode elide) const
{
    textLines_.draw(painter, area, flags, utf8, elide);
}

QString SkinnedWindow::text(const Bilingual& sentence) const
{
    return tr60::text(sentence, language_);
}

SkinnedWindow::Backgrounds SkinnedWindow::backgroundsFor(int id, std::string& reason) const
{
    Backgrounds found;
    if (devicePixelRatioF() > 1.0)
        found.sharp = resources_.sharpBitmap(id);
    if (found.sharp.isNull())
        found.plain = resources_.bitmap(id, reason);
    return found;
}

const QImage& SkinnedWindow::shownBackground()
{
    loadSharpPictures();
    if (!sharp_.background.isNull() && devicePixelRatioF() > 1.0)
        return sharp_.background;
    // Moved to a screen of one pixel per window pixel: the plain one after all.
    if (background_.isNull())
        background_ = resources_.bitmap(pictures_.background);
    return background_;
}

void SkinnedWindow::loadSharpPictures()
{
    // Only a screen with more than one pixel per window pixel pays for them.
    if (sharp_.loaded || devicePixelRatioF() <= 1.0)
        return;
    sharp_.loaded = true;
    sharp_.background = resources_.sharpBitmap(pictures_.background);
    std::string ignored; // without its sharp twin a look is shown enlarged
    if (pictures_.hover != 0)
        sharp_.hover = resources_.look(TR60RES_DOUBLE_SIZE_OFFSET + pictures_.hover, ignored);
    if (pictures_.active != 0)
        sharp_.active = resources_.look(TR60RES_DOUBLE_SIZE_OFFSET + pictures_.active, ignored);
}

LookPicture* SkinnedWindow::shown(const std::shared_ptr<LookPicture>& look,
                                  const std::shared_ptr<LookPicture>& sharp) const
{
    return !sharp || devicePixelRatioF() <= 1.0 ? look.get() : sharp.get();
}

void SkinnedWindow::copyLook(QPainter& painter, LookPicture* look, Rect rect)
{
    if (look == nullptr || rect.height() <= 0)
        return;
    // Rows in the look's own pixels, one more for the edge of a scaled copy.
    const auto ratio = static_cast<int>(look->ratio());
    copyFrom(painter, look->withRows(rect.top * ratio, rect.bottom * ratio + 1), rect);
}

bool SkinnedWindow::repaints(Rect rect) const
{
    return repainted_ == nullptr ||
           repainted_->intersects(QRect(rect.left, rect.top, rect.width(), rect.height()));
}

void SkinnedWindow::paintElements(QPainter& painter)
{
    const ElementFilter live = liveElements();
    for (const SkinElement& item : elements_) {
        if (!item.inUse() || !live(item))
            continue;
        // Outside the region to repaint nothing shows; laying out its text
        // would still cost (a recorded key repaints a few rows, not 200).
        if (!repaints(item.rectangle))
            continue;
        paintUnder(painter, item);
        if (item.active)
            copyLook(painter, shown(active_, sharp_.active), item.rectangle);
        else if (item.isPicture() && item.rectangle.contains(lastPointer_.x(), lastPointer_.y()))
            copyLook(painter, shown(hover_, sharp_.hover), item.rectangle);
        if (item.textOnly)
            drawLabel(painter, item, item.rectangle);
        paintOver(painter, item);
    }
}

void SkinnedWindow::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // Translucent (Wayland): what lies outside the outline stays clear.
    if (testAttribute(Qt::WA_TranslucentBackground))
        painter.setClipRegion(mask());
    painter.drawImage(0, 0, shownBackground());
    repainted_ = &event->region();
    paintElements(painter);
    paintAfterElements(painter);
    repainted_ = nullptr;
}

QImage SkinnedWindow::render()
{
    QImage image(size(), QImage::Format_RGB32);
    QWidget::render(&image);
    return image;
}

void SkinnedWindow::styleChildControl(QWidget* control, int fontIndex) const
{
    QPalette palette = control->palette();
    const QColor text(255, 111, 0);
    // A box that takes no input (the macro's cycles with a held play mode)
    // shows it greyed, as the desktop's disabled text, not as one that does.
    const QColor disabledText(109, 109, 109);
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText}) {
        palette.setColor(role, text);
        palette.setColor(QPalette::Disabled, role, disabledText);
    }
    palette.setBrush(QPalette::Base, resources_.backgroundBrush());
    palette.setBrush(QPalette::Window, resources_.backgroundBrush());
    control->setPalette(palette);
    control->setAutoFillBackground(true);
    control->setFont(resources_.font(fontIndex));
}

void SkinnedWindow::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (press_ == Press::manualDrag) {
        move(event->globalPosition().toPoint() - dragOffset_);
        return;
    }
    hitTestAt(point);
}

void SkinnedWindow::mousePressEvent(QMouseEvent* event)
{
    press_ = Press::none;
    if (event->button() != Qt::LeftButton)
        return QDialog::mousePressEvent(event);
    const QPoint point = event->position().toPoint();
    switch (hitTestAt(point)) {
    case HitCode::client:
        press_ = Press::element;
        break;
    case HitCode::caption:
        // Without a window manager (or one without _NET_WM_MOVERESIZE) the
        // system move is refused; then the window follows the pointer itself.
        if (windowHandle() == nullptr || !windowHandle()->startSystemMove()) {
            press_ = Press::manualDrag;
            dragOffset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
        }
        break;
    default:
        // The sizing bands: the picture's size is fixed, so they do nothing.
        break;
    }
}

void SkinnedWindow::mouseReleaseEvent(QMouseEvent* event)
{
    const Press press = press_;
    press_ = Press::none;
    if (event->button() != Qt::LeftButton)
        return QDialog::mouseReleaseEvent(event);
    if (press == Press::element)
        releaseAt(event->position().toPoint());
}

void SkinnedWindow::keyPressEvent(QKeyEvent* event)
{
    // Enter ends a dialog with OK, Escape with Cancel, as in any dialog. The
    // keypad's Enter comes with the keypad modifier and counts the same.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::NoModifier && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace tr60
