// The drawing vocabulary shared by every picture: one palette, the window
// body with its colour-key outline, key caps, buttons, glyphs and fields.
// Every window is drawn three times (normal, hover, active) by the same
// code, so the three pictures agree everywhere outside the elements.
#pragma once

#include "resources/PictureLayout.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>

#include <span>

namespace tr60::gen {

enum class Look { Normal, Hover, Active };

namespace palette {
inline const QColor kBodyTop{34, 36, 41};
inline const QColor kBodyBottom{20, 21, 24};
inline const QColor kRim{78, 82, 92};
inline const QColor kPlate{13, 14, 16};
inline const QColor kPlateEdge{52, 55, 62};
inline const QColor kTextBox{20, 20, 20}; // the child controls' own background
inline const QColor kAccent{255, 122, 26};
inline const QColor kAccentDark{196, 82, 8};
inline const QColor kLabel{218, 221, 228};
inline const QColor kMuted{128, 133, 144};
inline const QColor kSignal{0, 230, 90}; // layer lamp
} // namespace palette

QRect toQRect(res::Rect r);
QColor toQColor(res::Rgb c);

// Pixels per window pixel of the pictures WindowCanvas makes: 1, or 2 for
// the sharp pictures of screens with a device pixel ratio of 2.
void setPictureScale(int scale);
int pictureScale();

// A picture of the given size whose pixels outside the rounded body are
// exactly `key`; `finish` must be called once drawing is done, to put back
// pure key pixels outside the outline (anti-aliased strokes may have
// touched them) and to keep body pixels off the key colour.
class WindowCanvas {
public:
    WindowCanvas(res::Size size, res::Rgb key, int cornerRadius);
    QImage& image() { return image_; }
    QImage finish();

private:
    QImage image_;
    QImage inside_; // 1 = inside the outline
    QColor key_;
};

// The rounded body with rim and a title band of `titleHeight` pixels.
void drawBody(QPainter& p, res::Size size, int cornerRadius, int titleHeight);

// A dialog's body with its title band and the badge at the left of the title.
void drawDialogFrame(QPainter& p, res::Size size, int cornerRadius, int titleBand, QPointF badge);

// Where a button's art lies: a button that one of `captions` labels has it
// centred on the line the window draws that caption on (in the programs'
// 13-pixel caption font), as large as its rectangle allows; any other fills
// its rectangle. The rectangle stays what the window hit-tests and lights.
res::Rect artOf(const res::Element& button, std::span<const res::Caption> captions);

// A dialog's buttons: the one with `closeId` carries the close glyph, the
// others are plain buttons whose captions the window draws, each centred
// on its caption.
void drawButtons(QPainter& p, std::span<const res::Element> buttons, std::span<const res::Caption> captions,
                 int closeId, Look look);

// A recessed plate behind keys or lists.
void drawPlate(QPainter& p, QRect r, int radius);

// A key cap filling exactly `r`, label centred on its top face.
void drawKeyCap(QPainter& p, QRect r, const QString& label, Look look);

// A push button without caption (the window draws it): face, edge, state.
void drawButton(QPainter& p, QRect r, Look look, int radius = 6);

// A tab: selected tabs look like active buttons joined to the page.
void drawTab(QPainter& p, QRect r, Look look, bool selected);

// A selectable list row (library rows, record rows).
void drawListRow(QPainter& p, QRect r, Look look, bool even);

// An option with a round indicator at its left; the caption comes from the window.
void drawOption(QPainter& p, QRect r, Look look);

// An inset field for a text box the window places there.
void drawField(QPainter& p, QRect r);

// The progress groove, and the full bar that a window copies from.
void drawGroove(QPainter& p, QRect r);
void drawBar(QPainter& p, QRect r);

enum class Glyph { Close, Help, Hide, Globe, Record };
// A small square button carrying a glyph (no caption).
void drawGlyphButton(QPainter& p, QRect r, Glyph glyph, Look look);
// Just the glyph, in `colour`, centred in `r`.
void drawGlyph(QPainter& p, QRectF r, Glyph glyph, const QColor& colour);

// Fonts: DejaVu Sans for Latin text, WenQuanYi Micro Hei for Chinese.
QFont uiFont(int pixelSize, bool bold = false);

// The largest font up to `pixelSize` whose rendering of `text` fits `width`.
QFont fittingFont(const QString& text, int pixelSize, int minPixelSize, int width, bool bold);

// A small orange key cap, the program's badge.
void drawKeyBadge(QPainter& p, QRectF cap);

// A small keyboard drawn in outline, its keys in a grid, one of them lit.
void drawMiniKeyboard(QPainter& p, QRectF r);

// The TR60 word mark with a small key glyph, its top left at `origin`.
void drawWordMark(QPainter& p, QPoint origin, int height);

} // namespace tr60::gen
