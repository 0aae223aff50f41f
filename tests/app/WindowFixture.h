// What the window tests share: the real image library, scripted prompts, a
// configuration whose device is the simulated keyboard in a temporary
// folder, a job slot of its own and job waits that do not wait.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

#include "app/MainWindow.h"
#include "app/ProgressDialog.h"
#include "app/ScriptedPrompts.h"
#include "app/SkinResources.h"
#include "app/SkinnedWindow.h"
#include "device/ReportPort.h"
#include "model/ConfigContext.h"
#include "model/DeviceJobs.h"
#include "resources/TR60RES.h"
#include "tests/ResultText.h"
#include "tests/TempDir.h"

namespace tr60::testing {

inline BitmapSource imageLibrary()
{
    return [](int id, const unsigned char** data, std::size_t* size) {
        return TR60RES_bitmap(id, data, size) == 1;
    };
}

// Runs the event loop until `done` holds or `limit` passes.
inline bool processEventsUntil(const std::function<bool()>& done,
                               std::chrono::milliseconds limit = std::chrono::milliseconds(5000))
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > limit.count())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Holds a job's worker in its wait after the transfer until released.
class Gate {
public:
    void wait()
    {
        std::unique_lock lock(mutex_);
        reached_ = true;
        changed_.notify_all();
        changed_.wait(lock, [this] { return open_; });
    }
    void open()
    {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    bool reached()
    {
        std::lock_guard lock(mutex_);
        return reached_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
    bool reached_ = false;
};

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(folder.path().empty());
        PortOptions options;
        options.simulatedStatePath = statePath();
        options.readTimeout = std::chrono::milliseconds(100);
        config = std::make_unique<ConfigContext>();
        config->device.setPortOptions(options);
        config->setUpCatalogues();
        config->reset();
        settings.timing.sleep = [](std::chrono::milliseconds) {};
        settings.retryInterval = std::chrono::milliseconds(5);
        settings.waitForPrevious = std::chrono::milliseconds(3000);
        jobs = std::make_unique<JobRunner>(resources, *config, slot, prompts, settings);
    }

    void TearDown() override
    {
        heldWorker.open();
        slot.waitIdle();
    }

    // Job waits that hold the worker at heldWorker (opened at the latest
    // when the test ends, so no worker outlives it).
    JobTiming heldTiming()
    {
        JobTiming timing;
        timing.sleep = [this](std::chrono::milliseconds) { heldWorker.wait(); };
        return timing;
    }

    std::string statePath() const { return folder.file("keyboard.txt"); }
    std::string stateText() const { return readText(statePath()); }

    TempDir folder;
    SkinResources resources{imageLibrary()};
    ScriptedPrompts prompts;
    std::unique_ptr<ConfigContext> config;
    JobSlot slot;
    ProgressSettings settings;
    Gate heldWorker;
    std::unique_ptr<JobRunner> jobs; // with the settings above
};

// The main window as the program builds it, over the fixture's configuration.
class MainWindowFixture : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        window =
            std::make_unique<CTR51Dlg>(resources, *config, prompts, *jobs, QStringLiteral("/opt/tr60/bin"));
        ASSERT_TRUE(window->ok()) << window->failure();
    }

    std::unique_ptr<CTR51Dlg> window;
};

// Pixel of a picture of the image library.
inline QRgb pictureAt(const SkinResources& resources, int id, int x, int y)
{
    return resources.bitmap(id).pixel(x, y);
}

// The centre of one of a skinned window's elements.
inline QPoint centreOf(SkinnedWindow& window, int identifier)
{
    const Rect r = window.element(identifier)->rectangle;
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// A click as the user makes it: press and release of `button` at `point`.
inline void clickAt(QWidget& window, QPoint point, Qt::MouseButton button = Qt::LeftButton)
{
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, QPointF(point), window.mapToGlobal(QPointF(point)), button,
                          type == QEvent::MouseButtonPress ? button : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &event);
    }
}

// Text put into a box as typing does: through its validator, with textEdited.
inline void typeInto(QLineEdit* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    box->insert(text);
    QApplication::processEvents();
}

} // namespace tr60::testing
