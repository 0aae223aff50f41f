// Which keyboard a device talks to: the simulated one or hidraw, with the
// report trace around either.
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <utility>

#include "device/HidPort.h"
#include "device/ReportPort.h"
#include "device/TracePort.h"

namespace tr60 {
namespace {

std::mutex plugMutex;
SimulatedKeyboardPlug& storedPlug()
{
    static SimulatedKeyboardPlug plug;
    return plug;
}

SimulatedKeyboardPlug simulatedKeyboard()
{
    const std::lock_guard lock(plugMutex);
    return storedPlug();
}

constexpr Bilingual kNoSimulatedKeyboard{"本程序不含模拟键盘", "it is not part of this program"};

// True when both paths name one file, whether it exists yet or not.
bool sameFile(const std::string& a, const std::string& b)
{
    std::error_code error;
    if (std::filesystem::equivalent(a, b, error)) {
        return true;
    }
    const auto canonicalA = std::filesystem::weakly_canonical(a, error);
    const auto canonicalB = error ? std::filesystem::path() : std::filesystem::weakly_canonical(b, error);
    return !error && canonicalA == canonicalB;
}

const char* environment(const char* name)
{
    const char* value = std::getenv(name);
    return (value != nullptr && *value != '\0') ? value : nullptr;
}

} // namespace

void plugSimulatedKeyboard(SimulatedKeyboardPlug plug)
{
    const std::lock_guard lock(plugMutex);
    storedPlug() = std::move(plug);
}

void applyEnvironment(PortOptions& options)
{
    if (!options.simulatedStatePath && std::getenv("TR60_SIMULATE") != nullptr) {
        // TR60_SIMULATE= (empty) asks for the default state file.
        const char* path = environment("TR60_SIMULATE");
        options.simulatedStatePath = path != nullptr ? std::string(path) : defaultSimulatedStatePath();
    }
    if (!options.tracePath) {
        if (const char* path = environment("TR60_TRACE")) {
            options.tracePath = path;
        }
    }
}

std::string defaultSimulatedStatePath()
{
    std::string base;
    if (const char* state = environment("XDG_STATE_HOME")) {
        base = state;
    } else if (const char* home = environment("HOME")) {
        base = std::string(home) + "/.local/state";
    } else {
        base = ".local/state";
    }
    return base + "/tr60/simulated-keyboard.txt";
}

bool keyboardPresent(const PortOptions& options)
{
    return findKeyboard(options).ok();
}

DeviceResult findKeyboard(const PortOptions& options)
{
    if (options.simulatedStatePath) {
        const SimulatedKeyboardPlug simulated = simulatedKeyboard();
        if (!simulated.usable) {
            return DeviceResult::failure(DeviceCode::simulatedUnusable, kNoSimulatedKeyboard.en,
                                         kNoSimulatedKeyboard.zh);
        }
        return simulated.usable(*options.simulatedStatePath);
    }
    if (!HidPort::present()) {
        return DeviceResult::failure(DeviceCode::noKeyboard);
    }
    return {};
}

OpenedPort openKeyboardPort(const PortOptions& options)
{
    OpenedPort opened;
    // The trace appends its lines: on the state file they would break the
    // simulated keyboard's memory.
    if (options.simulatedStatePath && options.tracePath &&
        sameFile(*options.simulatedStatePath, *options.tracePath)) {
        return {nullptr,
                DeviceResult::failure(DeviceCode::traceUnwritable,
                                      *options.tracePath + ": it is the simulated keyboard's state file",
                                      *options.tracePath + "：这是模拟键盘的状态文件")};
    }
    if (options.simulatedStatePath) {
        const SimulatedKeyboardPlug simulated = simulatedKeyboard();
        if (!simulated.open) {
            return {nullptr, DeviceResult::failure(DeviceCode::simulatedUnusable, kNoSimulatedKeyboard.en,
                                                   kNoSimulatedKeyboard.zh)};
        }
        opened = simulated.open(*options.simulatedStatePath);
    } else {
        opened = HidPort::open();
    }
    if (opened.port && options.tracePath) {
        opened = TracePort::wrap(std::move(opened.port), *options.tracePath);
    }
    return opened;
}

} // namespace tr60
