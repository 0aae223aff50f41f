// Timers for tests: nothing fires until the test moves time on with
// advance(), which fires every due timer in time order (periodic ones as
// often as they fall due).
#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>

#include "app/TimerSeam.h"

namespace tr60 {

class ManualTimers final : public TimerSeam {
public:
    void start(int id, std::chrono::milliseconds interval, bool singleShot,
               std::function<void()> fired) override
    {
        timers_[id] = Timer{now_ + interval, interval, singleShot, std::move(fired)};
    }
    void stop(int id) override { timers_.erase(id); }

    bool running(int id) const { return timers_.count(id) != 0; }
    std::chrono::milliseconds now() const { return now_; }

    // Moves time on by `step`, firing what falls due on the way.
    void advance(std::chrono::milliseconds step)
    {
        const std::chrono::milliseconds end = now_ + step;
        for (;;) {
            auto next = timers_.end();
            for (auto it = timers_.begin(); it != timers_.end(); ++it) {
                if (it->second.due <= end && (next == timers_.end() || it->second.due < next->second.due))
                    next = it;
            }
            if (next == timers_.end())
                break;
            now_ = next->second.due;
            std::function<void()> fired = next->second.fired;
            if (next->second.singleShot)
                timers_.erase(next);
            else
                next->second.due += std::max(next->second.interval, std::chrono::milliseconds(1));
            fired(); // may start or stop timers, this one included
        }
        now_ = end;
    }

private:
    struct Timer {
        std::chrono::milliseconds due;
        std::chrono::milliseconds interval;
        bool singleShot;
        std::function<void()> fired;
    };
    std::map<int, Timer> timers_;
    std::chrono::milliseconds now_{0};
};

} // namespace tr60
