#include "backlight/BkLightMultiSelectDialog.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

#include "app/Prompts.h"
#include "backlight/BacklightKeys.h"
#include "resources/PictureLayout.h"

namespace tr60 {
namespace {

namespace layout = res::multikey;

constexpr std::size_t kFirstKeySlot = layout::kButtons.size() + layout::kCaptions.size();
static_assert(kFirstKeySlot + kKeyCount == kMultiKeyElementCount);

// Pure red is the window's colour key: a frame of that colour would be a
// hole, so it is drawn one step greener.
constexpr std::uint32_t kColourKey = rgb(layout::kColourKey);
constexpr std::uint32_t kColourKeyStandIn = rgb(255, 1, 0);

bool touches(Rect a, Rect b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

} // namespace

CTR51DialogBkLightMultiSelect::CTR51DialogBkLightMultiSelect(const SkinResources& resources,
                                                             const std::string& language, Prompts& prompts,
                                                             MultiKeyExchange& exchange, QWidget* parent)
    : SkinnedWindow(resources, {layout::kBackground, 0, layout::kActive}, kColourKey, kMultiKeyElementCount,
                    language, parent),
      prompts_(prompts), exchange_(exchange), colours_(exchange.colours)
{
    if (!ok())
        return;
    fillElements();
}

void CTR51DialogBkLightMultiSelect::fillElements()
{
    auto& table = elements();
    fillBacklightElements(table, layout::kButtons, layout::kCaptions);
    // The selection starts as the exchange area holds it (cleared by the
    // settings dialog before each opening).
    for (int key = 1; key <= kKeyCount; ++key)
        table[kFirstKeySlot + static_cast<std::size_t>(key - 1)].active = selected(key);
}

void CTR51DialogBkLightMultiSelect::setSelected(int key, bool on)
{
    exchange_.selected[static_cast<std::size_t>(key)] = on;
    if (SkinElement* item = element(elementIdOfKey(key)))
        item->active = on;
}

void CTR51DialogBkLightMultiSelect::elementClicked(int identifier)
{
    if (identifier == multikeyid::kClose) {
        reject();
    } else if (identifier == multikeyid::kSetColour) {
        // Cancelled: the dialog stays open with its selection.
        if (const std::optional<QColor> picked = prompts_.colour(this, QColor(0, 0, 0))) {
            exchange_.chosen = toKeyColour(*picked);
            accept();
        }
    } else if (const int key = keyOfElementId(identifier); key != 0) {
        setSelected(key, !selected(key));
        repaintAll();
    }
}

void CTR51DialogBkLightMultiSelect::paintUnder(QPainter& painter, const SkinElement& element)
{
    if (element.keyNumber <= 0)
        return;
    QColor colour = toQColor(colours_[element.keyNumber]);
    if (colour.rgb() == toQColor(kColourKey).rgb())
        colour = toQColor(kColourKeyStandIn);
    paintKeyFrame(painter, element.rectangle, colour);
}

std::optional<Rect> CTR51DialogBkLightMultiSelect::band() const
{
    if (bandState_ != Band::dragging)
        return std::nullopt;
    return Rect{std::min(bandStart_.x(), bandEnd_.x()), std::min(bandStart_.y(), bandEnd_.y()),
                std::max(bandStart_.x(), bandEnd_.x()) + 1, std::max(bandStart_.y(), bandEnd_.y()) + 1};
}

void CTR51DialogBkLightMultiSelect::paintAfterElements(QPainter& painter)
{
    const std::optional<Rect> r = band();
    if (!r)
        return;
    painter.setPen(QPen(QColor(255, 255, 255), 1, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(r->left, r->top, r->width() - 1, r->height() - 1);
}

void CTR51DialogBkLightMultiSelect::selectTouched(Rect area)
{
    for (int key = 1; key <= kKeyCount; ++key) {
        if (touches(area, backlightKeyRect(key)))
            setSelected(key, true);
    }
}

void CTR51DialogBkLightMultiSelect::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::LeftButton && backlightKeyboardArea().contains(point.x(), point.y())) {
        // Over the keyboard a press starts a click or a rubber band, never
        // a window move.
        hitTestAt(point);
        bandState_ = Band::pressed;
        bandStart_ = bandEnd_ = point;
        return;
    }
    bandState_ = Band::none;
    SkinnedWindow::mousePressEvent(event);
}

void CTR51DialogBkLightMultiSelect::mouseMoveEvent(QMouseEvent* event)
{
    if (bandState_ == Band::none)
        return SkinnedWindow::mouseMoveEvent(event);
    bandEnd_ = event->position().toPoint();
    if (bandState_ == Band::pressed &&
        (bandEnd_ - bandStart_).manhattanLength() >= QApplication::startDragDistance())
        bandState_ = Band::dragging;
    hitTestAt(bandEnd_);
    if (bandState_ == Band::dragging)
        repaintAll();
}

void CTR51DialogBkLightMultiSelect::mouseReleaseEvent(QMouseEvent* event)
{
    if (bandState_ == Band::none || event->button() != Qt::LeftButton)
        return SkinnedWindow::mouseReleaseEvent(event);
    bandEnd_ = event->position().toPoint();
    const std::optional<Rect> dragged = band();
    bandState_ = Band::none;
    if (dragged) {
        selectTouched(*dragged);
        repaintAll();
        return;
    }
    // A plain click: the key under the release toggles.
    releaseAt(bandEnd_);
}

} // namespace tr60
