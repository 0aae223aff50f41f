// Which keyboard a device talks to: the simulated one or hidraw, with the
// report trace around either.
#include <cstdlib>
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

constexpr const char* kNoSimulatedKeyboard = "it is not part of this program";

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
            return DeviceResult::failure(DeviceCode::simulatedUnusable, kNoSimulatedKeyboard);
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
    if (options.simulatedStatePath) {
        const SimulatedKeyboardPlug simulated = simulatedKeyboard();
        if (!simulated.open) {
            return {nullptr, DeviceResult::failure(DeviceCode::simulatedUnusable, kNoSimulatedKeyboard)};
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
