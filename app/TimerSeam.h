// The one seam for a widget's timers: a widget asks for timer `id` to fire
// after an interval (once or every interval) and to stop, and never holds a
// QTimer itself, so tests move time by hand (ManualTimers) instead of
// waiting.
#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>
#include <map>
#include <memory>

namespace tr60 {

class TimerSeam {
public:
    virtual ~TimerSeam() = default;
    // Starts timer `id` anew (a running one is restarted): `fired` runs once
    // after `interval`, or every `interval` until stopped.
    virtual void start(int id, std::chrono::milliseconds interval, bool singleShot,
                       std::function<void()> fired) = 0;
    // Stops timer `id`; a timer that does not run is left alone.
    virtual void stop(int id) = 0;
};

// The real timers, on the thread's event loop.
class QtTimers final : public TimerSeam {
public:
    void start(int id, std::chrono::milliseconds interval, bool singleShot,
               std::function<void()> fired) override
    {
        std::unique_ptr<QTimer>& timer = timers_[id];
        if (!timer)
            timer = std::make_unique<QTimer>();
        timer->stop();
        QObject::disconnect(timer.get(), &QTimer::timeout, nullptr, nullptr);
        timer->setSingleShot(singleShot);
        timer->setInterval(interval);
        QObject::connect(timer.get(), &QTimer::timeout, timer.get(), std::move(fired));
        timer->start();
    }
    void stop(int id) override
    {
        if (const auto found = timers_.find(id); found != timers_.end())
            found->second->stop();
    }

private:
    std::map<int, std::unique_ptr<QTimer>> timers_;
};

} // namespace tr60
