// Single-line texts laid out once: a window's full repaint draws every
// caption and its subtitle, and shaping their text again each time costs
// more than copying all of its pictures. A text is drawn exactly as
//   drawText(area, flags | Qt::TextSingleLine, text)
// draws it, with the painter's font and pen, for the flags that the
// windows use: AlignLeft or AlignHCenter with AlignTop or AlignVCenter.
#pragma once

#include <QFont>
#include <QString>
#include <QTextLayout>

#include <deque>
#include <map>
#include <memory>

class QPainter;
class QRect;

namespace tr60 {

class TextLineCache {
public:
    void draw(QPainter& painter, const QRect& area, int flags, const QString& text);

private:
    struct Line {
        std::unique_ptr<QTextLayout> layout; // null: drawText lays it out otherwise
        qreal advance = 0;
        qreal width = 0;
        qreal height = 0;
    };
    struct FontLines {
        QFont font;
        std::map<QString, Line> lines;
    };
    const Line& lineFor(const QFont& font, const QString& text);

    std::deque<FontLines> fonts_; // a window uses a few fonts
    std::size_t count_ = 0;
};

} // namespace tr60
