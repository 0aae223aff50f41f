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

class ReportPort {
public:
    virtual ~ReportPort() = default;

    // Sends one report in one write: report[0] is the report id (0),
    // report[1..64] the payload. True when the write call succeeded (how many
    // bytes the kernel took is not compared); false when it failed, error()
    // then tells why.
    virtual bool writeReport(std::span<const std::uint8_t, kReportSize> report) = 0;

    // Waits at most `timeout` (milliseconds; 0 or less: only what is already
    // there) for the next report from the keyboard and copies its 64-byte
    // payload, the report id stripped; a shorter report is padded with zeros.
    // False on a failed read or when nothing arrived in time; error() then
    // tells why, and `payload` holds nothing of use.
    virtual bool readReport(std::span<std::uint8_t, kPayloadSize> payload,
                            std::chrono::milliseconds timeout) = 0;

    // The port's own one-line reason for its last failure ("keyboard
    // disconnected", "no answer from the keyboard within 3000 ms", hidapi's
    // or the kernel's text), "" when none. It does not say which exchange
    // was running: the protocol above adds that.
    virtual std::string error() const = 0;
};

// Where the process finds its keyboard. Filled at start-up by a front end
// (command line, environment); setPortOptions and portOptions may be called
// from any thread, and a device takes its copy when it opens.
struct PortOptions {
    // Set: use the simulated keyboard with this state file instead of hidraw.
    std::optional<std::string> simulatedStatePath;
    // Set: append every report exchanged to this trace file.
    std::optional<std::string> tracePath;
    // How long a read waits for the keyboard's answer.
    std::chrono::milliseconds readTimeout{3000};
};

void setPortOptions(const PortOptions& options);
PortOptions portOptions();

// The simulated keyboard behind the opener seam. The device layer does not
// know it: libTR60HWI plugs it in when it is loaded (sim/SimulatedPlug.cpp),
// and openKeyboardPort and keyboardPresent use it whenever the options name a
// state file. Without a plug they say the simulated keyboard is missing.
struct SimulatedKeyboardPlug {
    // Opens the simulated keyboard on its state file, or null with a reason.
    std::function<std::unique_ptr<ReportPort>(const std::string& statePath, std::string& reason)> open;
    // True when the state file can be used; creates nothing.
    std::function<bool(const std::string& statePath, std::string& reason)> usable;
};
void plugSimulatedKeyboard(SimulatedKeyboardPlug plug);

// Reads TR60_SIMULATE and TR60_TRACE into `options` (unset fields only).
void applyEnvironment(PortOptions& options);

// The default state file of the simulated keyboard:
// $XDG_STATE_HOME/tr60/simulated-keyboard.txt, or ~/.local/state/... .
std::string defaultSimulatedStatePath();

// True when a keyboard interface is present (nothing is opened).
bool keyboardPresent();
// The same; when there is none, `reason` says why: "no TR60 keyboard found",
// or why the simulated keyboard's state file cannot be used.
bool keyboardPresent(std::string& reason);

// Opens the first keyboard interface found. On failure returns null and puts
// a one-line reason into `reason` (for instance "permission denied on
// /dev/hidraw3: install packaging/60-tr60.rules").
std::unique_ptr<ReportPort> openKeyboardPort(std::string& reason);

} // namespace tr60
