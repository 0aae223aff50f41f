// The backlight settings dialog: opening it up to its first paint (its
// picture decoded afresh, as on the first LightSet of a run, and again with
// the picture already decoded), and a full repaint with a frame in its own
// colour around every one of the 84 keys.
//   build/bin/bench_backlight --benchmark_min_time=2
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>

#include <memory>

#include "app/ProgressDialog.h"
#include "app/ScriptedPrompts.h"
#include "app/SkinResources.h"
#include "backlight/BkLightSettingsDialog.h"
#include "model/ConfigContext.h"
#include "resources/TR60RES.h"

namespace tr60 {
namespace {

BitmapSource imageLibrary()
{
    return [](int id, const unsigned char** data, std::size_t* size) {
        return TR60RES_bitmap(id, data, size) == 1;
    };
}

struct Program {
    SkinResources resources{imageLibrary()};
    ConfigContext config;
    ScriptedPrompts prompts;
    JobSlot slot;
    JobRunner jobs{resources, config, slot, prompts};

    Program()
    {
        config.setUpCatalogues();
        for (int key = 1; key <= kKeyCount; ++key)
            config.colours[key] = {key * 3, 255 - key * 3, key};
    }
};

Program& program()
{
    static Program shared;
    return shared;
}

void openAndPaint(SkinResources& resources, benchmark::State& state)
{
    Program& p = program();
    const DialogContext context{resources, p.config, p.prompts, p.jobs};
    CTR51DialogBkLightSettings dialog(context);
    if (!dialog.ok())
        state.SkipWithError(dialog.failure().c_str());
    QImage first = dialog.render();
    benchmark::DoNotOptimize(first.constBits());
}

// The first opening of a run: the picture is decoded from the library.
void OpenToFirstPaintCold(benchmark::State& state)
{
    for (auto _ : state) {
        SkinResources fresh(imageLibrary());
        openAndPaint(fresh, state);
    }
}
BENCHMARK(OpenToFirstPaintCold)->Unit(benchmark::kMillisecond);

// Later openings: the picture is decoded already.
void OpenToFirstPaintWarm(benchmark::State& state)
{
    for (auto _ : state)
        openAndPaint(program().resources, state);
}
BENCHMARK(OpenToFirstPaintWarm)->Unit(benchmark::kMillisecond);

void FullRepaintWith84Frames(benchmark::State& state)
{
    Program& p = program();
    CTR51DialogBkLightSettings dialog(DialogContext{p.resources, p.config, p.prompts, p.jobs});
    QImage target(dialog.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        dialog.render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(FullRepaintWith84Frames)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tr60
