// How long a full repaint of the main window takes: the whole window,
// summary box included, rendered into an image, as after a dialog closes.
//   build/bin/bench_app --benchmark_min_time=2
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <filesystem>

#include "app/MainWindow.h"
#include "app/ScriptedPrompts.h"
#include "app/SkinResources.h"
#include "device/ReportPort.h"
#include "model/ConfigContext.h"
#include "resources/TR60RES.h"

namespace tr60 {
namespace {

struct Program {
    SkinResources resources{[](int id, const unsigned char** data, std::size_t* size) {
        return TR60RES_bitmap(id, data, size) == 1;
    }};
    ConfigContext config;
    ScriptedPrompts prompts;
    JobSlot slot;
    JobRunner jobs{resources, config, slot, prompts};
    std::unique_ptr<CTR51Dlg> window;

    Program()
    {
        config.setUpCatalogues();
        window = std::make_unique<CTR51Dlg>(resources, config, prompts, jobs, QString());
        // Half the keys assigned on this layer, so both looks are copied.
        for (int key = 1; key <= kKeyCount; key += 2)
            config.modeAt(key, 0) = 1;
    }
};

Program& program()
{
    static Program shared;
    return shared;
}

void FullRepaint(benchmark::State& state)
{
    CTR51Dlg& window = *program().window;
    QImage target(window.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        window.render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(FullRepaint)->Unit(benchmark::kMillisecond);

// The pointer moving over a key: the hit test, then the whole window (the
// summary box changes text too).
void HoverOverKeysAndRepaint(benchmark::State& state)
{
    CTR51Dlg& window = *program().window;
    QImage target(window.size(), QImage::Format_RGB32);
    int key = 1;
    for (auto _ : state) {
        const Rect r = layoutOf(key)->rect;
        window.hitTestAt({r.left + 2, r.top + 2});
        window.render(&target);
        benchmark::DoNotOptimize(target.constBits());
        key = key % kKeyCount + 1;
    }
}
BENCHMARK(HoverOverKeysAndRepaint)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tr60
