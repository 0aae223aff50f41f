// What the backlight dialog tests share: the window fixture with a job
// runner and an opened simulated keyboard, a pointer that presses, drags and
// releases, and the running of a nested modal dialog.
#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>

#include <functional>
#include <memory>

#include "app/Application.h"
#include "backlight/BacklightKeys.h"
#include "tests/app/WindowFixture.h"

namespace tr60::testing {

class BacklightTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        ASSERT_TRUE(config->device.__createDev()) << config->device.lastError();
    }

    DialogContext context() { return {resources, *config, prompts, *jobs}; }

    static QPoint centreOfKey(int key)
    {
        const Rect r = backlightKeyRect(key);
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }

    // The light image the simulated keyboard holds (504 hex digits), "" for none.
    std::string keyboardLight() const
    {
        const std::string text = stateText();
        const std::size_t at = text.find("light ");
        return at == std::string::npos ? std::string() : text.substr(at + 6, 504);
    }
};

// Sends a mouse event of `type` at a client point of `window`.
inline void sendMouse(QWidget& window, QEvent::Type type, QPoint point,
                      Qt::MouseButtons buttons = Qt::LeftButton)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(point), QPointF(window.mapToGlobal(point)), button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : buttons, Qt::NoModifier);
    QApplication::sendEvent(&window, &event);
}

// Runs `act` on the modal dialog of type T once one is open (from inside
// its event loop); the flag tells whether it ever opened. Gives up after
// two seconds.
template <typename T> std::shared_ptr<bool> whenModal(std::function<void(T&)> act)
{
    auto opened = std::make_shared<bool>(false);
    auto poll = std::make_shared<std::function<void(int)>>();
    *poll = [act = std::move(act), opened, weak = std::weak_ptr(poll)](int tries) {
        if (auto* dialog = dynamic_cast<T*>(QApplication::activeModalWidget())) {
            *opened = true;
            act(*dialog);
            return;
        }
        if (auto again = weak.lock(); again && tries < 400)
            QTimer::singleShot(5, [again, tries] { (*again)(tries + 1); });
    };
    QTimer::singleShot(0, [poll] { (*poll)(0); });
    return opened;
}

} // namespace tr60::testing
