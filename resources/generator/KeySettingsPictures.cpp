// The key settings dialog: seven pages, each with its own background,
// hover and active picture (bitmaps 107..127 in page order). Pages 1 to 3
// hold lists and buttons whose texts the window draws; pages 4 to 7 hold
// function tiles whose names are part of the picture.
#include "resources/generator/Paint.h"
#include "resources/generator/Pictures.h"

#include <QPainterPath>

#include <span>

namespace tr60::gen {
namespace {

namespace ks = res::keysettings;

constexpr int kCornerRadius = 20;
constexpr int kTitleBand = 50;

void drawRows(QPainter& p, std::span<const res::Element> rows, Look look)
{
    bool even = true;
    for (const res::Element& row : rows) {
        drawListRow(p, toQRect(row.rect), look, even);
        even = !even;
    }
}

// A list: its plate, its rows and the channel its scroll bar sits in.
void drawList(QPainter& p, std::span<const res::Element> rows, res::Rect scrollBar, Look look)
{
    const res::Rect first = rows.front().rect, last = rows.back().rect;
    drawPlate(
        p,
        QRect(first.left - 6, first.top - 6, scrollBar.right - first.left + 12, last.bottom - first.top + 12),
        8);
    p.fillRect(toQRect(scrollBar), QColor(16, 17, 19));
    drawRows(p, rows, look);
}

void drawRecordButton(QPainter& p, res::Rect r, Look look)
{
    drawButton(p, toQRect(r), look);
    const QColor dot = look == Look::Active ? QColor(255, 255, 255) : QColor(230, 60, 50);
    drawGlyph(p, QRectF(r.left + 4, r.top + (r.height() - 22) / 2.0, 22, 22), Glyph::Record, dot);
}

// A page's own elements, each centred on the caption the window draws over it.
void drawElementsOf(QPainter& p, std::span<const res::Element> buttons,
                    std::span<const res::Caption> captions, Look look)
{
    for (const res::Element& e : buttons) {
        const int id = e.id;
        const bool option =
            id == 101 || id == 102 || id == 201 || id == 208 || id == 209 || id == 203 || id == 210;
        const bool record = id == 104 || id == 107 || id == 207 || id == 302;
        const res::Rect art = artOf(e, captions);
        if (option) {
            drawOption(p, toQRect(art), look);
        } else if (record) {
            drawRecordButton(p, art, look);
        } else if (id == 103) {
            drawListRow(p, toQRect(art), look, true);
        } else {
            drawButton(p, toQRect(art), look);
        }
    }
}

void drawHeader(QPainter& p, const ks::GroupHeader& h)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    const QRect r = toQRect(h.rect);
    const QString zh = QString::fromUtf8(h.text.zh), en = QString::fromUtf8(h.text.en);
    p.setFont(uiFont(14, true));
    p.setPen(palette::kAccent);
    const int zhWidth = p.fontMetrics().horizontalAdvance(zh);
    p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, zh);
    p.setFont(uiFont(12));
    p.setPen(palette::kMuted);
    const QRect enRect = r.adjusted(zhWidth + 10, 0, 0, 0);
    p.drawText(enRect, Qt::AlignLeft | Qt::AlignVCenter, en);
    const int lineStart = enRect.left() + p.fontMetrics().horizontalAdvance(en) + 12;
    p.setPen(QPen(QColor(60, 63, 72), 1));
    p.drawLine(QPointF(lineStart, r.center().y() + 0.5), QPointF(r.right(), r.center().y() + 0.5));
    p.restore();
}

