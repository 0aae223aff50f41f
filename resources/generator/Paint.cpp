#include "resources/generator/Paint.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace tr60::gen {

using namespace palette;

QRect toQRect(res::Rect r)
{
    return QRect(r.left, r.top, r.width(), r.height());
}

QColor toQColor(res::Rgb c)
{
    return QColor(c.red, c.green, c.blue);
}

namespace {

QPainterPath roundedOutline(res::Size size, int radius)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(0, 0, size.width, size.height), radius, radius);
    return path;
}

QLinearGradient vertical(QRectF r, const QColor& top, const QColor& bottom)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    return g;
}

QRectF inner(QRect r, qreal by)
{
    return QRectF(r).adjusted(by, by, -by, -by);
}

} // namespace

namespace {
int gPictureScale = 1;
} // namespace

void setPictureScale(int scale)
{
    gPictureScale = scale;
}

int pictureScale()
{
    return gPictureScale;
}

WindowCanvas::WindowCanvas(res::Size size, res::Rgb key, int cornerRadius)
    : image_(size.width * gPictureScale, size.height * gPictureScale, QImage::Format_RGB32),
      inside_(size.width, size.height, QImage::Format_Grayscale8), key_(toQColor(key))
{
    image_.fill(key_);
    inside_.fill(0);
    // The outline is decided once, without anti-aliasing and in window
    // pixels at every scale, so every pixel is either wholly body or wholly
    // colour key, and a picture drawn larger keeps the window's own outline.
    QPainter mask(&inside_);
    mask.setRenderHint(QPainter::Antialiasing, false);
    mask.fillPath(roundedOutline(size, cornerRadius), QColor(255, 255, 255));
    mask.end();
    if (gPictureScale != 1)
        inside_ = inside_.scaled(image_.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    // The body is laid under everything from that outline itself: a larger
    // picture's smooth strokes then blend into body colour at the edge,
    // never into the key colour (which would leave a tinted fringe).
    const QRgb base = kBodyBottom.rgb();
    for (int y = 0; y < image_.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image_.scanLine(y));
        const uchar* in = inside_.constScanLine(y);
        for (int x = 0; x < image_.width(); ++x) {
            if (in[x] != 0)
                line[x] = base;
        }
    }
    // Painters on the image draw in window pixels, the image holds `scale` per pixel.
    image_.setDevicePixelRatio(gPictureScale);
}

QImage WindowCanvas::finish()
{
    const QRgb key = key_.rgb();
    for (int y = 0; y < image_.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image_.scanLine(y));
        const uchar* in = inside_.constScanLine(y);
        for (int x = 0; x < image_.width(); ++x) {
            if (in[x] == 0) {
                line[x] = key;
            } else if ((line[x] | 0xFF000000u) == key) {
                // A body pixel may never vanish: nudge it off the key colour.
                line[x] = qRgb(qRed(key), qGreen(key), qBlue(key) > 0 ? qBlue(key) - 1 : 1);
            }
        }
    }
    return image_;
}

void drawBody(QPainter& p, res::Size size, int radius, int titleHeight)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    const QRectF all(0, 0, size.width, size.height);
    QPainterPath outline;
    outline.addRoundedRect(all, radius, radius);
    p.setClipPath(outline);
    p.fillRect(all, vertical(all, kBodyTop, kBodyBottom));
    if (titleHeight > 0) {
        const QRectF band(0, 0, size.width, titleHeight);
        p.fillRect(band, vertical(band, QColor(44, 47, 54), QColor(30, 32, 37)));
        p.setPen(QPen(QColor(10, 10, 12), 1));
        p.drawLine(QPointF(0, titleHeight - 0.5), QPointF(size.width, titleHeight - 0.5));
        p.setPen(QPen(QColor(62, 66, 75), 1));
        p.drawLine(QPointF(0, titleHeight + 0.5), QPointF(size.width, titleHeight + 0.5));
        // A thin accent line under the title band gives every window the same signature.
        QLinearGradient accent(0, 0, size.width, 0);
        accent.setColorAt(0, QColor(255, 122, 26, 0));
        accent.setColorAt(0.5, QColor(255, 122, 26, 200));
        accent.setColorAt(1, QColor(255, 122, 26, 0));
        p.fillRect(QRectF(size.width * 0.15, titleHeight - 2, size.width * 0.7, 1.5), accent);
    }
    p.setClipping(false);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kRim, 1.5));
    p.drawRoundedRect(all.adjusted(1, 1, -1, -1), radius - 1, radius - 1);
    p.setPen(QPen(QColor(0, 0, 0, 160), 1));
    p.drawRoundedRect(all.adjusted(2.5, 2.5, -2.5, -2.5), radius - 2.5, radius - 2.5);
    p.restore();
}

