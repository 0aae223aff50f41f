// From a key event read by the keyboard hook to the key settings dialog's
// record list showing the new row, with a macro of 1599 steps already in the
// list: the hook's worker reads the event, translates and posts it, the
// dialog handles the message on the UI thread, appends the step, scrolls the
// list and the record rows are repainted (the window shown on the offscreen
// platform). Reported per event: p50 and p99, in all and until the dialog
// took the step; EventToPost is the hook's thread hop alone.
//   build/bin/bench_recording
#include <benchmark/benchmark.h>

#include <QApplication>

#include <linux/input-event-codes.h>

#include <algorithm>
#include <atomic>
#include <chrono>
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

// The keyboard hook on a queue the benchmark fills.
class QueuedInput final : public RecordingInput {
public:
    std::shared_ptr<QueuedKeySource> keys;
    std::optional<QString> start(QWidget&, WindowHandle handle, const std::string&) override
    {
        keys = std::make_shared<QueuedKeySource>();
        if (!InstallHook(handle, keys).ok())
            return QStringLiteral("hook refused");
        return std::nullopt;
    }
    void stop() override { UninstallHook(); }
    bool focusOnly() const override { return false; }
};

constexpr std::size_t kStepsBefore = 1599;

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
    const QRegion rows(first.left, first.top, last.right - first.left, last.bottom - first.top);
    const QPoint record = [] {
        const res::Rect r = res::keysettings::page2::kButtons[7].rect; // 207
        return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }();

    std::vector<double> micros;
    std::vector<double> handled; // until the dialog took the step, before painting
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

        const auto start = std::chrono::steady_clock::now();
        input.keys->push({KEY_A, 0}); // the 1600th step: A released
        while (dialog.edit().editMacro.size() == kStepsBefore)
            QApplication::processEvents();
        const auto mid = std::chrono::steady_clock::now();
        dialog.repaint(rows);
        const auto end = std::chrono::steady_clock::now();
        handled.push_back(std::chrono::duration<double>(mid - start).count() * 1e6);
        const double seconds = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(seconds);
        micros.push_back(seconds * 1e6);
    }
    (void)dialog.stopRecording();
    if (!micros.empty()) {
        std::sort(micros.begin(), micros.end());
        state.counters["p50_us"] = micros[micros.size() / 2];
        state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
        std::sort(handled.begin(), handled.end());
        state.counters["handled_p50_us"] = handled[handled.size() / 2];
        state.counters["handled_p99_us"] = handled[handled.size() * 99 / 100];
    }
}
BENCHMARK(EventToNewRecordRow)->UseManualTime()->Iterations(400)->Unit(benchmark::kMicrosecond);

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