// The three power functions get a picture of their own each.
void drawPowerSymbol(QPainter& p, QRectF r, int id, const QColor& ink)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    const QPointF c = r.center();
    const qreal s = std::min(r.width(), r.height()) * 0.5;
    p.setPen(QPen(ink, 4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    if (id == 701) { // wake: a rising sun
        p.drawEllipse(c, s * 0.36, s * 0.36);
        for (int i = 0; i < 8; ++i) {
            QTransform t;
            t.translate(c.x(), c.y());
            t.rotate(45.0 * i);
            p.drawLine(t.map(QPointF(0, -s * 0.6)), t.map(QPointF(0, -s * 0.82)));
        }
    } else if (id == 702) { // sleep: a crescent moon
        QPainterPath moon;
        moon.addEllipse(c, s * 0.7, s * 0.7);
        QPainterPath bite;
        bite.addEllipse(c + QPointF(s * 0.38, -s * 0.3), s * 0.6, s * 0.6);
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawPath(moon.subtracted(bite));
    } else { // power: the ring with a bar
        p.drawArc(QRectF(c.x() - s * 0.7, c.y() - s * 0.7, s * 1.4, s * 1.4), 120 * 16, -240 * 16);
        p.drawLine(c + QPointF(0, -s * 0.85), c + QPointF(0, -s * 0.15));
    }
    p.restore();
}

void drawTile(QPainter& p, const ks::FunctionTile& t, Look look)
{
    const QRect r = toQRect(t.rect);
    drawButton(p, r, look);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    const QString zh = QString::fromUtf8(t.name.zh), en = QString::fromUtf8(t.name.en);
    const QColor main = look == Look::Normal ? palette::kLabel : QColor(255, 255, 255);
    const QColor sub = look == Look::Active ? QColor(255, 228, 200) : palette::kMuted;
    const bool big = r.height() > 60;
    if (big) {
        drawPowerSymbol(p, QRectF(r.left(), r.top() + 14, r.width(), r.height() * 0.5), t.id, main);
    }
    const bool oneLine = en == zh;
    const int zhTop = big ? r.bottom() - 58 : (oneLine ? r.top() + 9 : r.top() + 4);
    p.setFont(fittingFont(zh, big ? 18 : 14, 9, r.width() - 12, true));
    p.setPen(main);
    p.drawText(QRect(r.left() + 6, zhTop, r.width() - 12, big ? 26 : 18), Qt::AlignCenter, zh);
    if (!oneLine) {
        p.setFont(fittingFont(en, big ? 13 : 10, 7, r.width() - 12, false));
        p.setPen(sub);
        p.drawText(QRect(r.left() + 6, zhTop + (big ? 26 : 18), r.width() - 12, big ? 20 : 14),
                   Qt::AlignCenter, en);
    }
    p.restore();
}

void drawFunctionPage(QPainter& p, std::span<const ks::GroupHeader> headers,
                      std::span<const ks::FunctionTile> tiles, Look look)
{
    for (const ks::GroupHeader& h : headers)
        drawHeader(p, h);
    for (const ks::FunctionTile& t : tiles)
        drawTile(p, t, look);
}

void drawPage1(QPainter& p, Look look)
{
    namespace pg = ks::page1;
    drawElementsOf(p, pg::kButtons, pg::kCaptions, look);
    drawList(p, pg::kLibraryRows, pg::kLibraryScrollBar, look);
    drawList(p, pg::kKeyRows, pg::kKeyScrollBar, look);
    drawField(p, toQRect(pg::kCombinationBox));
}

void drawPage2(QPainter& p, Look look)
{
    namespace pg = ks::page2;
    drawList(p, pg::kLibraryRows, pg::kLibraryScrollBar, look);
    drawList(p, pg::kStepRows, pg::kStepScrollBar, look);
    drawPlate(p, QRect(550, 128, 226, 236), 8);
    drawElementsOf(p, pg::kButtons, pg::kCaptions, look);
    drawField(p, toQRect(pg::kCyclesBox));
    drawField(p, toQRect(pg::kDelayBox));
    drawPlate(p, QRect(34, 436, 742, 54), 8);
}

void drawPage3(QPainter& p, Look look)
{
    namespace pg = ks::page3;
    drawList(p, pg::kLibraryRows, pg::kLibraryScrollBar, look);
    drawList(p, pg::kKeyRows, pg::kKeyScrollBar, look);
    drawPlate(p, QRect(550, 128, 226, 40), 8);
    drawElementsOf(p, pg::kButtons, pg::kCaptions, look);
    drawField(p, toQRect(pg::kDelayBox));
}

QImage drawPage(int page, Look look)
{
    WindowCanvas canvas(ks::kSize, ks::kColourKey, kCornerRadius);
    QPainter p(&canvas.image());
    drawDialogFrame(p, ks::kSize, kCornerRadius, kTitleBand, QPointF(24, 14));
    drawPlate(p, toQRect(ks::kContent), 12);
    for (const res::Element& e : ks::kCommon) {
        if (e.id == 97) {
            drawGlyphButton(p, toQRect(e.rect), Glyph::Close, look);
        } else if (e.id >= 90 && e.id <= 96) {
            drawTab(p, toQRect(artOf(e, ks::kCaptions)), look, e.id - 89 == page);
        } else {
            drawButton(p, toQRect(artOf(e, ks::kCaptions)), look);
        }
    }
    switch (page) {
    case 1:
        drawPage1(p, look);
        break;
    case 2:
        drawPage2(p, look);
        break;
    case 3:
        drawPage3(p, look);
        break;
    case 4:
        drawFunctionPage(p, ks::page4::kHeaders, ks::page4::kTiles, look);
        break;
    case 5:
        drawFunctionPage(p, ks::page5::kHeaders, ks::page5::kTiles, look);
        break;
    case 6:
        drawFunctionPage(p, ks::page6::kHeaders, ks::page6::kTiles, look);
        break;
    default:
        drawFunctionPage(p, ks::page7::kHeaders, ks::page7::kTiles, look);
        break;
    }
    p.end();
    return canvas.finish();
}

} // namespace

Pictures keySettingsPictures()
{
    Pictures out;
    for (int page = 1; page <= ks::kPageCount; ++page) {
        out.push_back({ks::background(page), drawPage(page, Look::Normal)});
        out.push_back({ks::hover(page), drawPage(page, Look::Hover)});
        out.push_back({ks::active(page), drawPage(page, Look::Active)});
    }
    return out;
}

} // namespace tr60::gen
