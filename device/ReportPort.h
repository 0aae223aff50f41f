// The link to one keyboard's configuration interface: fixed-size reports.
//
// Every report on the link is 65 bytes on the host side: a report id of 0
// followed by a 64-byte payload. A port is either a real keyboard (hidapi on
// hidraw) or the simulated keyboard; the protocol above cannot tell them
// apart. Ports are used by one thread at a time.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "device/DeviceResult.h"
#include "platform/Export.h"

namespace tr60 {

inline constexpr std::size_t kReportSize = 65; // report id + payload
inline constexpr std::size_t kPayloadSize = 64;

// Command bytes of the configuration exchanges (payload[1] of a command; a
// key-image end payload is 00 then 63 bytes F6, a light end payload 64 bytes
// E6). Both ends of the link use them: the protocol and the simulated keyboard.
namespace command {
inline constexpr std::uint8_t kKeyRecord = 0xF0;
inline constexpr std::uint8_t kKeyImageStart = 0xF1;
inline constexpr std::uint8_t kKeyImageRequest = 0xF2;
inline constexpr std::uint8_t kKeyImageEnd = 0xF6;
inline constexpr std::uint8_t kLightChunk = 0xE0;
inline constexpr std::uint8_t kLightImageStart = 0xE1;
inline constexpr std::uint8_t kLightImageRequest = 0xE2;
inline constexpr std::uint8_t kLightImageEnd = 0xE6;
inline constexpr std::uint8_t kVersionRequest = 0xF9;
inline constexpr std::uint8_t kFirmwareLine = 0x3A; // ':' of the firmware line
inline constexpr std::size_t kLightChunkData = 61;  // most image bytes after 00 E0 n
} // namespace command

class TR60HWI_EXPORT ReportPort {
public:
    virtual ~ReportPort() = default;

    // Sends one report in one write: report[0] is the report id (0),
    // report[1..64] the payload. Success when the write call succeeded (how
    // many bytes the kernel took is not compared); otherwise why not, in the
    // port's own words ("keyboard disconnected", hidapi's or the kernel's
    // text). The protocol above knows which exchange was running.
    virtual DeviceResult writeReport(std::span<const std::uint8_t, kReportSize> report) = 0;

    // Waits at most `timeout` (milliseconds; 0 or less: only what is already
    // there) for the next report from the keyboard and copies its 64-byte
    // payload, the report id stripped; a shorter report is padded with zeros.
    // On a failed read, or when nothing arrived in time (noAnswer, the wait
    // in the detail), `payload` holds nothing of use.
    virtual DeviceResult readReport(std::span<std::uint8_t, kPayloadSize> payload,
                                    std::chrono::milliseconds timeout) = 0;
};

// A port just opened, or why none could be.
struct OpenedPort {
    std::unique_ptr<ReportPort> port; // null on failure
    DeviceResult result;
};

// The usual answer of a read that found nothing within `timeout`.
inline DeviceResult noAnswerWithin(std::chrono::milliseconds timeout)
{
    const std::string ms = std::to_string(timeout.count());
    return DeviceResult::failure(DeviceCode::noAnswer, "waited " + ms + " ms", "等待了 " + ms + " 毫秒");
}

// Where a device finds its keyboard. A front end fills it at start-up
// (command line, environment) and hands it to the device object
// (CTR51HWI::setPortOptions) before that opens.
struct PortOptions {
    // Set: use the simulated keyboard with this state file instead of hidraw.
    std::optional<std::string> simulatedStatePath;
    // Set: append every report exchanged to this trace file.
    std::optional<std::string> tracePath;
    // How long a read waits for the keyboard's answer.
    std::chrono::milliseconds readTimeout{3000};
};

// The simulated keyboard behind the opener seam. The device layer does not
// know it: libTR60HWI plugs it in when it is loaded (sim/SimulatedPlug.cpp),
// and openKeyboardPort and keyboardPresent use it whenever the options name a
// state file. Without a plug they say the simulated keyboard is missing.
struct SimulatedKeyboardPlug {
    // Opens the simulated keyboard on its state file, or says why it cannot
    // (simulatedUnusable).
    std::function<OpenedPort(const std::string& statePath)> open;
    // Success when the state file can be used; creates nothing.
    std::function<DeviceResult(const std::string& statePath)> usable;
};
void plugSimulatedKeyboard(SimulatedKeyboardPlug plug);

// Reads TR60_SIMULATE and TR60_TRACE into `options` (unset fields only).
TR60HWI_EXPORT void applyEnvironment(PortOptions& options);

// The default state file of the simulated keyboard:
// $XDG_STATE_HOME/tr60/simulated-keyboard.txt, or ~/.local/state/... .
TR60HWI_EXPORT std::string defaultSimulatedStatePath();

// True when the keyboard `options` name is present (nothing is opened).
TR60HWI_EXPORT bool keyboardPresent(const PortOptions& options);
// The same as a result: noKeyboard when there is none, simulatedUnusable
// when the simulated keyboard's state file cannot be used.
TR60HWI_EXPORT DeviceResult findKeyboard(const PortOptions& options);

// Opens the keyboard `options` name (the first hidraw interface found, or
// the simulated keyboard), with the trace around it when they ask for one;
// or says why none opened (for instance permissionDenied with the device node,
// or traceUnwritable for a trace on the simulated keyboard's own state file).
TR60HWI_EXPORT OpenedPort openKeyboardPort(const PortOptions& options);

} // namespace tr60
