#include "app/TextLineCache.h"

#include <QPainter>
#include <QString>
#include <QTextOption>

#include <algorithm>
#include <iterator>

namespace tr60 {
namespace {

// Texts change with the language, the keyboard's state and the lists'
// contents (a list holds 65,535 rows, few of them on screen at once); past
// this many lines the cache starts again rather than grow.
constexpr std::size_t kMostLines = 512;
// The line width drawText gives a line it does not wrap.
constexpr qreal kUnwrappedWidth = 0x01000000;
constexpr int kHandled =
    Qt::AlignLeft | Qt::AlignHCenter | Qt::AlignTop | Qt::AlignVCenter | Qt::TextSingleLine;

QString shownText(QPainter& painter, int width, std::string_view utf8, Qt::TextElideMode elide)
{
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    return elide == Qt::ElideNone ? text : painter.fontMetrics().elidedText(text, elide, width);
}

// drawText turns these into spaces, tabs or line breaks; such texts (in
// the lists, only a hostile profile holds them) are drawn by drawText itself.
bool laidOutSpecially(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        return c.unicode() < 0x20 || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
    });
}

} // namespace

void TextLineCache::draw(QPainter& painter, const QRect& area, int flags, std::string_view utf8,
                         Qt::TextElideMode elide)
{
    // Right to left (the -reverse option, or a text that starts so while
    // the direction is left to the text) drawText aligns otherwise.
    const Qt::LayoutDirection direction = painter.layoutDirection();
    const bool handled = (flags & ~kHandled) == 0 && (flags & Qt::AlignHorizontal_Mask) != 0 &&
                         (flags & Qt::AlignVertical_Mask) != 0 && direction != Qt::RightToLeft;
    const Line* line = handled ? &lineFor(painter, area.width(), utf8, elide) : nullptr;
    if (line == nullptr || !line->layout || (direction == Qt::LayoutDirectionAuto && line->rightToLeft)) {
        painter.drawText(area, flags | Qt::TextSingleLine, shownText(painter, area.width(), utf8, elide));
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

const TextLineCache::Line& TextLineCache::lineFor(QPainter& painter, int width, std::string_view utf8,
                                                  Qt::TextElideMode elide)
{
    if (count_ >= kMostLines) {
        groups_.clear();
        count_ = 0;
    }
    if (elide == Qt::ElideNone)
        width = 0;
    const QFont& font = painter.font();
    auto group = std::find_if(groups_.begin(), groups_.end(), [&](const Group& g) {
        return g.width == width && g.elide == elide && g.font == font;
    });
    if (group == groups_.end()) {
        Group& added = groups_.emplace_back();
        added.font = font;
        added.elide = elide;
        added.width = width;
        group = std::prev(groups_.end());
    }
    if (auto found = group->lines.find(utf8); found != group->lines.end())
        return found->second;

    Line& line = group->lines[std::string(utf8)];
    ++count_;
    const QString shown = shownText(painter, width, utf8, elide);
    line.rightToLeft = shown.isRightToLeft();
    if (laidOutSpecially(shown))
        return line;
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft);
    option.setWrapMode(QTextOption::ManualWrap);
    line.layout = std::make_unique<QTextLayout>(shown, group->font);
    line.layout->setTextOption(option);
    line.layout->setCacheEnabled(true);
    line.layout->beginLayout();
    QTextLine laid = line.layout->createLine();
    if (laid.isValid()) {
        laid.setLineWidth(kUnwrappedWidth);
        laid.setPosition(QPointF(0, 0));
        line.advance = laid.horizontalAdvance();
        line.width = laid.naturalTextWidth();
        // drawText centres the line's exact height (height() rounds it up).
        line.height = laid.ascent() + laid.descent();
    }
    line.layout->endLayout();
    if (!laid.isValid())
        line.layout.reset();
    return line;
}

} // namespace tr60
