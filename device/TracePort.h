// Report trace: a port decorator that logs every report it passes on.
//
// Each report exchanged with the keyboard appends one line to the trace file:
// ">" for host to keyboard or "<" for keyboard to host, one space, then the
// 64 payload bytes (the report id left out) as 128 lowercase hex digits.
// Only reports that really crossed the link are logged: a failed write or a
// read that timed out leaves no line. Each line is flushed at once so that a
// trace survives a crash of the program.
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
    // Opens `path` for appending; null with a reason when that fails.
    static std::unique_ptr<ReportPort> wrap(std::unique_ptr<ReportPort> inner, const std::string& path,
                                            std::string& reason);
    ~TracePort() override;
    TracePort(const TracePort&) = delete;
    TracePort& operator=(const TracePort&) = delete;

    bool writeReport(std::span<const std::uint8_t, kReportSize> report) override;
    bool readReport(std::span<std::uint8_t, kPayloadSize> payload,
                    std::chrono::milliseconds timeout) override;
    std::string error() const override;

private:
    TracePort(std::unique_ptr<ReportPort> inner, std::FILE* file, std::string path);
    void log(char direction, std::span<const std::uint8_t> payload);

    std::unique_ptr<ReportPort> inner_;
    std::FILE* file_;
    std::string path_;
    std::string traceError_;
};

} // namespace tr60
