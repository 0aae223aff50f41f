// From a key event read by the keyboard hook to the key settings dialog's
// record list showing the new row, with a macro of 1599 steps already in the
// list: the hook's worker reads the event, translates and posts it, the UI
// thread (waiting in its event loop) wakes, the dialog handles the message,
// appends the step, scrolls the list, and the paint it asked for has drawn
// the record rows (the window shown on the offscreen platform, painted by
// Qt's own update request, as on screen). Reported per event, from the
// moment the worker's read returned: p50 and p99 in all, until the message
// reached the dialog (delivered_) and until the dialog took the step
// (handled_); wakeup_ is the worker's wake-up before its read, which an
// event device's read has too. EventToPost is the hook's thread hop alone.
//   build/bin/bench_recording
// BENCH_RECORDING_ITERATIONS=N sets the events measured (400 unless set),
// for runs under valgrind, where the UI thread's share of one event is the
// function measureOneStep:
//   BENCH_RECORDING_ITERATIONS=10 valgrind --tool=callgrind
//   --toggle-collect='*measureOneStep*' build/bin/bench_recording
//   --benchmark_filter=EventToNewRecordRow
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPaintEvent>
#include <QRegion>

#include <linux/input-event-codes.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "app/ScriptedPrompts.h"
#include "app/SkinResources.h"
#include "device/KeyboardHook.h"
#include "keyeditor/KeyMapSettingsDialog.h"
#include "keyeditor/RecordingInput.h"
#include "model/ConfigContext.h"
#include "resources/PictureLayout.h"
#include "resources/TR60RES.h"

namespace tr60 {
namespace {

using Clock = std::chrono::steady_clock;

// A queue the benchmark fills, noting when the hook's worker read from it
// last: the moment an event device's read would have returned the key.
class StampedKeySource final : public KeyEventSource {
public:
    void push(LinuxKeyEvent event) { queue_.push(event); }
    bool read(std::vector<LinuxKeyEvent>& events) override
    {
        const bool more = queue_.read(events);
        lastRead_ = Clock::now().time_since_epoch().count();
        return more;
    }
    void stop() override { queue_.stop(); }
    Clock::time_point lastRead() const { return Clock::time_point(Clock::duration(lastRead_.load())); }

private:
    QueuedKeySource queue_;
    std::atomic<Clock::rep> lastRead_{0};
};

// The keyboard hook on that queue.
class QueuedInput final : public RecordingInput {
public:
    std::shared_ptr<StampedKeySource> keys;
    std::optional<QString> start(QWidget&, WindowHandle handle, const std::string&) override
    {
        keys = std::make_shared<StampedKeySource>();
        if (!InstallHook(handle, keys).ok())
            return QStringLiteral("hook refused");
        return std::nullopt;
    }
    void stop() override { UninstallHook(); }
    bool focusOnly() const override { return false; }
};

constexpr std::size_t kStepsBefore = 1599;

int measuredEvents()
{
    const char* set = std::getenv("BENCH_RECORDING_ITERATIONS");
    const int events = set != nullptr ? std::atoi(set) : 0;
    return events > 0 ? events : 400;
}

// Notes each paint of the dialog that draws part of the record rows, and
// when a posted message reaches it.
class RowPaints final : public QObject {
public:
    explicit RowPaints(QRegion rows) : rows_(std::move(rows)) {}
    bool painted = false;
    Clock::time_point delivered;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == PostedMessageEvent::eventType())
            delivered = Clock::now();
        if (event->type() == QEvent::Paint && static_cast<QPaintEvent*>(event)->region().intersects(rows_))
            painted = true;
        return false;
    }

private:
    QRegion rows_;
};

struct StepTimes {
    Clock::time_point pushed, read, delivered, handled, shown;
};

// The timed part: one key event from the push to the rows painted, the UI
// thread waiting in its event loop as the program's does.
[[gnu::noinline]] StepTimes measureOneStep(const CTR51DialogKeyMapSettings& dialog, StampedKeySource& keys,
                                           RowPaints& paints)
{
    StepTimes times;
    paints.painted = false;
    times.pushed = Clock::now();
    keys.push({KEY_A, 0}); // the 1600th step: A released
    while (dialog.edit().editMacro.size() == kStepsBefore)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    times.handled = Clock::now();
    while (!paints.painted)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    times.shown = Clock::now();
    times.read = keys.lastRead();
    times.delivered = paints.delivered;
    return times;
}

double microseconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count() * 1e6;
}

void EventToNewRecordRow(benchmark::State& state)
{
    SkinResources resources{[](int id, const unsigned char** data, std::size_t* size) {
        return TR60RES_bitmap(id, data, size) == 1;
    }};
    ConfigContext config;
    config.setUpCatalogues();
    ActionList macro(kMacroViewSize);
    macro.IsAutoInterval = 1;
    config.predefinedMacros = ActionList(kMacroViewSize);
    config.predefinedMacros.pushItem("bench", macro);
    config.currentKey = 7;
    ScriptedPrompts prompts;
    CTR51DialogKeyMapSettings dialog(resources, config, prompts);
    auto owned = std::make_unique<QueuedInput>();
    QueuedInput& input = *owned;
    dialog.setRecordingInput(std::move(owned));
    dialog.showPage(kPageMacro);
    dialog.show();
    const res::Rect first = res::keysettings::page2::kStepRows.front().rect;
    const res::Rect last = res::keysettings::page2::kStepRows.back().rect;
    RowPaints paints(QRegion(first.left, first.top, last.right - first.left, last.bottom - first.top));
    dialog.installEventFilter(&paints);
    const QPoint record = [] {
        const res::Rect r = res::keysettings::page2::kButtons[7].rect; // 207
        return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }();

    // From the read, as the record list shows the row: in all, until the
    // message reached the dialog, until the dialog took the step (before
    // painting); and the hook's wake-up before the read.
    std::vector<double> shown, delivered, handled, wakeUp;
    for (auto _ : state) {
        // Untimed: a fresh recording holding 1599 steps (A pressed and
        // released), typed through the hook so that its worker waits for
        // the next key as it does while the user types.
        if (dialog.recording())
            (void)dialog.stopRecording();
        dialog.releaseAt(record);
        for (std::size_t i = 0; i < kStepsBefore; ++i)
            input.keys->push({KEY_A, i % 2 == 0 ? 1 : 0});
        for (int spins = 0; dialog.edit().editMacro.size() < kStepsBefore && spins < 1000000; ++spins)
            QApplication::processEvents();
        if (dialog.edit().editMacro.size() != kStepsBefore) {
            state.SkipWithError("the recording did not take the steps");
            break;
        }
        // No paint of the typing left over for the timed part.
        do {
            paints.painted = false;
            QApplication::processEvents();
        } while (paints.painted);

        const StepTimes times = measureOneStep(dialog, *input.keys, paints);
        shown.push_back(microseconds(times.read, times.shown));
        delivered.push_back(microseconds(times.read, times.delivered));
        handled.push_back(microseconds(times.read, times.handled));
        wakeUp.push_back(microseconds(times.pushed, times.read));
        state.SetIterationTime(std::chrono::duration<double>(times.shown - times.read).count());
    }
    (void)dialog.stopRecording();
    auto report = [&state](std::vector<double>& values, const std::string& name) {
        std::sort(values.begin(), values.end());
        state.counters[name + "p50_us"] = values[values.size() / 2];
        state.counters[name + "p99_us"] = values[std::min(values.size() - 1, values.size() * 99 / 100)];
    };
    if (!shown.empty()) {
        report(shown, "");
        report(delivered, "delivered_");
        report(handled, "handled_");
        report(wakeUp, "wakeup_");
    }
}
BENCHMARK(EventToNewRecordRow)->UseManualTime()->Iterations(measuredEvents())->Unit(benchmark::kMicrosecond);

// The floor beneath it: the hook alone, from the event read to the post
// arriving at a receiver that only flags it (one thread hop).
void EventToPost(benchmark::State& state)
{
    std::atomic<int> arrived{0};
    const WindowHandle window = registerReceiver([&](const PostedMessage&) { ++arrived; });
    auto keys = std::make_shared<QueuedKeySource>();
    if (!InstallHook(window, keys).ok()) {
        state.SkipWithError("hook refused");
        return;
    }
    std::vector<double> micros;
    int expected = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        keys->push({KEY_A, expected % 2 == 0 ? 1 : 0});
        ++expected;
        while (arrived.load() < expected) {
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        micros.push_back(seconds * 1e6);
    }
    UninstallHook();
    unregisterReceiver(window);
    std::sort(micros.begin(), micros.end());
    state.counters["p50_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
}
BENCHMARK(EventToPost)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace tr60
