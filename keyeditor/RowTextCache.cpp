#include "keyeditor/RowTextCache.h"

#include <QPainter>
#include <QTextOption>

#include <algorithm>

namespace tr60 {
namespace {

constexpr int kRowFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
// A list holds 65,535 rows at most, but few of them are on screen at once;
// past this many the cache starts again rather than grow with the lists.
constexpr std::size_t kMostLines = 512;
// The line width drawText gives a line it does not wrap.
constexpr qreal kUnwrappedWidth = 0x01000000;

// drawText turns these into spaces or line breaks; such texts (only a
// hostile profile holds them) are drawn by drawText itself.
bool laidOutSpecially(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        return c.unicode() < 0x20 || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
    });
}

} // namespace

void RowTextCache::draw(QPainter& painter, const QRect& area, const std::string& text)
{
    const Line* line = lineFor(painter, area.width(), text);
    if (line == nullptr) {
        const QString shown = QString::fromStdString(text);
        painter.drawText(area, kRowFlags,
                         painter.fontMetrics().elidedText(shown, Qt::ElideRight, area.width()));
        return;
    }
    const QRectF box(area);
    const QPointF origin(box.x(), box.y() + (box.height() - line->height) / 2);
    // What does not fit is cut at the row's edges, as drawText cuts it.
    const bool clipped = line->width > box.width() || line->height > box.height();
    if (clipped) {
        painter.save();
        painter.setClipRect(area, Qt::IntersectClip);
    }
    line->layout->lineAt(0).draw(&painter, origin);
    if (clipped)
        painter.restore();
}

const RowTextCache::Line* RowTextCache::lineFor(QPainter& painter, int width, const std::string& text)
{
    // Right to left (the -reverse option) drawText aligns the rows to the
    // other side; such a window draws them itself.
    if (painter.layoutDirection() != Qt::LeftToRight)
        return nullptr;
    if (painter.font() != font_ || count_ >= kMostLines) {
        font_ = painter.font();
        widths_.clear();
        count_ = 0;
    }
    auto sameWidth =
        std::find_if(widths_.begin(), widths_.end(), [width](const Width& w) { return w.width == width; });
    if (sameWidth == widths_.end())
        sameWidth = widths_.insert(widths_.end(), Width{width, {}});
    auto found = sameWidth->lines.find(text);
    if (found != sameWidth->lines.end())
        return found->second.layout ? &found->second : nullptr;

    Line& line = sameWidth->lines[text];
    ++count_;
    const QString elided =
        painter.fontMetrics().elidedText(QString::fromStdString(text), Qt::ElideRight, width);
    if (laidOutSpecially(elided))
        return nullptr;
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft);
    line.layout = std::make_unique<QTextLayout>(elided, font_);
    line.layout->setTextOption(option);
    line.layout->setCacheEnabled(true);
    line.layout->beginLayout();
    QTextLine laid = line.layout->createLine();
    if (laid.isValid()) {
        laid.setLineWidth(kUnwrappedWidth);
        laid.setPosition(QPointF(0, 0));
        line.width = laid.naturalTextWidth();
        // drawText centres the line's exact height (height() rounds it up).
        line.height = laid.ascent() + laid.descent();
    }
    line.layout->endLayout();
    return &line;
}

} // namespace tr60
