// Profile load and save against pugixml on the same bytes.
//
//   bench_profile [--benchmark_filter=...]            timings
//   bench_profile --memory                            peak memory of one load, each in a fresh process
//
// Profiles: "largest" (all 168 key lists with 1599 macro items, about 39 MB
// and 540 000 elements), "tenth" (160 items a list, for the growth ratio)
// and "typical" (20 keys with 40-item macros). The "-cold-caches" runs
// sweep the caches before each iteration, so that "tenth" (which fits the L3
// cache) and "largest" (which does not) are compared on equal terms.
#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "model/ConfigContext.h"
#include "profile/Profile.h"
#include "profile/XmlDocument.h"

namespace {

using namespace tr60;

std::string g_directory;

std::string profilePath(const std::string& name)
{
    return g_directory + "/" + name + ".pro";
}

// Keys 1..84 on both levels (or the first `keys` of them) hold macros of
// `items` steps.
void fillMacros(ConfigContext& config, int keys, int items)
{
    config.reset();
    const char* steps[] = {"Left CONTROL Down", "<100 ms>", "A Down", "<35 ms>", "A UP", "Left CONTROL UP"};
    int assigned = 0;
    for (int key = 1; key <= kKeyCount && assigned < keys; ++key) {
        for (int level = 0; level < kLevelCount && assigned < keys; ++level, ++assigned) {
            config.modeAt(key, level) = 3;
            ActionList& list = config.listAt(key, level);
            list.SizeOfView = 9;
            for (int i = 0; i < items; ++i)
                list.pushItem(steps[i % 6]);
        }
    }
    for (int key = 1; key <= kKeyCount; ++key)
        config.colours[key] = KeyColour{key, 2 * key, 3 * key};
}

struct Shape {
    const char* name;
    int keys;
    int items;
};
constexpr Shape kShapes[] = {{"largest", 168, 1599}, {"tenth", 168, 160}, {"typical", 20, 40}};

ConfigContext& sharedConfig()
{
    static ConfigContext config;
    return config;
}

// Pushes the last run's data out of the caches (the L3 holds a small
// profile whole but not a big one, which would make growth look worse than
// the work done).
void evictCaches()
{
    static std::vector<char> sweep(96u << 20);
    for (std::size_t i = 0; i < sweep.size(); i += 64)
        sweep[i] = static_cast<char>(sweep[i] + 1);
    benchmark::ClobberMemory();
}

// --- ours -----------------------------------------------------------------------

void ourLoad(benchmark::State& state, const std::string& path)
{
    ConfigContext& config = sharedConfig();
    for (auto _ : state) {
        if (const ProfileResult loaded = loadProfile(config, path); !loaded)
            state.SkipWithError(renderResult(loaded, kLanguageEnglishTag).c_str());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(std::filesystem::file_size(path)));
}

// The engine alone: file to parsed document.
void engineLoad(benchmark::State& state, const std::string& path)
{
    for (auto _ : state) {
        XmlDocument document;
        if (!document.loadFile(path))
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(document.recordCount());
    }
}

void ourSave(benchmark::State& state, const Shape& shape, bool wholeSaveProfile, bool cold)
{
    ConfigContext& config = sharedConfig();
    fillMacros(config, shape.keys, shape.items);
    const std::string path = g_directory + "/our-save.pro";
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            evictCaches();
            state.ResumeTiming();
        }
        if (wholeSaveProfile) {
            if (const ProfileResult saved = saveProfile(config, path); !saved)
                state.SkipWithError(renderResult(saved, kLanguageEnglishTag).c_str());
        } else {
            XmlDocument document;
            if (!buildProfileDocument(config, document) || !document.saveFile(path))
                state.SkipWithError("save failed");
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(std::filesystem::file_size(path)));
}

// --- pugixml ----------------------------------------------------------------------

std::size_t readEveryAttribute(const pugi::xml_document& document)
{
    std::size_t sum = 0;
    pugi::xml_node node = document.first_child();
    while (node) {
        for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
            sum += static_cast<unsigned char>(a.name()[0]) + std::strlen(a.value());
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (node && !node.next_sibling())
            node = node.parent();
        if (node)
            node = node.next_sibling();
    }
    return sum;
}

