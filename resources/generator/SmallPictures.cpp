// The pictures that belong to no single window: the program icon (1), the
// scroll-bar skin (138) and the placeholders 132..137 and 144, which the
// program loads with the others but never draws. Each is drawn at the
// picture scale too, like the window pictures.
#include "resources/generator/Paint.h"
#include "resources/generator/Pictures.h"

#include <QLinearGradient>
#include <QPainterPath>

#include <cmath>

namespace tr60::gen {
namespace {

namespace sb = res::scrollbar;

enum class Arrow { Up, Down, Left, Right };

struct CellColours {
    QColor face, edge, ink;
};

CellColours coloursOfRow(int row)
{
    switch (row) {
    case 1:
        return {QColor(70, 73, 82), palette::kAccent, QColor(255, 255, 255)}; // hover
    case 2:
        return {QColor(200, 88, 10), QColor(255, 160, 80), QColor(255, 255, 255)}; // pressed
    default:
        return {QColor(50, 53, 60), QColor(78, 82, 92), QColor(190, 194, 204)}; // normal
    }
}

void drawArrowCell(QPainter& p, QRect cell, Arrow arrow, int row)
{
    const CellColours c = coloursOfRow(row);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.fillRect(cell, QColor(16, 17, 19));
    p.setPen(QPen(c.edge, 1));
    p.setBrush(c.face);
    p.drawRoundedRect(QRectF(cell).adjusted(1.5, 1.5, -1.5, -1.5), 3, 3);
    const QPointF m = QRectF(cell).center();
    const qreal a = cell.width() * 0.22;
    QPolygonF tri;
    switch (arrow) {
    case Arrow::Up:
        tri << m + QPointF(-a, a * 0.6) << m + QPointF(a, a * 0.6) << m + QPointF(0, -a * 0.7);
        break;
    case Arrow::Down:
        tri << m + QPointF(-a, -a * 0.6) << m + QPointF(a, -a * 0.6) << m + QPointF(0, a * 0.7);
        break;
    case Arrow::Left:
        tri << m + QPointF(a * 0.6, -a) << m + QPointF(a * 0.6, a) << m + QPointF(-a * 0.7, 0);
        break;
    case Arrow::Right:
        tri << m + QPointF(-a * 0.6, -a) << m + QPointF(-a * 0.6, a) << m + QPointF(a * 0.7, 0);
        break;
    }
    p.setPen(Qt::NoPen);
    p.setBrush(c.ink);
    p.drawPolygon(tri);
    p.restore();
}

// The thumb's middle is uniform along the bar, because the scroll bar
// repeats it; only the 3-pixel caps at both ends are rounded.
void drawThumbCell(QPainter& p, QRect cell, bool vertical, int row)
{
    const CellColours c = coloursOfRow(row);
    p.save();
    p.fillRect(cell, QColor(16, 17, 19));
    const int across = cell.width();
    // Caps: the first and last three pixels along the bar close the rod.
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(c.edge, 1));
    p.setBrush(c.face);
    if (vertical) {
        p.drawRoundedRect(QRectF(cell.left() + 2.5, cell.top() + 0.5, across - 5, 5), 2, 2);
        p.drawRoundedRect(QRectF(cell.left() + 2.5, cell.bottom() - 4.5, across - 5, 5), 2, 2);
    } else {
        p.drawRoundedRect(QRectF(cell.left() + 0.5, cell.top() + 2.5, 5, across - 5), 2, 2);
        p.drawRoundedRect(QRectF(cell.right() - 4.5, cell.top() + 2.5, 5, across - 5), 2, 2);
    }
    p.restore();
    // The middle, drawn last so the caps' inner edges do not leak into it:
    // one line of shade per picture pixel across the rod, so a sharp skin
    // shades it twice as finely.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    const int scale = pictureScale();
    const qreal line = 1.0 / scale;
    const qreal middle = (across - 1) / 2.0 + 0.5; // the rod's axis, in window pixels
    for (int i = 2 * scale; i < (across - 2) * scale; ++i) {
        // Edge lines at both sides, lighter towards the middle: a rounded rod.
        const bool edge = i < 3 * scale || i >= (across - 3) * scale;
        const qreal d = std::abs(2 * ((i + 0.5) * line) - 2 * middle);
        const QColor col = edge ? c.edge : c.face.lighter(static_cast<int>(125 - d * 3));
        const qreal at = i * line;
        if (vertical) {
            p.fillRect(QRectF(cell.left() + at, cell.top() + 3, line, cell.height() - 6), col);
        } else {
            p.fillRect(QRectF(cell.left() + 3, cell.top() + at, cell.width() - 6, line), col);
        }
    }
    p.restore();
}

// The track repeats along the bar, so it too is uniform in that direction.
void drawTrackCell(QPainter& p, QRect cell, bool vertical)
{
    p.fillRect(cell, QColor(16, 17, 19));
    const int mid = cell.width() / 2;
    const QColor groove(34, 36, 41);
    if (vertical) {
        p.fillRect(QRect(cell.left() + mid - 1, cell.top(), 2, cell.height()), groove);
    } else {
        p.fillRect(QRect(cell.left(), cell.top() + mid - 1, cell.width(), 2), groove);
    }
}

// A picture of `size` window pixels at the picture scale: the painter draws
// in window pixels, the picture holds `scale` pixels per window pixel.
QImage scaledPicture(res::Size size, QImage::Format format)
{
    const int scale = pictureScale();
    QImage img(size.width * scale, size.height * scale, format);
    img.setDevicePixelRatio(scale);
    return img;
}

QImage drawScrollBarSkin()
{
    QImage img = scaledPicture(sb::kSize, QImage::Format_RGB32);
    img.fill(QColor(16, 17, 19));
    QPainter p(&img);
    const int w = sb::kCell;
    for (int row = 0; row < 3; ++row) {
        auto cell = [&](int column) { return QRect(column * w, row * w, w, w); };
        drawArrowCell(p, cell(0), Arrow::Up, row);
        drawArrowCell(p, cell(1), Arrow::Down, row);
        drawThumbCell(p, cell(2), true, row);
        drawTrackCell(p, cell(3), true);
        drawArrowCell(p, cell(4), Arrow::Left, row);
        drawArrowCell(p, cell(5), Arrow::Right, row);
        drawThumbCell(p, cell(6), false, row);
        drawTrackCell(p, cell(7), false);
    }
    p.end();
    return img;
}

QImage drawPlaceholder()
{
    QImage img = scaledPicture(res::kUnusedSize, QImage::Format_RGB32);
    img.fill(QColor(30, 32, 36));
    return img;
}

} // namespace

