// Waits, without blocking the UI thread, until a command may run: nothing
// that uses the keyboard or the configuration starts while a device worker
// (one left running by Cancel) still does. Meanwhile the window stays live,
// shows a busy cursor and says that it waits; the command runs as soon as
// the worker has ended, or the wait gives up after its limit.
#pragma once

#include <QPointer>
#include <QTimer>

#include <chrono>
#include <functional>

namespace tr60 {

class JobSlot;
class SkinnedWindow;

struct IdleWaitLimits {
    std::chrono::milliseconds interval{50}; // how often the slot is looked at
    std::chrono::milliseconds limit{15000}; // when the wait gives up
};

class IdleWait {
public:
    explicit IdleWait(JobSlot& slot, IdleWaitLimits limits = {});
    ~IdleWait();
    IdleWait(const IdleWait&) = delete;
    IdleWait& operator=(const IdleWait&) = delete;

    // Runs `command` at once when no worker runs. Otherwise `window` shows
    // that it waits until the worker has ended, then stops waiting and runs
    // `command`; when the limit passes first it stops waiting and runs
    // `gaveUp` instead. Nothing runs once the window has ended. While one
    // command waits, another is refused (false): the window already says
    // that it waits.
    bool start(SkinnedWindow& window, std::function<void()> command, std::function<void()> gaveUp);

    bool pending() const { return command_ != nullptr; }
    // Stops a pending wait; neither the command nor gaveUp runs.
    void cancel();

    IdleWaitLimits& limits() { return limits_; }

private:
    void check();
    void end();

    JobSlot& slot_;
    IdleWaitLimits limits_;
    QTimer timer_;
    QPointer<SkinnedWindow> window_;
    std::function<void()> command_;
    std::function<void()> gaveUp_;
    std::chrono::steady_clock::time_point since_;
    QMetaObject::Connection ended_;
};

} // namespace tr60