void pugiLoad(benchmark::State& state, const std::string& path)
{
    for (auto _ : state) {
        pugi::xml_document document;
        if (!document.load_file(path.c_str()))
            state.SkipWithError("pugixml load failed");
        benchmark::DoNotOptimize(readEveryAttribute(document));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(std::filesystem::file_size(path)));
}

void ourLoadCold(benchmark::State& state, const std::string& path)
{
    ConfigContext& config = sharedConfig();
    for (auto _ : state) {
        state.PauseTiming();
        evictCaches();
        state.ResumeTiming();
        if (const ProfileResult loaded = loadProfile(config, path); !loaded)
            state.SkipWithError(renderResult(loaded, kLanguageEnglishTag).c_str());
    }
}

void pugiLoadCold(benchmark::State& state, const std::string& path)
{
    for (auto _ : state) {
        state.PauseTiming();
        evictCaches();
        state.ResumeTiming();
        pugi::xml_document document;
        if (!document.load_file(path.c_str()))
            state.SkipWithError("pugixml load failed");
        benchmark::DoNotOptimize(readEveryAttribute(document));
    }
}

void pugiList(pugi::xml_node parent, const ActionList& list)
{
    pugi::xml_node node = parent.append_child("List");
    node.append_attribute("SizeOfView").set_value(list.SizeOfView);
    node.append_attribute("ViewStartAt").set_value(list.ViewStartAt);
    node.append_attribute("CursorPos").set_value(list.CursorPos);
    node.append_attribute("Cycles").set_value(list.Cycles);
    node.append_attribute("IsAutoInterval").set_value(list.IsAutoInterval);
    node.append_attribute("Delay").set_value(list.Delay);
    node.append_attribute("PlayMode").set_value(list.PlayMode);
    for (std::size_t i = 0; i < list.size(); ++i) {
        pugi::xml_node x = node.append_child("x");
        x.append_attribute("ID").set_value(static_cast<unsigned>(i));
        x.append_attribute("t1").set_value(list.itemAt(i).c_str());
        pugiList(x, list.childAt(i));
    }
}

void pugiSave(benchmark::State& state, const Shape& shape, bool cold)
{
    ConfigContext& config = sharedConfig();
    fillMacros(config, shape.keys, shape.items);
    const std::string path = g_directory + "/pugi-save.pro";
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            evictCaches();
            state.ResumeTiming();
        }
        pugi::xml_document document;
        pugi::xml_node declaration = document.append_child(pugi::node_declaration);
        declaration.append_attribute("version").set_value("1.0");
        declaration.append_attribute("encoding").set_value("UTF-8");
        pugi::xml_node root = document.append_child("TR60");
        pugiList(root.append_child("PredefinedCombo"), config.predefinedCombos);
        pugiList(root.append_child("PredefinedMacro"), config.predefinedMacros);
        pugiList(root.append_child("PredefinedEmu"), config.predefinedEmus);
        pugi::xml_node light = root.append_child("BackgroundLightSettings");
        for (int key = 1; key <= kKeyCount; ++key) {
            pugi::xml_node area = light.append_child("AREA");
            area.append_attribute("ID").set_value(key);
            area.append_attribute("Red").set_value(config.colours[key].red);
            area.append_attribute("Green").set_value(config.colours[key].green);
            area.append_attribute("Blue").set_value(config.colours[key].blue);
        }
        pugi::xml_node current = root.append_child("CurrentSettings");
        for (int key = 1; key <= kKeyCount; ++key)
            for (int level = 0; level < kLevelCount; ++level) {
                pugi::xml_node k = current.append_child("KEY");
                k.append_attribute("ID").set_value(key);
                k.append_attribute("Level").set_value(level);
                k.append_attribute("Mode").set_value(config.modeAt(key, level));
                k.append_attribute("HWCode").set_value(config.codeAt(key, level));
                pugiList(k.append_child("ComboKey"), config.listAt(key, level));
            }
        if (!document.save_file(path.c_str(), "", pugi::format_raw))
            state.SkipWithError("pugixml save failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(std::filesystem::file_size(path)));
}

