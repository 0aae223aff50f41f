#include "app/TextLineCache.h"

#include <QPainter>
#include <QTextOption>

#include <algorithm>
#include <iterator>

namespace tr60 {
namespace {

// Texts change with the language and the keyboard's state; past this many
// the cache starts again rather than grow.
constexpr std::size_t kMostLines = 512;
// The line width drawText gives a line it does not wrap.
constexpr qreal kUnwrappedWidth = 0x01000000;
constexpr int kHandled =
    Qt::AlignLeft | Qt::AlignHCenter | Qt::AlignTop | Qt::AlignVCenter | Qt::TextSingleLine;

// drawText turns these into spaces, tabs or line breaks; such texts are
// drawn by drawText itself.
bool laidOutSpecially(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        return c.unicode() < 0x20 || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
    });
}

} // namespace

void TextLineCache::draw(QPainter& painter, const QRect& area, int flags, const QString& text)
{
    // Right to left (the -reverse option, or a text that starts so while
    // the direction is left to the text) drawText aligns otherwise.
    const Qt::LayoutDirection direction = painter.layoutDirection();
    const bool leftToRight =
        direction == Qt::LeftToRight || (direction == Qt::LayoutDirectionAuto && !text.isRightToLeft());
    const bool handled = (flags & ~kHandled) == 0 && (flags & Qt::AlignHorizontal_Mask) != 0 &&
                         (flags & Qt::AlignVertical_Mask) != 0 && leftToRight;
    const Line* line = handled ? &lineFor(painter.font(), text) : nullptr;
    if (line == nullptr || !line->layout) {
        painter.drawText(area, flags | Qt::TextSingleLine, text);
        return;
    }
    // Where drawText puts the line and when it cuts it at the area's edges.
    const QRectF box(area);
    const bool centred = (flags & Qt::AlignHCenter) != 0;
    const qreal top = (flags & Qt::AlignVCenter) != 0 ? (box.height() - line->height) / 2 : 0;
    const qreal boundsLeft = centred ? (box.width() - line->width) / 2 : 0;
    const QRectF bounds(box.x() + boundsLeft, box.y() + top, line->width, line->height);
    const bool clipped = !box.contains(bounds);
    if (clipped) {
        painter.save();
        painter.setClipRect(area, Qt::IntersectClip);
    }
    const qreal left = centred ? (box.width() - line->advance) / 2 : 0;
    line->layout->lineAt(0).draw(&painter, QPointF(box.x() + left, box.y() + top));
    if (clipped)
        painter.restore();
}

const TextLineCache::Line& TextLineCache::lineFor(const QFont& font, const QString& text)
{
    if (count_ >= kMostLines) {
        fonts_.clear();
        count_ = 0;
    }
    auto sameFont =
        std::find_if(fonts_.begin(), fonts_.end(), [&font](const FontLines& f) { return f.font == font; });
    if (sameFont == fonts_.end()) {
        fonts_.emplace_back().font = font;
        sameFont = std::prev(fonts_.end());
    }
    auto [found, added] = sameFont->lines.try_emplace(text);
    Line& line = found->second;
    if (!added)
        return line;
    ++count_;
    if (laidOutSpecially(text))
        return line;
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft);
    option.setWrapMode(QTextOption::ManualWrap);
    line.layout = std::make_unique<QTextLayout>(text, font);
    line.layout->setTextOption(option);
    line.layout->setCacheEnabled(true);
    line.layout->beginLayout();
    QTextLine laid = line.layout->createLine();
    if (laid.isValid()) {
        laid.setLineWidth(kUnwrappedWidth);
        laid.setPosition(QPointF(0, 0));
        line.advance = laid.horizontalAdvance();
        line.width = laid.naturalTextWidth();
        line.height = laid.ascent() + laid.descent();
    }
    line.layout->endLayout();
    if (!laid.isValid())
        line.layout.reset();
    return line;
}

} // namespace tr60