QImage programIcon(int size)
{
    QImage img(size, size, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    // Drawn on a 256-unit square at any size, so every size is sharp.
    p.scale(size / 256.0, size / 256.0);
    const QRectF body(12, 12, 232, 232);
    QLinearGradient g(body.topLeft(), body.bottomLeft());
    g.setColorAt(0, QColor(52, 55, 63));
    g.setColorAt(1, QColor(18, 19, 22));
    p.setPen(QPen(QColor(96, 100, 112), 3));
    p.setBrush(g);
    p.drawRoundedRect(body, 48, 48);
    // Below 48 pixels the name would be a smudge: the keys fill the body.
    const bool withName = size >= 48;
    // Four keys by three, the middle one lit: a keyboard you program.
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 4; ++col) {
            const QRect cap = withName ? QRect(34 + col * 49, 38 + row * 42, 43, 36)
                                       : QRect(34 + col * 49, 48 + row * 56, 43, 48);
            drawKeyCap(p, cap, QString(), row == 1 && col == 2 ? Look::Active : Look::Normal);
        }
    }
    if (withName) {
        QFont f = uiFont(58, true);
        f.setLetterSpacing(QFont::AbsoluteSpacing, 2);
        p.setFont(f);
        p.setPen(QColor(240, 242, 246));
        p.drawText(QRectF(12, 164, 232, 70), Qt::AlignCenter, QStringLiteral("TR60"));
    }
    p.end();
    return img;
}

Pictures smallPictures()
{
    // The icon as its own size times the picture scale (512 pixels for 2).
    QImage icon = programIcon(res::kProgramIconSize.width * pictureScale());
    icon.setDevicePixelRatio(pictureScale());
    Pictures out{{res::kProgramIcon, std::move(icon)}, {sb::kSkin, drawScrollBarSkin()}};
    for (int id : res::kUnusedBitmaps)
        out.push_back({id, drawPlaceholder()});
    return out;
}

} // namespace tr60::gen
