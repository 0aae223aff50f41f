// The key settings dialog on the largest profile it meets: every key's list
// and each library entry's list at 1599 items, libraries of 1599 entries.
//   build/bin/bench_keyeditor --benchmark_min_time=1
//
// OpenToFirstPaint: building the dialog (working copies of the three
// libraries, the look-up of the key's list, the elements, the controls) and
// painting it whole into an image, as its first paint does.
// PageSwitch: a tab click, with the page's pictures and a whole repaint.
// ScrollStep: one line down on a 1599-item list through its scroll bar,
// with the repaint of what the step changes (the rows and the bar);
// ScrollStepWholeWindow repaints the whole window instead.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QRegion>

#include <memory>

#include "app/ManualTimers.h"
#include "app/ScriptedPrompts.h"
#include "app/SkinResources.h"
#include "keyeditor/KeyMapSettingsDialog.h"
#include "model/ConfigContext.h"
#include "resources/TR60RES.h"

namespace tr60 {
namespace {

constexpr int kItems = 1599;
// Page 2's record rows and their scroll bar.
const QRect kStepList(300, 134, 236, 250);

ActionList macroOf(int items)
{
    const char* steps[] = {"Left CONTROL Down", "<100 ms>", "A Down", "<35 ms>", "A UP", "Left CONTROL UP"};
    ActionList list(kMacroViewSize);
    list.reserve(static_cast<std::size_t>(items));
    for (int i = 0; i < items; ++i)
        list.pushItem(steps[i % 6]);
    return list;
}

struct Program {
    SkinResources resources{[](int id, const unsigned char** data, std::size_t* size) {
        return TR60RES_bitmap(id, data, size) == 1;
    }};
    ConfigContext config;
    ScriptedPrompts prompts;
    ManualTimers timers;

    Program()
    {
        config.setUpCatalogues();
        config.reset();
        const ActionList macro = macroOf(kItems);
        for (int key = 1; key <= kKeyCount; ++key) {
            for (int level = 0; level < kLevelCount; ++level) {
                config.modeAt(key, level) = kModeMacro;
                config.listAt(key, level) = macro;
            }
        }
        ActionList keys(kComboViewSize);
        for (const char* name : {"Left CONTROL", "Left SHIFT", "A", "B", "C", "D"})
            keys.pushItem(name);
        for (int i = 0; i < kItems; ++i) {
            const std::string name = "entry " + std::to_string(i);
            config.predefinedCombos.pushItem(name, keys);
            config.predefinedEmus.pushItem(name, keys);
            ActionList entry = macro;
            entry.Cycles = 2 + i % 200; // every entry differs: the look-up walks them all
            config.predefinedMacros.pushItem(name, std::move(entry));
        }
        config.currentKey = 40;
        config.currentLevel = 0;
        // Resources decoded once, as after the program's first dialog.
        for (int page = 1; page <= 7; ++page)
            CTR51DialogKeyMapSettings(resources, config, prompts, nullptr, &timers).showPage(page);
    }
};

Program& program()
{
    static Program shared;
    return shared;
}

void OpenToFirstPaint(benchmark::State& state)
{
    Program& p = program();
    for (auto _ : state) {
        auto dialog =
            std::make_unique<CTR51DialogKeyMapSettings>(p.resources, p.config, p.prompts, nullptr, &p.timers);
        const QImage painted = dialog->render();
        benchmark::DoNotOptimize(painted.constBits());
        state.PauseTiming(); // closing it is not opening it
        dialog.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(OpenToFirstPaint)->Unit(benchmark::kMillisecond);

void PageSwitch(benchmark::State& state)
{
    Program& p = program();
    CTR51DialogKeyMapSettings dialog(p.resources, p.config, p.prompts, nullptr, &p.timers);
    QImage target(dialog.size(), QImage::Format_RGB32);
    int page = 1;
    for (auto _ : state) {
        page = page % 3 + 1; // the pages with lists, bars and boxes
        dialog.showPage(page);
        dialog.render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(PageSwitch)->Unit(benchmark::kMillisecond);

// One line down on the selected macro's 1599 steps through the bar, then the
// repaint of `repainted` (null: the whole window).
void scrollSteps(benchmark::State& state, const QRect& repainted)
{
    Program& p = program();
    CTR51DialogKeyMapSettings dialog(p.resources, p.config, p.prompts, nullptr, &p.timers);
    dialog.showPage(2);
    CSkinScrollBar& bar = *dialog.scrollBar(2, 1);
    QImage target(dialog.size(), QImage::Format_RGB32);
    const QPoint downArrow(4, bar.height() - 4);
    for (auto _ : state) {
        if (bar.scrollInfo().position >= lastScrollPosition(bar.scrollInfo())) {
            state.PauseTiming();
            bar.setPosition(0);
            state.ResumeTiming();
        }
        bar.pressAt(downArrow);
        bar.releaseAt(downArrow);
        if (repainted.isNull())
            dialog.render(&target);
        else
            dialog.render(&target, repainted.topLeft(), QRegion(repainted));
        benchmark::DoNotOptimize(target.constBits());
    }
}

// What the step repaints: the list's rows and its bar.
void ScrollStep(benchmark::State& state)
{
    scrollSteps(state, kStepList);
}
BENCHMARK(ScrollStep)->Unit(benchmark::kMicrosecond);

// The same step with the whole window painted again.
void ScrollStepWholeWindow(benchmark::State& state)
{
    scrollSteps(state, QRect());
}
BENCHMARK(ScrollStepWholeWindow)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace tr60
