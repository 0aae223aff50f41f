// Start-up figures for the measuring scripts of bench/app (nothing else
// reads them). The program and the bare window the scripts compare it with
// report the same way:
//   TR60_STARTUP_TRACE=1  once the window's first paint is done, prints how
//                         long the start took, the wall-clock time (ms since
//                         the epoch, so a script can measure from before
//                         exec) and the processor time used so far;
//   TR60_REPAINT_ROUNDS=N then repaints the whole window N times and prints
//                         the fastest and the median repaint.
#pragma once

#include <QObject>

#include <chrono>

class QWidget;

namespace tr60 {

class StartupTrace final : public QObject {
public:
    // `program` starts every line printed (a literal: it is kept).
    StartupTrace(std::chrono::steady_clock::time_point start, const char* program);

    // Watches `window`'s first paint when TR60_STARTUP_TRACE is set.
    void watch(QWidget* window);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void reportFirstPaint();
    void measureRepaints();

    std::chrono::steady_clock::time_point start_;
    const char* program_;
    QWidget* window_ = nullptr;
};

} // namespace tr60
