// The backlight settings dialog (131) and the multi-key colour dialog
// (142, 143): the same keyboard at the backlight dialogs' own key table,
// with the key captions painted in. The windows frame every key in its
// colour 2 pixels outside its rectangle, so the caps keep clear of that.
#include "resources/generator/Paint.h"
#include "resources/generator/Pictures.h"

namespace tr60::gen {
namespace {

constexpr int kCornerRadius = 18;

void drawKeyboard(QPainter& p, Look look) {
    drawPlate(p, QRect(10, 90, 840, 324), 12);
    for (int i = 0; i < res::kKeyCount; ++i) {
        drawKeyCap(p, toQRect(res::kBacklightKeys[i]), QString::fromUtf8(res::kKeyLabels[i]), look);
    }
}

template <typename Buttons>
void drawButtons(QPainter& p, const Buttons& buttons, Look look) {
    for (const res::Element& e : buttons) {
        if (e.id == 88) {
            drawGlyphButton(p, toQRect(e.rect), Glyph::Close, look);
        } else {
            drawButton(p, toQRect(e.rect), look);
        }
    }
}

QImage drawBacklight() {
    namespace bl = res::backlight;
    WindowCanvas canvas(bl::kSize, bl::kColourKey, kCornerRadius);
    QPainter p(&canvas.image());
    drawBody(p, bl::kSize, kCornerRadius, 55);
    drawKeyBadge(p, QRectF(24, 17, 22, 22));
    drawButtons(p, bl::kButtons, Look::Normal);
    drawKeyboard(p, Look::Normal);
    p.end();
    return canvas.finish();
}

QImage drawMultiKey(Look look) {
    namespace mk = res::multikey;
    WindowCanvas canvas(mk::kSize, mk::kColourKey, kCornerRadius);
    QPainter p(&canvas.image());
    drawBody(p, mk::kSize, kCornerRadius, 44);
    drawKeyBadge(p, QRectF(24, 12, 22, 22));
    drawButtons(p, mk::kButtons, look);
    drawKeyboard(p, look);
    p.end();
    return canvas.finish();
}

}  // namespace

Pictures backlightPictures() {
    return {
        {res::backlight::kBackground, drawBacklight()},
        {res::multikey::kBackground, drawMultiKey(Look::Normal)},
        {res::multikey::kActive, drawMultiKey(Look::Active)},
    };
}

}  // namespace tr60::gen
