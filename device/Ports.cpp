// Which keyboard the process talks to: the simulated one or hidraw, with the
// report trace around either.
#include <cstdlib>
#include <mutex>
#include <utility>

#include "device/HidPort.h"
#include "device/ReportPort.h"
#include "device/TracePort.h"

namespace tr60 {
namespace {

std::mutex optionsMutex;
PortOptions& storedOptions()
{
    static PortOptions options;
    return options;
}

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

constexpr const char* kNoSimulatedKeyboard = "the simulated keyboard is not part of this program";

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

void setPortOptions(const PortOptions& options)
{
    const std::lock_guard lock(optionsMutex);
    storedOptions() = options;
}

PortOptions portOptions()
{
    const std::lock_guard lock(optionsMutex);
    return storedOptions();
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

bool keyboardPresent()
{
    std::string reason;
    return keyboardPresent(reason);
}

bool keyboardPresent(std::string& reason)
{
    const PortOptions options = portOptions();
    if (options.simulatedStatePath) {
        const SimulatedKeyboardPlug simulated = simulatedKeyboard();
        if (!simulated.usable) {
            reason = kNoSimulatedKeyboard;
            return false;
        }
        return simulated.usable(*options.simulatedStatePath, reason);
    }
    if (!HidPort::present()) {
        reason = "no TR60 keyboard found";
        return false;
    }
    return true;
}

std::unique_ptr<ReportPort> openKeyboardPort(std::string& reason)
{
    const PortOptions options = portOptions();
    std::unique_ptr<ReportPort> port;
    if (options.simulatedStatePath) {
        const SimulatedKeyboardPlug simulated = simulatedKeyboard();
        if (!simulated.open) {
            reason = kNoSimulatedKeyboard;
            return nullptr;
        }
        port = simulated.open(*options.simulatedStatePath, reason);
    } else {
        port = HidPort::open(reason);
    }
    if (port && options.tracePath) {
        port = TracePort::wrap(std::move(port), *options.tracePath, reason);
    }
    return port;
}

} // namespace tr60