// --- editing ------------------------------------------------------------------------

// Appending in document order costs the same per element at any size.
void appendInOrder(benchmark::State& state)
{
    const auto count = state.range(0);
    for (auto _ : state) {
        XmlDocument document;
        document.setText(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n");
        bool built = document.addElement(u"r") && document.enterElement();
        for (std::int64_t i = 0; i < count; ++i)
            built = built && document.addElement(u"x") && document.setAttribute("ID", i);
        if (!built)
            state.SkipWithError("build failed");
        benchmark::DoNotOptimize(document.text().size());
    }
    state.SetItemsProcessed(state.iterations() * count);
}

// Inserting after the first element: only what follows moves.
void insertAtFront(benchmark::State& state)
{
    const auto count = state.range(0);
    for (auto _ : state) {
        XmlDocument document;
        document.setText(u"<r>\r\n<first/>\r\n</r>\r\n");
        document.findElement(u"r");
        document.enterElement();
        for (std::int64_t i = 0; i < count; ++i) {
            document.resetPosition();
            document.findElement(u"r");
            document.enterElement();
            document.findElement(u"first");
            if (!document.addElement(u"x"))
                state.SkipWithError("build failed");
        }
        benchmark::DoNotOptimize(document.text().size());
    }
    state.SetItemsProcessed(state.iterations() * count);
}

// Inserting just before the last of `count` elements, a thousand times:
// only the last one follows, so the cost does not grow with the document.
void insertNearEnd(benchmark::State& state)
{
    const auto count = state.range(0);
    XmlDocument document;
    document.setText(u"<r/>\r\n");
    document.findElement(u"r");
    document.enterElement();
    for (std::int64_t i = 0; i < count; ++i)
        if (!document.addElement(u"x", {{"ID", i}}))
            state.SkipWithError("build failed");
    for (auto _ : state) {
        state.PauseTiming();
        XmlDocument copy;
        copy.setText(document.text());
        copy.reserve(copy.text().size() + 64 * 1024); // no growth of the text while timed
        copy.findElement(u"r");
        copy.enterElement();
        for (std::int64_t i = 0; i + 1 < count; ++i)
            copy.findElement(u"x"); // to the last but one
        state.ResumeTiming();
        for (int k = 0; k < 1000; ++k)
            if (!copy.addElement(u"y", {{"k", k}}))
                state.SkipWithError("build failed");
        benchmark::DoNotOptimize(copy.text().size());
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}

// --- hostile shapes -----------------------------------------------------------

// `count` nested "<a>" followed by `count` "</b>": no end tag closes
// anything, so matching each against the open elements one by one would
// cost count squared. The time per element must not grow with the count.
void nestedThenLoneEndTags(benchmark::State& state)
{
    const auto count = static_cast<std::size_t>(state.range(0));
    std::u16string text;
    text.reserve(7 * count);
    for (std::size_t i = 0; i < count; ++i)
        text += u"<a>";
    for (std::size_t i = 0; i < count; ++i)
        text += u"</b>";
    for (auto _ : state) {
        XmlDocument document;
        benchmark::DoNotOptimize(document.setText(text));
        benchmark::DoNotOptimize(document.recordCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// --- peak memory -----------------------------------------------------------------------

long maxResidentKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// One load in this process, started fresh for it: how far the peak rose.
long peakOfLoad(bool ours, const std::string& path)
{
    auto config = std::make_unique<ConfigContext>();
    config->reset();
    const long before = maxResidentKilobytes();
    std::size_t sink = 0;
    if (ours) {
        sink = loadProfile(*config, path) ? config->listAt(1, 0).size() : 0;
    } else {
        pugi::xml_document document;
        if (document.load_file(path.c_str()))
            sink = readEveryAttribute(document);
    }
    return sink != 0 ? maxResidentKilobytes() - before : -1;
}

long peakOfLoadInChild(bool ours, const std::string& path)
{
    const std::string command =
        "/proc/" + std::to_string(getpid()) + "/exe --memory-child " + (ours ? "ours " : "pugixml ") + path;
    std::FILE* child = popen(command.c_str(), "r");
    if (child == nullptr)
        return -1;
    long rise = -1;
    if (std::fscanf(child, "%ld", &rise) != 1)
        rise = -1;
    pclose(child);
    return rise;
}

void reportMemory()
{
    for (const Shape& shape : kShapes) {
        const std::string path = profilePath(shape.name);
        const long ours = peakOfLoadInChild(true, path);
        const long pugi = peakOfLoadInChild(false, path);
        std::printf("peak memory of one load, %-8s (%9ju bytes): ours +%ld KB, pugixml +%ld KB, ratio %.2f\n",
                    shape.name, static_cast<std::uintmax_t>(std::filesystem::file_size(path)), ours, pugi,
                    pugi > 0 ? static_cast<double>(ours) / static_cast<double>(pugi) : 0.0);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--memory-child") == 0) {
        std::printf("%ld\n", peakOfLoad(std::strcmp(argv[2], "ours") == 0, argv[3]));
        return 0;
    }
    char pattern[] = "/tmp/tr60-profile-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        return 1;
    g_directory = pattern;

    bool memory = false;
    for (int i = 1; i < argc; ++i)
        memory = memory || std::strcmp(argv[i], "--memory") == 0;

    {
        ConfigContext& config = sharedConfig();
        for (const Shape& shape : kShapes) {
            fillMacros(config, shape.keys, shape.items);
            if (const ProfileResult saved = saveProfile(config, profilePath(shape.name)); !saved) {
                std::fprintf(stderr, "cannot write the test profile: %s\n",
                             renderResult(saved, kLanguageEnglishTag).c_str());
                return 1;
            }
        }
    }

    if (memory) {
        reportMemory();
    } else {
        for (const Shape& shape : kShapes) {
            const std::string path = profilePath(shape.name);
            const std::string name = shape.name;
            benchmark::RegisterBenchmark(("load/" + name + "/ours").c_str(), ourLoad, path)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("load/" + name + "/ours-engine-only").c_str(), engineLoad, path)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("load/" + name + "/pugixml").c_str(), pugiLoad, path)
                ->Unit(benchmark::kMillisecond);
            if (shape.keys == 168) {
                benchmark::RegisterBenchmark(("load-cold-caches/" + name + "/ours").c_str(), ourLoadCold,
                                             path)
                    ->Unit(benchmark::kMillisecond);
                benchmark::RegisterBenchmark(("load-cold-caches/" + name + "/pugixml").c_str(), pugiLoadCold,
                                             path)
                    ->Unit(benchmark::kMillisecond);
                benchmark::RegisterBenchmark(("save-cold-caches/" + name + "/ours").c_str(), ourSave, shape,
                                             false, true)
                    ->Unit(benchmark::kMillisecond);
                benchmark::RegisterBenchmark(("save-cold-caches/" + name + "/pugixml").c_str(), pugiSave,
                                             shape, true)
                    ->Unit(benchmark::kMillisecond);
            }
            benchmark::RegisterBenchmark(("save/" + name + "/ours").c_str(), ourSave, shape, false, false)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("save/" + name + "/pugixml").c_str(), pugiSave, shape, false)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("save/" + name + "/saveProfile-fsync-rename").c_str(), ourSave,
                                         shape, true, false)
                ->Unit(benchmark::kMillisecond);
        }
        benchmark::RegisterBenchmark("hostile/nested-then-lone-end-tags", nestedThenLoneEndTags)
            ->Arg(10000)
            ->Arg(100000)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("edit/append-in-order", appendInOrder)
            ->Arg(10000)
            ->Arg(100000)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("edit/insert-after-first", insertAtFront)
            ->Arg(1000)
            ->Arg(10000)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("edit/insert-1000-near-end", insertNearEnd)
            ->Arg(10000)
            ->Arg(100000)
            ->Unit(benchmark::kMillisecond);
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    std::filesystem::remove_all(g_directory);
    return 0;
}
