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

    // Writes one report; `length` must be 65 (report id 0, then the payload).
    virtual bool write(const std::uint8_t* report, int length);
    // Reads one report and copies up to *length (at most 64) payload bytes;
    // leaves 64 in *length. waitLimit is the historical argument and is not
    // used: the wait is the read time-out given at construction.
    virtual bool read(std::uint8_t* payload, int* length, int waitLimit);

    // Sends `payload` as one report.
    bool writePayload(std::span<const std::uint8_t, tr60::kPayloadSize> payload);
    // Sends the command payload 00 `command` 00 … .
    bool writeCommand(std::uint8_t command);
    bool readPayload(std::span<std::uint8_t, tr60::kPayloadSize> payload);

    // Reason of the last failed write or read: the port's own words (the
    // exchange above adds what it was doing).
    const std::string& error() const { return error_; }
    std::chrono::milliseconds readTimeout() const { return readTimeout_; }

private:
    std::unique_ptr<tr60::ReportPort> handle_;
    std::chrono::milliseconds readTimeout_;
    std::string error_;
};

class CTR51Util : public CKeyboardUtil {
public:
    using CKeyboardUtil::CKeyboardUtil;
    // Asks for the version text (0xF9) and writes its 62 characters to text.
    virtual bool readVersion(wchar_t* text);
};
