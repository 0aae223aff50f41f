// What the simulated keyboard remembers between runs, and its state file.
//
// The state file is UTF-8 text, one item a line; blank lines are ignored and
// `#` starts a comment (on a `version` line only when it is the first
// character, so that a version text may contain one):
//
//   version <text, at most 62 bytes>
//   light <504 hex digits: the 252-byte light image>
//   record <128 hex digits: one stored 64-byte key block>   (any number, in order)
//   disconnect-after <N>   (fault: after N reports every read and write fails)
//   mute                   (fault: writes succeed, reads never answer)
//   late <N>               (fault: the first N answer reports come late: the
//                           read waiting for each times out, and the report
//                           stays queued for whoever reads next)
//
// A UTF-8 byte-order mark at the start is skipped. A file that cannot be
// parsed is reported with its line number and is never written over; saving
// replaces the file atomically (platform/FileAccess.h: the mode is kept, a
// link is followed, anything but a regular file is refused), and a change
// holds an exclusive lock on the file from its read to its replacement, so
// that two programs changing the same file one after the other lose nothing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "device/ReportPort.h"
#include "sim/SimResult.h"

namespace tr60 {

inline constexpr std::size_t kSimLightSize = 252;
inline constexpr std::size_t kSimBlockSize = kPayloadSize;      // a stored key block is one payload
inline constexpr std::size_t kSimVersionMax = kPayloadSize - 2; // the answer's bytes 2..63
inline constexpr std::string_view kSimDefaultVersion = "TR60 V1.0.5 SIM";

using SimBlock = std::array<std::uint8_t, kSimBlockSize>;

struct SimulatedState {
    std::string version{kSimDefaultVersion};
    std::array<std::uint8_t, kSimLightSize> light{};
    std::vector<SimBlock> records;
    std::optional<std::size_t> disconnectAfter;
    bool mute = false;
    std::size_t lateAnswers = 0;

    friend bool operator==(const SimulatedState&, const SimulatedState&) = default;
};

// Parses the text of a state file into `state` (left unchanged on failure:
// malformedLine, the detail "line 3: ...").
SimResult parseSimulatedState(std::string_view text, SimulatedState& state);

// The text of a state file holding `state`; parseSimulatedState reads it back.
std::string formatSimulatedState(const SimulatedState& state);

// Loads the state file at `path`. A missing (or empty) file is created (with
// its folder) holding the default state. Otherwise a failure names the file
// (and the line, for stateBroken); the file is then untouched.
[[nodiscard]] SimResult loadOrCreateSimulatedState(const std::string& path, SimulatedState& state);

// Reads the state file without creating anything; a missing file gives the
// default state. Used to tell whether the simulated keyboard is usable.
[[nodiscard]] SimResult peekSimulatedState(const std::string& path, SimulatedState& state);

// Writes `state` to `path` atomically; stateUnsaved naming the file on
// failure, the old file then intact.
[[nodiscard]] SimResult saveSimulatedState(const std::string& path, const SimulatedState& state);

// Load, change, save under the file's lock: reads what is stored now
// (creating the file as loadOrCreateSimulatedState does), applies `change`
// and saves the result when it differs; `state` then holds what is stored.
// A failure when the file cannot be read, parsed or saved.
[[nodiscard]] SimResult updateSimulatedState(const std::string& path,
                                             const std::function<void(SimulatedState&)>& change,
                                             SimulatedState& state);

} // namespace tr60
