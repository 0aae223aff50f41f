#include "keyeditor/RecordingInput.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

#include <utility>

#include "app/Texts.h"
#include "device/KeyboardHook.h"

namespace tr60 {
namespace {

// X11 and Wayland both number keys as the kernel does, plus 8.
constexpr quint32 kNativeScanCodeOffset = 8;

bool onWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace

DesktopRecordingInput::DesktopRecordingInput() = default;

DesktopRecordingInput::~DesktopRecordingInput()
{
    stop();
}

std::optional<QString> DesktopRecordingInput::start(QWidget& window, WindowHandle handle,
                                                    const std::string& language)
{
    stop();
    const HookResult hook = InstallHook(handle);
    if (hook.ok())
        return std::nullopt;
    const std::optional<QString> grabFailure = startWindowGrab(window, handle, language);
    if (!grabFailure)
        return std::nullopt;
    return text(texts::kRecordingNoKeyboard, language) +
           QString::fromStdString(renderResult(hook, language)) + text(texts::kReasonSeparator, language) +
           *grabFailure;
}

std::optional<QString> DesktopRecordingInput::startWindowGrab(QWidget& window, WindowHandle handle,
                                                              const std::string& language)
{
    QWindow* native = window.windowHandle();
    focusOnly_ = onWayland();
    // Wayland grants no grab: the focused window gets the keys anyway.
    if (!focusOnly_ && (native == nullptr || !native->setKeyboardGrabEnabled(true)))
        return text(texts::kRecordingNoWindowGrab, language) +
               text(texts::kNameInBrackets, language).arg(QGuiApplication::platformName());
    keys_ = std::make_shared<QueuedKeySource>();
    const HookResult hook = InstallHook(handle, keys_);
    if (!hook.ok()) {
        keys_.reset();
        if (native != nullptr && !focusOnly_)
            native->setKeyboardGrabEnabled(false);
        return QString::fromStdString(renderResult(hook, language));
    }
    grabbed_ = &window;
    // Every key of the program comes here first, whichever widget has the
    // focus, and none types into the dialog while it records.
    QCoreApplication::instance()->installEventFilter(this);
    return std::nullopt;
}

void DesktopRecordingInput::stop()
{
    UninstallHook();
    releaseWindowGrab();
}

void DesktopRecordingInput::releaseWindowGrab()
{
    QWidget* const window = std::exchange(grabbed_, nullptr);
    if (window == nullptr)
        return;
    const bool focusOnly = std::exchange(focusOnly_, false);
    QCoreApplication::instance()->removeEventFilter(this);
    keys_.reset();
    if (QWindow* native = window->windowHandle(); native != nullptr && !focusOnly) {
        native->setKeyboardGrabEnabled(false);
        // The ungrab is only queued: a round trip sends it before anything
        // else happens, so the next key already goes where the user types.
        // The round trip handles events, a click that records again among
        // them: nothing of this grab is left for it to find.
        QGuiApplication::sync();
    }
}

bool DesktopRecordingInput::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
        return QObject::eventFilter(watched, event);
    // Taken where it is seen first (the window, before its widgets), and
    // stopped there: no shortcut fires, nothing is typed into the dialog.
    if (type == QEvent::ShortcutOverride)
        return true;
    const auto* key = static_cast<QKeyEvent*>(event);
    const quint32 scan = key->nativeScanCode();
    if (keys_ && scan >= kNativeScanCodeOffset) {
        const auto code = static_cast<std::uint16_t>(scan - kNativeScanCodeOffset);
        if (type == QEvent::KeyPress)
            keys_->push({code, key->isAutoRepeat() ? 2 : 1});
        else if (!key->isAutoRepeat()) // a repeat is a press with a release Qt makes up
            keys_->push({code, 0});
    }
    return true;
}

} // namespace tr60
