// The texts of the key settings dialog's list rows, laid out once: a record
// row is repainted for every key recorded (the list scrolls by a row each
// time), and shaping its text again each time costs more than all the rest
// of the step. A row is drawn exactly as
//   drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
//            fontMetrics().elidedText(text, Qt::ElideRight, area.width()))
// draws it, with the painter's font and pen.
#pragma once

#include <QFont>
#include <QTextLayout>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class QPainter;
class QRect;

namespace tr60 {

class RowTextCache {
public:
    void draw(QPainter& painter, const QRect& area, const std::string& text);

private:
    struct Line {
        std::unique_ptr<QTextLayout> layout; // one line, glyphs kept
        qreal width = 0;
        qreal height = 0;
    };
    // The texts elided to one width.
    struct Width {
        int width = 0;
        std::unordered_map<std::string, Line> lines;
    };
    // Null where drawText lays the text out otherwise (control characters,
    // right to left).
    const Line* lineFor(QPainter& painter, int width, const std::string& text);

    QFont font_;
    std::vector<Width> widths_;
    std::size_t count_ = 0;
};

} // namespace tr60
