// Single-line texts laid out once: a window's full repaint draws every
// caption and its subtitle, and the key settings dialog repaints its list
// rows for every key recorded; shaping their texts again each time costs
// more than copying all of the window's pictures. A text is drawn exactly as
//   drawText(area, flags | Qt::TextSingleLine, text)
// draws it, with the painter's font and pen, for the flags that the windows
// use: AlignLeft or AlignHCenter with AlignTop or AlignVCenter. With an
// elide mode other than ElideNone, the text drawn is
//   fontMetrics().elidedText(text, elide, area.width()).
#pragma once

#include <QFont>
#include <QTextLayout>

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

class QPainter;
class QRect;

namespace tr60 {

class TextLineCache {
public:
    // `utf8` is the text in UTF-8, as the windows keep their texts.
    void draw(QPainter& painter, const QRect& area, int flags, std::string_view utf8,
              Qt::TextElideMode elide = Qt::ElideNone);

private:
    struct Line {
        std::unique_ptr<QTextLayout> layout; // null: drawText lays it out otherwise
        qreal advance = 0;
        qreal width = 0;
        qreal height = 0;
        bool rightToLeft = false; // the text drawn starts right to left
    };
    struct Utf8Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    // The lines of one font, elided to one width (0 when not elided).
    struct Group {
        QFont font;
        Qt::TextElideMode elide = Qt::ElideNone;
        int width = 0;
        std::unordered_map<std::string, Line, Utf8Hash, std::equal_to<>> lines;
    };
    const Line& lineFor(QPainter& painter, int width, std::string_view utf8, Qt::TextElideMode elide);

    std::deque<Group> groups_; // a window uses a few fonts and row widths
    std::size_t count_ = 0;
};

} // namespace tr60
