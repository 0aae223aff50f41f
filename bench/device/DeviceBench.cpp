// Host CPU time per report of a whole key-image write and read, every key a
// long delayed macro, against the in-memory simulated keyboard.
//
//   build/bin/bench_device --benchmark_min_time=1
//
// The "per_report" counter is the figure to keep under 2 us (a full-speed
// USB report slot is 1000 us).
#include <benchmark/benchmark.h>

#include <vector>

#include "device/ReportPort.h"
#include "device/TR60HWI.h"
#include "sim/SimulatedKeyboard.h"
#include "tests/device/FakePorts.h" // BorrowedPort: the benchmark keeps its keyboard

namespace {

// A macro of `items` items with delays: 4n - 3 data bytes.
std::vector<int> longMacro(int items, int seed)
{
    std::vector<int> a{2, seed % 3, 0, 1, 1, items};
    for (int i = 0; i < items; ++i) {
        a.push_back((seed + i) % 256);
        if (i + 1 < items) {
            a.push_back(20 + i);
        }
    }
    return a;
}

void keyImageWriteAndRead(benchmark::State& state)
{
    const int items = static_cast<int>(state.range(0));
    tr60::SimulatedKeyboard keyboard;
    CTR51HWI device(
        [&keyboard] {
            return tr60::OpenedPort{std::make_unique<tr60::test::BorrowedPort>(keyboard), {}};
        },
        [] { return true; }, std::chrono::milliseconds(100));
    if (!device.__createDev()) {
        state.SkipWithError("cannot open the simulated keyboard");
        return;
    }
    for (int slot = 0; slot < 168; ++slot) {
        const auto a = longMacro(items, slot);
        device.setKeyConfiguration(slot / 84, slot % 84 + 1, a.data(), static_cast<int>(a.size()));
    }
    std::size_t before = keyboard.reportsExchanged();
    std::size_t reports = 0;
    for (auto _ : state) {
        if (!device.writeKeyConfigurationToDev({}) || !device.readKeyDefinationFromDev({})) {
            state.SkipWithError(tr60::english(device.lastError()).c_str());
            return;
        }
        reports += keyboard.reportsExchanged() - before;
        before = keyboard.reportsExchanged();
    }
    state.counters["reports"] =
        benchmark::Counter(static_cast<double>(reports) / static_cast<double>(state.iterations()));
    state.counters["per_report"] = benchmark::Counter(
        static_cast<double>(reports), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

// Delayed items a key: 14 fill one block, 200 take 16 blocks, 2000 take 151.
BENCHMARK(keyImageWriteAndRead)
    ->Arg(14)
    ->Arg(200)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

BENCHMARK_MAIN();