void drawDialogFrame(QPainter& p, res::Size size, int cornerRadius, int titleBand, QPointF badge)
{
    drawBody(p, size, cornerRadius, titleBand);
    drawKeyBadge(p, QRectF(badge, QSizeF(22, 22)));
}

res::Rect artOf(const res::Element& button, std::span<const res::Caption> captions)
{
    static const int lineHeight = [] {
        QFont captionFont;
        captionFont.setPixelSize(13);
        return QFontMetrics(captionFont).height();
    }();
    for (const res::Caption& caption : captions) {
        if (res::labels(caption.rect, button.rect))
            return res::captionedArt(button.rect, caption.rect, lineHeight);
    }
    return button.rect;
}

void drawButtons(QPainter& p, std::span<const res::Element> buttons, std::span<const res::Caption> captions,
                 int closeId, Look look)
{
    for (const res::Element& e : buttons) {
        if (e.id == closeId) {
            drawGlyphButton(p, toQRect(e.rect), Glyph::Close, look);
        } else {
            drawButton(p, toQRect(artOf(e, captions)), look);
        }
    }
}

void drawPlate(QPainter& p, QRect r, int radius)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    const QRectF f = QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(kPlateEdge, 1));
    p.setBrush(vertical(f, QColor(10, 11, 13), QColor(17, 18, 21)));
    p.drawRoundedRect(f, radius, radius);
    // Inner shadow along the top edge makes the plate sit below the body.
    p.setPen(QPen(QColor(0, 0, 0, 180), 2));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(f.left() + radius, f.top() + 2), QPointF(f.right() - radius, f.top() + 2));
    p.restore();
}

QFont uiFont(int pixelSize, bool bold)
{
    QFont f;
    f.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("WenQuanYi Micro Hei")});
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

QFont fittingFont(const QString& text, int pixelSize, int minPixelSize, int width, bool bold)
{
    for (int size = pixelSize; size > minPixelSize; --size) {
        const QFont f = uiFont(size, bold);
        if (QFontMetrics(f).horizontalAdvance(text) <= width)
            return f;
    }
    return uiFont(minPixelSize, bold);
}

namespace {
constexpr int kLegibleKeyLabelPixels = 9;
} // namespace

