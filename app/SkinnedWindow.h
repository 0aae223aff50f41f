// SkinnedWindow: the base of every window of the program.
//
// A window is a picture without a frame: its outline is the background
// picture minus the pixels of the colour key, it is as large as the picture
// and opens centred on the primary screen. It draws its elements itself,
// takes a click on the release of the button over a picture element, and is
// dragged by its body. Posted messages (0x465..0x468) reach it as events on
// the UI thread through its handle, which it gives up when it closes.
//
// A window lists its elements and pictures, acts on clicks and messages,
// and may add decorations under and over each element's look.
#pragma once

#include <QDialog>
#include <QImage>
#include <QPoint>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/PostedMessages.h"
#include "app/SkinElement.h"
#include "app/SkinResources.h"
#include "app/SkinRules.h"
#include "app/TextLineCache.h"
#include "app/Texts.h"

class QPainter;
class QRegion;

namespace tr60 {

struct SkinPictures {
    int background = 0;
    int hover = 0;  // 0: the window has no hover picture
    int active = 0; // 0: no active picture
};

class SkinnedWindow : public QDialog {
public:
    // Loads the pictures; when the background is missing, ok() is false and
    // failure() says why (the window must not be shown then).
    SkinnedWindow(const SkinResources& resources, SkinPictures pictures, std::uint32_t colourKey,
                  std::size_t elementCount, const std::string& language, QWidget* parent = nullptr);
    // `language` is borrowed: the configuration's language string.
    ~SkinnedWindow() override;

    bool ok() const { return failure_.empty(); }
    const std::string& failure() const { return failure_; }

    WindowHandle handle() const { return receiver_.handle(); }

    // The window's element array (fixed size, empty slots have identifier -1).
    std::vector<SkinElement>& elements() { return elements_; }
    const std::vector<SkinElement>& elements() const { return elements_; }
    SkinElement* element(int identifier);

    // The hit test for a point in client coordinates: stores it as the last
    // pointer position, updates hover flags and repaints what changed.
    HitCode hitTestAt(QPoint point);
    QPoint lastPointer() const { return lastPointer_; }

    // The click dispatch for a button release at a client point; returns the
    // identifier acted on, 0 for none.
    int releaseAt(QPoint point);

    // The language the labels are drawn in, read at every paint.
    const std::string& language() const { return language_; }
    // A sentence of the text table in the window's language.
    QString text(const Bilingual& sentence) const;

    // A command of this window waits for an earlier transfer to end
    // (IdleWait): the window stays live with a busy cursor and says so
    // (waitingChanged).
    void setWaiting(bool waiting);
    bool waiting() const { return waiting_; }

    // Ends the modal run and gives up the handle.
    void done(int result) override;

    // Paints the whole window into an image of its size (tests, benchmarks).
    QImage render();
    using QDialog::render;

    // Child controls the window places: the shared text colours and font
    // (grey text while a control is disabled).
    void styleChildControl(QWidget* control, int fontIndex = kDefaultFontIndex) const;

protected:
    // What a click on element `identifier` does.
    virtual void elementClicked(int identifier) = 0;
    // A posted message of the platform layer arrived.
    virtual void messagePosted(const PostedMessage&) {}
    // Decorations under and over an element's look.
    virtual void paintUnder(QPainter&, const SkinElement&) {}
    virtual void paintOver(QPainter&, const SkinElement&) {}
    // Drawn after every element (the progress bar).
    virtual void paintAfterElements(QPainter&) {}
    // The window started or stopped waiting: it shows so (its text).
    virtual void waitingChanged() {}
    // The hit test stored a new pointer position (windows that show what
    // lies under the pointer update here, never while painting).
    virtual void pointerMoved() {}
    // Windows with pages answer their filter.
    virtual ElementFilter liveElements() const { return everyElement; }

    // Whether a change of hover flag repaints the element (on by default; the
    // backlight dialog draws no hover look and keeps it off).
    void setHoverRepaints(bool repaints) { hoverRepaints_ = repaints; }

    const SkinResources& resources() const { return resources_; }
    // Windows with pages show another page's pictures; the outline stays
    // that of the first background. False, with failure() set, when one is
    // missing (the pictures shown stay as they were).
    bool setPictures(SkinPictures pictures);
    // While a paint runs: whether `rect` meets the region it repaints (what
    // is drawn elsewhere does not show); true outside painting.
    bool repaints(Rect rect) const;
    // Draws an element's label for the language, centred, top-aligned.
    void drawLabel(QPainter& painter, const SkinElement& element, Rect rect) const;
    // Draws one line of UTF-8 text as drawText(area, flags |
    // Qt::TextSingleLine, text) does (elided to the area's width unless
    // `elide` is ElideNone), laid out once (TextLineCache).
    void drawTextLine(QPainter& painter, const QRect& area, int flags, std::string_view utf8,
                      Qt::TextElideMode elide = Qt::ElideNone) const;
    // Copies a rectangle of a picture onto the window at the same place.
    static void copyFrom(QPainter& painter, const QImage& picture, Rect rect);
    void repaintAll() { update(); }

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void paintElements(QPainter& painter);
    // The pictures drawn at twice the size, on screens that show more than
    // one pixel per window pixel; masks, hit tests and rectangles stay in
    // window pixels and come from the pictures themselves.
    void loadSharpPictures();
    // A background as this screen shows it: only the sharp twin where the
    // screen has two pixels per window pixel and the library has one, else
    // the plain picture.
    struct Backgrounds {
        QImage plain, sharp;
    };
    Backgrounds backgroundsFor(int id, std::string& reason) const;
    // The background to paint, unpacking the plain one if the window has
    // come to a screen of one pixel per window pixel.
    const QImage& shownBackground();
    LookPicture* shown(const std::shared_ptr<LookPicture>& look,
                       const std::shared_ptr<LookPicture>& sharp) const;
    // Copies an element's rectangle of a look onto the window.
    static void copyLook(QPainter& painter, LookPicture* look, Rect rect);
    void centreOnPrimaryScreen();

    const SkinResources& resources_;
    const std::string& language_;
    SkinPictures pictures_;
    QImage background_;                  // null while the sharp one is shown instead
    std::shared_ptr<LookPicture> hover_; // null: the window has no hover look
    std::shared_ptr<LookPicture> active_;
    struct {
        bool loaded = false;
        QImage background; // null where the library has none
        std::shared_ptr<LookPicture> hover, active;
    } sharp_;
    std::vector<SkinElement> elements_;
    mutable TextLineCache textLines_;
    // element(): the slot each identifier was last found in, checked before
    // it is trusted (windows fill and renumber their tables themselves).
    std::vector<std::size_t> slotOf_;
    const QRegion* repainted_ = nullptr; // during paintEvent
    std::string failure_;
    QPoint lastPointer_{0, 0};
    bool hoverRepaints_ = true;
    bool waiting_ = false;
    PostedMessageReceiver receiver_;

    enum class Press { none, element, manualDrag };
    Press press_ = Press::none;
    QPoint dragOffset_;
};

// A Windows colour value (red in the lowest byte) as a QColor.
QColor toQColor(std::uint32_t colour);

} // namespace tr60
