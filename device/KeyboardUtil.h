// The transport below the protocol: one 65-byte report out (report id 0 and
// a 64-byte payload), one 64-byte payload in, over a tr60::ReportPort.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "device/ReportPort.h"

namespace tr60 {
// Latin-1: each byte of the version text becomes the character of the same
// value. The keyboard sends ASCII padded with zero bytes, and widening keeps
// any other byte visible instead of failing on it.
inline constexpr int kVersionTextLength = 62;
void versionTextFromPayload(std::span<const std::uint8_t, kPayloadSize> payload, wchar_t* text);
} // namespace tr60

class CKeyboardUtil {
public:
    // Reads wait at most readTimeout for the keyboard's answer.
    CKeyboardUtil(std::unique_ptr<tr60::ReportPort> port, std::chrono::milliseconds readTimeout);
    virtual ~CKeyboardUtil();
    CKeyboardUtil(const CKeyboardUtil&) = delete;
    CKeyboardUtil& operator=(const CKeyboardUtil&) = delete;

    // The historical interface: one report of `length` 65 bytes (report id
    // 0, then the payload) out; one report in, up to *length (at most 64)
    // payload bytes copied and 64 left in *length. waitLimit is not used:
    // the wait is the read time-out given at construction. The results of
    // writeReport/readReport as flags.
    virtual bool write(const std::uint8_t* report, int length);
    virtual bool read(std::uint8_t* payload, int* length, int waitLimit);

    // One report out: `length` must be 65. The port's words on failure.
    virtual tr60::DeviceResult writeReport(const std::uint8_t* report, int length);
    // One payload in, waiting at most the read time-out.
    virtual tr60::DeviceResult readPayload(std::span<std::uint8_t, tr60::kPayloadSize> payload);

    // Sends `payload` as one report.
    tr60::DeviceResult writePayload(std::span<const std::uint8_t, tr60::kPayloadSize> payload);
    // Sends the command payload 00 `command` 00 … .
    tr60::DeviceResult writeCommand(std::uint8_t command);
    // A command the keyboard answers: what is still queued from the link
    // (late answers to an earlier request that timed out) is read and
    // dropped first, so that only the answer to this request is read after.
    tr60::DeviceResult writeRequest(std::uint8_t command);

    std::chrono::milliseconds readTimeout() const { return readTimeout_; }

private:
    void dropQueuedReports();

    std::unique_ptr<tr60::ReportPort> handle_;
    std::chrono::milliseconds readTimeout_;
};

class CTR51Util : public CKeyboardUtil {
public:
    using CKeyboardUtil::CKeyboardUtil;
    // Asks for the version text (0xF9) and writes its 62 characters to text.
    virtual bool readVersion(wchar_t* text);
    // The same with the reason of a failure.
    tr60::DeviceResult fetchVersion(wchar_t* text);
};