void drawKeyCap(QPainter& p, QRect r, const QString& label, Look look)
{
    p.save();
    p.setClipRect(r); // a look never spills over its element: the window copies exactly r
    p.setRenderHint(QPainter::Antialiasing, true);
    const QRectF skirt = QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5);
    const QRectF face = QRectF(r).adjusted(4, 3, -4, -7);

    QColor skirtTop(40, 42, 48), skirtBottom(26, 27, 31), faceTop(70, 73, 81), faceBottom(54, 57, 64);
    QColor edge(8, 8, 10), text = kLabel;
    if (look == Look::Hover) {
        skirtTop = QColor(54, 50, 46);
        skirtBottom = QColor(34, 30, 27);
        faceTop = QColor(86, 88, 96);
        faceBottom = QColor(66, 68, 75);
        edge = kAccent;
        text = QColor(255, 255, 255);
    } else if (look == Look::Active) {
        skirtTop = QColor(168, 70, 6);
        skirtBottom = QColor(120, 46, 2);
        faceTop = QColor(255, 150, 60);
        faceBottom = QColor(232, 104, 16);
        edge = QColor(90, 34, 0);
        text = QColor(32, 16, 4);
    }
    p.setPen(QPen(edge, look == Look::Hover ? 1.5 : 1));
    p.setBrush(vertical(skirt, skirtTop, skirtBottom));
    p.drawRoundedRect(skirt, 5, 5);
    if (look == Look::Hover) {
        // Soft glow inside the lit edge.
        p.setPen(QPen(QColor(255, 122, 26, 90), 3));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(skirt.adjusted(2, 2, -2, -2), 4, 4);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(vertical(face, faceTop, faceBottom));
    p.drawRoundedRect(face, 4, 4);
    // A highlight along the top of the face.
    p.setPen(QPen(QColor(255, 255, 255, look == Look::Active ? 90 : 40), 1));
    p.drawLine(QPointF(face.left() + 3, face.top() + 0.5), QPointF(face.right() - 3, face.top() + 0.5));

    p.setPen(text);
    const int room = static_cast<int>(face.width()) - 4;
    const int pixel = label.size() == 1 ? 15 : (label.size() <= 3 ? 12 : 11);
    // The layout's own label ("PrtScreen", "PgDown") on one line, in the
    // largest size that fits; below 9 pixels a label stops being legible, so
    // a longer one is drawn at 9 pixels and narrowed to the face instead.
    const QFont font = fittingFont(label, pixel, kLegibleKeyLabelPixels, room, label.size() <= 3);
    p.setFont(font);
    const int advance = QFontMetrics(font).horizontalAdvance(label);
    if (advance > room) {
        const qreal squeeze = static_cast<qreal>(room) / advance;
        p.translate(face.center().x(), 0);
        p.scale(squeeze, 1);
        p.translate(-face.center().x(), 0);
        const QRectF wide(face.center().x() - advance / 2.0 - 1, face.top(), advance + 2, face.height());
        p.drawText(wide, Qt::AlignCenter | Qt::TextSingleLine, label);
    } else {
        p.drawText(face, Qt::AlignCenter | Qt::TextSingleLine, label);
    }
    p.restore();
}

void drawButton(QPainter& p, QRect r, Look look, int radius)
{
    p.save();
    p.setClipRect(r); // a look never spills over its element: the window copies exactly r
    p.setRenderHint(QPainter::Antialiasing, true);
    // A raised face on a darker base: the 4-pixel lip below lowers the face's
    // middle to where the window's top-aligned caption sits.
    const QRectF all = QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5);
    const QRectF f = all.adjusted(0, 0, 0, -4);
    QColor top(64, 67, 75), bottom(42, 44, 50), edge(88, 92, 102), base(22, 23, 26);
    if (look == Look::Hover) {
        top = QColor(80, 83, 92);
        bottom = QColor(54, 56, 63);
        edge = kAccent;
        base = QColor(70, 34, 8);
    } else if (look == Look::Active) {
        top = QColor(214, 96, 14);
        bottom = QColor(150, 58, 4);
        edge = QColor(255, 160, 80);
        base = QColor(96, 36, 0);
    }
    p.setPen(QPen(QColor(0, 0, 0, 200), 1));
    p.setBrush(base);
    p.drawRoundedRect(all, radius, radius);
    p.setBrush(vertical(f, top, bottom));
    p.drawRoundedRect(f, radius, radius);
    p.setPen(QPen(edge, look == Look::Normal ? 1 : 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(f.adjusted(1, 1, -1, -1), radius - 1, radius - 1);
    p.setPen(QPen(QColor(255, 255, 255, 45), 1));
    p.drawLine(QPointF(f.left() + radius, f.top() + 2.5), QPointF(f.right() - radius, f.top() + 2.5));
    if (look == Look::Hover) {
        p.setPen(QPen(QColor(255, 122, 26, 70), 3));
        p.drawRoundedRect(f.adjusted(3, 3, -3, -3), radius - 2, radius - 2);
    }
    p.restore();
}

void drawTab(QPainter& p, QRect r, Look look, bool selected)
{
    drawButton(p, r, selected ? Look::Active : look, 7);
}

void drawListRow(QPainter& p, QRect r, Look look, bool even)
{
    p.save();
    p.setClipRect(r); // a look never spills over its element: the window copies exactly r
    p.setRenderHint(QPainter::Antialiasing, true);
    const QRectF f = QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5);
    if (look == Look::Active) {
        p.setPen(QPen(QColor(255, 160, 80), 1));
        p.setBrush(vertical(f, QColor(150, 62, 8), QColor(110, 42, 2)));
    } else if (look == Look::Hover) {
        p.setPen(QPen(kAccent, 1));
        p.setBrush(QColor(46, 44, 42));
    } else {
        p.setPen(QPen(QColor(34, 36, 41), 1));
        p.setBrush(even ? QColor(24, 25, 28) : QColor(29, 30, 34));
    }
    p.drawRoundedRect(f, 3, 3);
    p.restore();
}

