// Sending a firmware file: Intel HEX text, one report per line.
//
// Each line ":" + hex digit pairs goes as the payload 00 3A and the bytes of
// the pairs (the first 62 fit; an odd last digit and the rest are dropped;
// a character that is no hex digit counts as 0). Lines end with CR LF, CR or
// LF; an empty line, or the end of the text, ends the transfer. Progress
// 1..150 is posted as the lines go, on a scale of the text's CR characters.
// Nothing here checks the records: front ends check the whole file first
// (device/FirmwareCheck.h).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "device/DeviceResult.h"
#include "device/ReportPort.h"
#include "platform/WindowHandle.h"

class CKeyboardUtil;

namespace tr60 {

inline constexpr int kFirmwareProgressEnd = 150;

// Splits firmware text into lines, without their line ends.
class FirmwareLines {
public:
    explicit FirmwareLines(std::string_view text) : rest_(text) {}
    // The next line; false at the end of the text.
    bool next(std::string_view& line);

private:
    std::string_view rest_;
};

// Number of lines sent before the first empty line.
int firmwareLineCount(std::string_view text);
// The progress scale: the number of CR characters in the text, or for a
// text without any, its line count.
int firmwareProgressScale(std::string_view text);

// The payload of one line that starts with ':'.
void firmwarePayload(std::string_view line, std::span<std::uint8_t, kPayloadSize> payload);

// text: `size` bytes, or fewer when a NUL comes first.
DeviceResult writeFirmware(CKeyboardUtil& transport, const char* text, int size, WindowHandle progressWindow);

} // namespace tr60
