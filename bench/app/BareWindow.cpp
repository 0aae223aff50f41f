// tr60_bare_window PICTURE SHARP_PICTURE [--captions] — the baseline that
// TR60's start is measured against (bench/app/compare-startup.sh): a
// frameless dialog cut to the main window's outline that paints the main
// window's picture and nothing else, the way a small Qt program would. It
// reads the PNG file the picture generator wrote, SHARP_PICTURE (twice the
// size) on a screen of two pixels per window pixel, and reports its first
// paint and repaints as TR60 does (app/StartupTrace.h).
// --captions also draws the main window's Chinese captions and subtitle
// over the picture with drawText, to show what text alone costs a window.
#include <QApplication>
#include <QBitmap>
#include <QDialog>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <chrono>
#include <cstdio>
#include <string_view>
#include <utility>

#include "app/StartupTrace.h"
#include "resources/PictureLayout.h"

namespace {

namespace layout = tr60::res::mainwindow;

class BareWindow final : public QDialog {
public:
    // Takes the picture over: it is held once, as the pixmap.
    BareWindow(QImage picture, bool captions)
        : QDialog(nullptr, Qt::Dialog | Qt::FramelessWindowHint), captions_(captions)
    {
        const QSize size(layout::kSize.width, layout::kSize.height);
        setFixedSize(size);
        const QColor key(layout::kColourKey.red, layout::kColourKey.green, layout::kColourKey.blue);
        // The outline in window pixels, whatever the picture's pixel ratio.
        setMask(QBitmap::fromImage(picture.createMaskFromColor(key.rgb(), Qt::MaskInColor).scaled(size)));
        setAttribute(Qt::WA_OpaquePaintEvent);
        picture_ = QPixmap::fromImage(std::move(picture));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.drawPixmap(0, 0, picture_);
        if (!captions_)
            return;
        QFont font;
        font.setPixelSize(13);
        painter.setFont(font);
        painter.setPen(QColor(200, 200, 200));
        for (const tr60::res::Caption& caption : layout::kCaptions)
            painter.drawText(toQRect(caption.rect), Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                             QString::fromUtf8(caption.text.zh));
        font.setPixelSize(layout::kSubtitleFont);
        painter.setFont(font);
        painter.drawText(toQRect(layout::kSubtitle.rect),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         QString::fromUtf8(layout::kSubtitle.text.zh));
    }

private:
    static QRect toQRect(tr60::res::Rect r) { return QRect(r.left, r.top, r.width(), r.height()); }

    QPixmap picture_;
    bool captions_;
};

} // namespace

int main(int argc, char** argv)
{
    const auto start = std::chrono::steady_clock::now();
    const bool captions = argc == 4 && std::string_view(argv[3]) == "--captions";
    if (argc != 3 && !captions) {
        std::fprintf(stderr, "usage: tr60_bare_window PICTURE SHARP_PICTURE [--captions]\n");
        return 2;
    }
    QApplication application(argc, argv);
    const bool sharp = application.devicePixelRatio() > 1;
    QImage picture(QString::fromLocal8Bit(argv[sharp ? 2 : 1]));
    if (picture.isNull()) {
        std::fprintf(stderr, "tr60_bare_window: cannot read %s\n", argv[sharp ? 2 : 1]);
        return 1;
    }
    picture.setDevicePixelRatio(sharp ? 2 : 1);
    BareWindow window(std::move(picture), captions);
    tr60::StartupTrace trace(start, "bare window");
    trace.watch(&window);
    window.show();
    return application.exec();
}
