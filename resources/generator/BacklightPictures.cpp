// The backlight settings dialog (131) and the multi-key colour dialog
// (142, 143): the same keyboard at the backlight dialogs' own key table,
// with the key captions painted in. The windows frame every key in its
// colour 2 pixels outside its rectangle, so the caps keep clear of that.
#include "resources/generator/Paint.h"
#include "resources/generator/Pictures.h"

#include <QLinearGradient>

namespace tr60::gen {
namespace {

constexpr int kCornerRadius = 18;

void drawKeyboard(QPainter& p, Look look)
{
    drawPlate(p, QRect(10, 90, 840, 324), 12);
    for (int i = 0; i < res::kKeyCount; ++i) {
        drawKeyCap(p, toQRect(res::kBacklightKeys[i]), QString::fromUtf8(kKeyTable[i].label), look);
    }
}

// A thin rainbow under the title: this is where the colours are made.
void drawSpectrum(QPainter& p, QRectF line)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    QLinearGradient g(line.topLeft(), line.topRight());
    for (int i = 0; i <= 6; ++i)
        g.setColorAt(i / 6.0, QColor::fromHsv((i * 60) % 360, 220, 230));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(line, 1.5, 1.5);
    p.restore();
}

QImage drawBacklight()
{
    namespace bl = res::backlight;
    WindowCanvas canvas(bl::kSize, bl::kColourKey, kCornerRadius);
    QPainter p(&canvas.image());
    drawDialogFrame(p, bl::kSize, kCornerRadius, 55, QPointF(24, 17));
    drawButtons(p, bl::kButtons, bl::kCaptions, 88, Look::Normal);
    drawSpectrum(p, QRectF(40, 70, 790, 3));
    drawKeyboard(p, Look::Normal);
    p.end();
    return canvas.finish();
}

QImage drawMultiKey(Look look)
{
    namespace mk = res::multikey;
    WindowCanvas canvas(mk::kSize, mk::kColourKey, kCornerRadius);
    QPainter p(&canvas.image());
    drawDialogFrame(p, mk::kSize, kCornerRadius, 44, QPointF(24, 12));
    drawButtons(p, mk::kButtons, mk::kCaptions, 88, look);
    drawKeyboard(p, look);
    p.end();
    return canvas.finish();
}

} // namespace

Pictures backlightPictures()
{
    return {
        {res::backlight::kBackground, drawBacklight()},
        {res::multikey::kBackground, drawMultiKey(Look::Normal)},
        {res::multikey::kActive, drawMultiKey(Look::Active)},
    };
}

} // namespace tr60::gen
