// The two small dialogs with a bar: the progress dialog and the firmware
// update dialog. Both show the empty groove in their background picture
// and the full bar in their hover and active pictures, from which the
// window copies as much of the bar as the progress has reached.
#include "resources/generator/Paint.h"
#include "resources/generator/Pictures.h"

namespace tr60::gen {
namespace {

constexpr int kCornerRadius = 16;
constexpr int kTitleBand = 55;

void drawBarSlot(QPainter& p, res::Rect bar, Look look)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(palette::kPlateEdge, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(toQRect(bar)).adjusted(-3.5, -3.5, 3.5, 3.5), 4, 4);
    p.restore();
    if (look == Look::Normal) {
        drawGroove(p, toQRect(bar));
    } else {
        drawBar(p, toQRect(bar));
    }
}

QImage drawProgress(Look look)
{
    namespace pr = res::progress;
    WindowCanvas canvas(pr::kSize, pr::kColourKey, kCornerRadius);
    QPainter p(&canvas.image());
    drawDialogFrame(p, pr::kSize, kCornerRadius, kTitleBand, QPointF(22, 17));
    drawButtons(p, pr::kButtons, pr::kCaptions, 89, look);
    drawMiniKeyboard(p, QRectF(140, 68, 90, 36));
    drawBarSlot(p, pr::kBar, look);
    p.end();
    return canvas.finish();
}

QImage drawFirmware(Look look)
{
    namespace fw = res::firmware;
    WindowCanvas canvas(fw::kSize, fw::kColourKey, kCornerRadius);
    QPainter p(&canvas.image());
    drawDialogFrame(p, fw::kSize, kCornerRadius, kTitleBand, QPointF(22, 17));
    drawButtons(p, fw::kButtons, fw::kCaptions, 89, look);
    drawField(p, toQRect(fw::kVersionBox));
    drawField(p, toQRect(fw::kPathBox));
    drawBarSlot(p, fw::kBar, look);
    p.end();
    return canvas.finish();
}

} // namespace

Pictures progressPictures()
{
    namespace pr = res::progress;
    return {
        {pr::kBackground, drawProgress(Look::Normal)},
        {pr::kHover, drawProgress(Look::Hover)},
        {pr::kActive, drawProgress(Look::Active)},
    };
}

Pictures firmwarePictures()
{
    namespace fw = res::firmware;
    return {
        {fw::kBackground, drawFirmware(Look::Normal)},
        {fw::kHover, drawFirmware(Look::Hover)},
        {fw::kActive, drawFirmware(Look::Active)},
    };
}

} // namespace tr60::gen
