// Report trace: a port decorator that logs every report it passes on.
//
// Each report exchanged with the keyboard appends one line to the trace file:
// ">" for host to keyboard or "<" for keyboard to host, one space, then the
// 64 payload bytes (the report id left out) as 128 lowercase hex digits.
// Only reports that really crossed the link are logged: a failed write or a
// read that timed out leaves no line. Each line is flushed at once so that a
// trace survives a crash of the program.
//
// A trace that cannot be opened for appending fails the opening of the port,
// before any report is exchanged. A trace line that cannot be written later
// does not break the exchange (the keyboard got its report); the first such
// failure is said once on the warning stream (stderr unless given).
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>

#include "device/ReportPort.h"
#include "platform/Hex.h"

namespace tr60 {

class TracePort final : public ReportPort {
public:
    // Opens `path` for appending around `inner`; traceUnwritable when that
    // fails (the inner port is then closed).
    static OpenedPort wrap(std::unique_ptr<ReportPort> inner, const std::string& path,
                           std::FILE* warnings = stderr);
    ~TracePort() override;
    TracePort(const TracePort&) = delete;
    TracePort& operator=(const TracePort&) = delete;

    DeviceResult writeReport(std::span<const std::uint8_t, kReportSize> report) override;
    DeviceResult readReport(std::span<std::uint8_t, kPayloadSize> payload,
                            std::chrono::milliseconds timeout) override;

private:
    TracePort(std::unique_ptr<ReportPort> inner, std::FILE* file, std::string path, std::FILE* warnings);
    void log(char direction, std::span<const std::uint8_t> payload);

    std::unique_ptr<ReportPort> inner_;
    std::FILE* file_;
    std::string path_;
    std::FILE* warnings_;
    bool warned_ = false;
};

} // namespace tr60
