// How the key settings dialog takes the keyboard while it records: every key
// event goes to the dialog (message 0x466 through its handle) and to no
// other program, until stop().
#pragma once

#include <QObject>
#include <QString>

#include <memory>
#include <optional>
#include <string>

#include "platform/WindowHandle.h"

class QWidget;

namespace tr60 {

class QueuedKeySource;

class RecordingInput {
public:
    virtual ~RecordingInput() = default;
    // Takes the keyboard for `window`; the reason, in `language`, when it
    // cannot (nothing is taken then).
    virtual std::optional<QString> start(QWidget& window, WindowHandle handle,
                                         const std::string& language) = 0;
    // Gives the keyboard back; nothing when it was not taken.
    virtual void stop() = 0;
    // True while keys reach the recording only when the window has the
    // focus (Wayland lets no client grab the keyboard).
    virtual bool focusOnly() const = 0;
};

// The keyboard hook on the keyboard event devices; where none may be opened,
// the window system's keyboard grab on the recording window (under X11 every
// key of the display, under Wayland the keys typed into the focused window),
// each key's native scan code (X keycode = Linux key code + 8) fed through
// the same hook.
class DesktopRecordingInput final : public QObject, public RecordingInput {
public:
    DesktopRecordingInput();
    ~DesktopRecordingInput() override;
    std::optional<QString> start(QWidget& window, WindowHandle handle, const std::string& language) override;
    void stop() override;
    bool focusOnly() const override { return focusOnly_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::optional<QString> startWindowGrab(QWidget& window, WindowHandle handle, const std::string& language);
    void releaseWindowGrab();

    QWidget* grabbed_ = nullptr; // the window holding the window-system grab
    std::shared_ptr<QueuedKeySource> keys_;
    bool focusOnly_ = false;
};

} // namespace tr60
