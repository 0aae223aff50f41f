// The simulated keyboard: a port that speaks the keyboard's side of every
// exchange, so that everything above the port runs as with a real TR60.
//
//   0xF1, records 0xF0..., end (0xF6)   replaces the stored key blocks, in order
//   0xF2                                answers the stored blocks, then an end
//                                       payload of 0xF6 bytes
//   0xE1, chunks 00 E0 n data, 0xE6     stores the 252-byte light image
//   0xE2                                answers chunks 00 E0 n data (n <= 61),
//                                       then 00 E6
//   0xF9                                answers 00 F9, the version text in
//                                       payload bytes 2..63, zero-padded
//   00 3A ...                           a firmware line: checked as an Intel
//                                       HEX record and counted
//
// Anything else is ignored, as the keyboard ignores what it does not know.
// Answers wait in order until read, as in the host's report queue: a new
// request does not drop the uncollected ones (the host drains them).
// With a state file the keyboard keeps its memory there: after each
// completed key-image or light write the file is rewritten atomically, and
// each request is answered from what the file holds then (so two programs
// on one file meet one keyboard).
// Without one it lives in memory only (tests, benchmarks).
//
// Faults from the state: `disconnect-after N` — after N reports (either
// direction) every read and write fails; `mute` — writes succeed, reads
// wait their whole time-out and fail; `late N` — the first N answer reports
// arrive only after the read waiting for each has timed out, and then wait
// in the queue for the next read.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "device/ReportPort.h"
#include "sim/SimulatedState.h"

namespace tr60 {

struct FirmwareLineCounts {
    std::size_t accepted = 0; // well-formed Intel HEX records
    std::size_t rejected = 0; // lines with a bad length, type or checksum
};

class SimulatedKeyboard;

// A simulated keyboard just opened, or why it could not be.
struct OpenedSimulatedKeyboard {
    std::unique_ptr<SimulatedKeyboard> keyboard; // null on failure
    SimResult result;
};

class SimulatedKeyboard final : public ReportPort {
public:
    // In memory only.
    explicit SimulatedKeyboard(SimulatedState state = {});

    // Backed by a state file, created with the default state when missing;
    // the state file's failure (naming the file and line) when it cannot be used.
    static OpenedSimulatedKeyboard open(const std::string& statePath);

    DeviceResult writeReport(std::span<const std::uint8_t, kReportSize> report) override;
    DeviceResult readReport(std::span<std::uint8_t, kPayloadSize> payload,
                            std::chrono::milliseconds timeout) override;

    const SimulatedState& state() const { return state_; }
    FirmwareLineCounts firmwareLines() const { return firmware_; }
    std::size_t reportsExchanged() const { return reports_; }

private:
    enum class Receiving { nothing, keyImage, lightImage };

    bool disconnected() const;
    DeviceResult handle(std::span<const std::uint8_t, kPayloadSize> payload);
    // True when the payload belonged to the image being received.
    bool receiveKeyImage(std::span<const std::uint8_t, kPayloadSize> payload, DeviceResult& kept);
    bool receiveLight(std::span<const std::uint8_t, kPayloadSize> payload, DeviceResult& kept);
    // The key image, light image and version as the state file keeps them
    // now (the fault settings stay as opened).
    void refreshMemory();
    void answerKeyImage();
    void answerLight();
    void answerVersion();
    void checkFirmwareLine(std::span<const std::uint8_t, kPayloadSize> payload);
    // Stores the image just received in the state file; notKept when that fails.
    DeviceResult commit(Receiving image);

    SimulatedState state_;
    std::optional<std::string> statePath_;
    Receiving receiving_ = Receiving::nothing;
    std::vector<SimBlock> incomingRecords_;
    std::array<std::uint8_t, kSimLightSize> incomingLight_{};
    std::size_t incomingLightOffset_ = 0;
    std::deque<SimBlock> answers_;
    FirmwareLineCounts firmware_;
    std::size_t reports_ = 0;
    std::size_t lateLeft_ = 0;
};

// The simulated keyboard as the device layer's opener seam takes it
// (device/ReportPort.h): SimulatedKeyboard::open and peekSimulatedState.
SimulatedKeyboardPlug simulatedKeyboardPlug();

} // namespace tr60