void drawOption(QPainter& p, QRect r, Look look)
{
    drawButton(p, r, look == Look::Active ? Look::Normal : look, 6);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    const qreal d = 12;
    const QRectF dot(r.left() + 8, r.center().y() - d / 2 + 0.5, d, d);
    p.setPen(QPen(look == Look::Normal ? kMuted : kAccent, 1.5));
    p.setBrush(QColor(16, 17, 19));
    p.drawEllipse(dot);
    if (look == Look::Active) {
        QRadialGradient g(dot.center(), d / 2);
        g.setColorAt(0, QColor(255, 200, 140));
        g.setColorAt(1, kAccent);
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(dot.adjusted(3, 3, -3, -3));
    }
    p.restore();
}

void drawField(QPainter& p, QRect r)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(kPlateEdge, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(r).adjusted(-2.5, -2.5, 2.5, 2.5), 3, 3);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(r, kTextBox);
    p.setPen(QColor(0, 0, 0));
    p.drawLine(r.topLeft() + QPoint(0, -1), r.topRight() + QPoint(0, -1));
    p.restore();
}

void drawGroove(QPainter& p, QRect r)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(r, QColor(12, 12, 14));
    p.setPen(QColor(0, 0, 0));
    p.drawLine(r.left(), r.top(), r.right(), r.top());
    p.setPen(QColor(50, 53, 60));
    p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    // Faint tick marks every tenth of the way.
    p.setPen(QColor(30, 32, 36));
    for (int i = 1; i < 10; ++i) {
        const int x = r.left() + r.width() * i / 10;
        p.drawLine(x, r.top() + 4, x, r.bottom() - 4);
    }
    p.restore();
}

void drawBar(QPainter& p, QRect r)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    const QRectF f(r);
    p.fillRect(r, vertical(f, QColor(255, 170, 90), QColor(206, 84, 6)));
    // Diagonal stripes and a gloss on the upper half: a bar cut at any width still looks whole.
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setClipRect(r);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 28));
    for (int x = r.left() - r.height(); x < r.right(); x += 14) {
        QPolygonF stripe;
        stripe << QPointF(x, r.bottom() + 1) << QPointF(x + 6, r.bottom() + 1)
               << QPointF(x + 6 + r.height(), r.top()) << QPointF(x + r.height(), r.top());
        p.drawPolygon(stripe);
    }
    p.fillRect(QRectF(f.left(), f.top(), f.width(), f.height() / 2), QColor(255, 255, 255, 40));
    p.setPen(QColor(255, 220, 180));
    p.drawLine(QPointF(f.left(), f.top() + 0.5), QPointF(f.right(), f.top() + 0.5));
    p.restore();
}

void drawGlyph(QPainter& p, QRectF r, Glyph glyph, const QColor& colour)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    const qreal s = std::min(r.width(), r.height());
    const QPointF c = r.center();
    QPen pen(colour, std::max(1.5, s / 9), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    switch (glyph) {
    case Glyph::Close: {
        const qreal h = s * 0.24;
        p.drawLine(c + QPointF(-h, -h), c + QPointF(h, h));
        p.drawLine(c + QPointF(-h, h), c + QPointF(h, -h));
        break;
    }
    case Glyph::Hide: {
        const qreal h = s * 0.26;
        p.drawLine(c + QPointF(-h, h * 0.8), c + QPointF(h, h * 0.8));
        break;
    }
    case Glyph::Help: {
        QFont f = uiFont(static_cast<int>(s * 0.62), true);
        p.setFont(f);
        p.drawText(r, Qt::AlignCenter, QStringLiteral("?"));
        break;
    }
    case Glyph::Globe: {
        const qreal rad = s * 0.36;
        pen.setWidthF(std::max(1.2, s / 14));
        p.setPen(pen);
        p.drawEllipse(c, rad, rad);
        p.drawEllipse(c, rad * 0.42, rad);
        p.drawLine(c + QPointF(-rad, 0), c + QPointF(rad, 0));
        p.drawLine(c + QPointF(0, -rad), c + QPointF(0, rad));
        const qreal dy = rad * 0.55, dx = std::sqrt(rad * rad - dy * dy);
        p.drawLine(c + QPointF(-dx, -dy), c + QPointF(dx, -dy));
        p.drawLine(c + QPointF(-dx, dy), c + QPointF(dx, dy));
        break;
    }
    case Glyph::Record: {
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawEllipse(c, s * 0.22, s * 0.22);
        break;
    }
    }
    p.restore();
}

