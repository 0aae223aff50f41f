// The main window: keyboard picture, command row, layer and language
// switches, the frame around the summary box.
#include "resources/generator/Paint.h"
#include "resources/generator/Pictures.h"

#include <QLinearGradient>

#include <algorithm>

namespace tr60::gen {
namespace {

namespace mw = res::mainwindow;

constexpr int kCornerRadius = 26;
constexpr int kTitleBand = 80;

// Lamps under the layer indicators; they light in the active picture only,
// so the window lights the one whose indicator it marks active.
void drawLayerLamp(QPainter& p, res::Rect indicator, int y, Look look)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    const QRectF lamp(indicator.left + 14, y, indicator.width() - 28, 3);
    const bool lit = look == Look::Active;
    if (lit) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 230, 90, 60));
        p.drawRoundedRect(lamp.adjusted(-3, -2, 3, 2), 3, 3);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(lit ? palette::kSignal : QColor(48, 52, 58));
    p.drawRoundedRect(lamp, 1.5, 1.5);
    p.restore();
}

// The layer switch: a slot with a knob, up for the upper layer, down (and
// lit) for the lower one. It keeps 6 pixels clear at the top of its
// rectangle, which the upper indicator's rectangle overlaps.
void drawLayerSwitch(QPainter& p, res::Rect r, Look look)
{
    p.save();
    p.setClipRect(toQRect(r));
    p.setRenderHint(QPainter::Antialiasing, true);
    const QRectF slot(r.left + 10, r.top + 8, r.width() - 20, r.height() - 13);
    QColor edge = look == Look::Hover ? palette::kAccent : QColor(70, 74, 84);
    p.setPen(QPen(edge, look == Look::Hover ? 1.5 : 1));
    QLinearGradient g(slot.topLeft(), slot.bottomLeft());
    if (look == Look::Active) {
        g.setColorAt(0, QColor(120, 46, 2));
        g.setColorAt(1, QColor(200, 86, 8));
    } else {
        g.setColorAt(0, QColor(12, 13, 15));
        g.setColorAt(1, QColor(24, 25, 29));
    }
    p.setBrush(g);
    p.drawRoundedRect(slot, slot.width() / 2, slot.width() / 2);
    if (look == Look::Hover) {
        p.setPen(QPen(QColor(255, 122, 26, 80), 3));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(slot.adjusted(-2, -2, 2, 2), slot.width() / 2 + 2, slot.width() / 2 + 2);
    }
    const qreal d = slot.width() - 6;
    const qreal y = look == Look::Active ? slot.bottom() - 3 - d : slot.top() + 3;
    const QRectF knob(slot.left() + 3, y, d, d);
    QLinearGradient k(knob.topLeft(), knob.bottomLeft());
    k.setColorAt(0, QColor(226, 228, 234));
    k.setColorAt(1, QColor(150, 154, 162));
    p.setPen(QPen(QColor(0, 0, 0, 160), 1));
    p.setBrush(k);
    p.drawEllipse(knob);
    // Grip lines on the knob.
    p.setPen(QPen(QColor(90, 94, 102), 1));
    for (int i = -1; i <= 1; ++i) {
        const qreal ly = knob.center().y() + i * 3;
        p.drawLine(QPointF(knob.left() + 5, ly), QPointF(knob.right() - 5, ly));
    }
    p.restore();
}

void drawLanguageSwitch(QPainter& p, res::Rect r, Look look)
{
    drawButton(p, toQRect(r), look);
    const QColor ink = look == Look::Normal ? palette::kMuted : QColor(255, 255, 255);
    const qreal glyph = std::min(21, r.height() - 6);
    drawGlyph(p, QRectF(r.left + 6, r.top + (r.height() - glyph) / 2.0, glyph, glyph), Glyph::Globe, ink);
}

QImage drawMainWindow(Look look)
{
    WindowCanvas canvas(mw::kSize, mw::kColourKey, kCornerRadius);
    QPainter p(&canvas.image());
    drawBody(p, mw::kSize, kCornerRadius, kTitleBand);
    drawWordMark(p, QPoint(40, 24), 32);
    // The subtitle (mw::kSubtitle) is the window's to draw, in either language.
    p.setRenderHint(QPainter::Antialiasing, true);

    for (const res::Element& e : mw::kButtons) {
        switch (e.id) {
        case 85:
            drawLanguageSwitch(p, artOf(e, mw::kCaptions), look);
            break;
        case 87:
            drawGlyphButton(p, toQRect(e.rect), Glyph::Help, look);
            break;
        case 88:
            drawGlyphButton(p, toQRect(e.rect), Glyph::Hide, look);
            break;
        case 89:
            drawGlyphButton(p, toQRect(e.rect), Glyph::Close, look);
            break;
        case 97:
            break; // drawn on the layer panel below
        default:
            drawButton(p, toQRect(artOf(e, mw::kCaptions)), look);
            break;
        }
    }

    // Layer panel: indicators 77 and 78 with the switch between them.
    drawPlate(p, QRect(44, 170, 82, 150), 10);
    drawLayerLamp(p, mw::kUpperIndicator, 200, look);
    drawLayerLamp(p, mw::kLowerIndicator, 300, look);
    drawLayerSwitch(p, mw::kButtons[11].rect, look);

    // The keyboard.
    drawPlate(p, QRect(158, 154, 844, 324), 12);
    for (const KeyLayout& key : kKeyTable)
        drawKeyCap(p, toQRect(key.rect), QString::fromUtf8(key.label), look);

    // The summary box: the program's own text box fills the inner rectangle.
    drawPlate(p, QRect(36, 494, 936, 168), 12);
    drawField(p, toQRect(mw::kSummaryBox));

    p.end();
    return canvas.finish();
}

} // namespace

Pictures mainWindowPictures()
{
    return {
        {mw::kBackground, drawMainWindow(Look::Normal)},
        {mw::kHover, drawMainWindow(Look::Hover)},
        {mw::kActive, drawMainWindow(Look::Active)},
    };
}

} // namespace tr60::gen
