#include "app/StartupTrace.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace tr60 {

StartupTrace::StartupTrace(std::chrono::steady_clock::time_point start, const char* program)
    : start_(start), program_(program)
{
}

void StartupTrace::watch(QWidget* window)
{
    if (!qEnvironmentVariableIsSet("TR60_STARTUP_TRACE"))
        return;
    window_ = window;
    window->installEventFilter(this);
}

bool StartupTrace::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint) {
        watched->removeEventFilter(this); // the first paint only
        // The paint event arrives before the window draws it; the report
        // waits until drawing and flushing are done.
        QTimer::singleShot(0, this, [this] {
            reportFirstPaint();
            measureRepaints();
        });
    }
    return QObject::eventFilter(watched, event);
}

void StartupTrace::reportFirstPaint()
{
    const auto elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_);
    const auto wall = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::system_clock::now().time_since_epoch());
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const double cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                       static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    std::fprintf(stderr,
                 "%s: first paint done %.1f ms after main(), at %lld ms since the epoch, "
                 "%.1f ms of processor time\n",
                 program_, elapsed.count(), static_cast<long long>(wall.count()), cpu);
}

void StartupTrace::measureRepaints()
{
    const int rounds = qEnvironmentVariableIntValue("TR60_REPAINT_ROUNDS");
    if (rounds <= 0 || window_ == nullptr)
        return;
    std::vector<double> times;
    times.reserve(static_cast<std::size_t>(rounds));
    for (int i = 0; i < rounds; ++i) {
        const auto before = std::chrono::steady_clock::now();
        window_->repaint();
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count());
    }
    std::sort(times.begin(), times.end());
    std::fprintf(stderr, "%s: full repaint %.3f ms fastest, %.3f ms median of %d\n", program_, times.front(),
                 times[times.size() / 2], rounds);
}

} // namespace tr60