void drawGlyphButton(QPainter& p, QRect r, Glyph glyph, Look look)
{
    p.save();
    p.setClipRect(r); // a look never spills over its element: the window copies exactly r
    p.setRenderHint(QPainter::Antialiasing, true);
    const QRectF f = inner(r, 0.5);
    QColor top(56, 59, 67), bottom(38, 40, 46), edge(84, 88, 98), ink = kLabel;
    const bool danger = glyph == Glyph::Close;
    if (look == Look::Hover) {
        top = danger ? QColor(214, 62, 48) : QColor(80, 83, 92);
        bottom = danger ? QColor(160, 36, 26) : QColor(54, 56, 63);
        edge = danger ? QColor(255, 130, 110) : kAccent;
        ink = QColor(255, 255, 255);
    } else if (look == Look::Active) {
        top = QColor(214, 96, 14);
        bottom = QColor(150, 58, 4);
        edge = QColor(255, 160, 80);
        ink = QColor(255, 255, 255);
    }
    p.setPen(QPen(QColor(0, 0, 0, 200), 1));
    p.setBrush(vertical(f, top, bottom));
    p.drawRoundedRect(f, 5, 5);
    p.setPen(QPen(edge, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(f.adjusted(1, 1, -1, -1), 4, 4);
    p.restore();
    drawGlyph(p, QRectF(r), glyph, ink);
}

void drawKeyBadge(QPainter& p, QRectF cap)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    const qreal h = cap.height();
    p.setPen(QPen(QColor(90, 34, 0), 1));
    p.setBrush(vertical(cap, QColor(255, 150, 60), QColor(210, 90, 10)));
    p.drawRoundedRect(cap, h * 0.2, h * 0.2);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 70));
    p.drawRoundedRect(cap.adjusted(h * 0.16, h * 0.12, -h * 0.16, -h * 0.3), h * 0.12, h * 0.12);
    p.restore();
}

void drawMiniKeyboard(QPainter& p, QRectF r)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(QColor(70, 74, 84), 1.5));
    p.setBrush(QColor(16, 17, 20));
    p.drawRoundedRect(r, 5, 5);
    constexpr int kColumns = 10, kRows = 3;
    const qreal pad = 5, gap = 2;
    const qreal keyW = (r.width() - 2 * pad - (kColumns - 1) * gap) / kColumns;
    const qreal keyH = (r.height() - 2 * pad - (kRows - 1) * gap) / kRows;
    p.setPen(Qt::NoPen);
    for (int row = 0; row < kRows; ++row) {
        for (int col = 0; col < kColumns; ++col) {
            const bool lit = row == 1 && col == 6;
            p.setBrush(lit ? kAccent : QColor(58, 61, 69));
            p.drawRoundedRect(
                QRectF(r.left() + pad + col * (keyW + gap), r.top() + pad + row * (keyH + gap), keyW, keyH),
                1.5, 1.5);
        }
    }
    p.restore();
}

void drawWordMark(QPainter& p, QPoint origin, int height)
{
    const QRectF cap(origin.x(), origin.y(), height, height);
    drawKeyBadge(p, cap);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    QFont f = uiFont(static_cast<int>(height * 0.92), true);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    p.setFont(f);
    p.setPen(QColor(236, 238, 242));
    const QRectF text(cap.right() + height * 0.35, origin.y() - height * 0.1, height * 4, height * 1.2);
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("TR60"));
    p.restore();
}

} // namespace tr60::gen
