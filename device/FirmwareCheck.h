// The whole-file check of a firmware file before anything is sent.
//
// The device library sends what it is given line by line and stops quietly
// at a blank line or a NUL; it does not look inside the records. A front end
// checks the whole file first, so that nothing is reported as sent that was
// not: every line up to the end-of-file record must be a well-formed Intel
// HEX record that fits one report, and nothing may follow the end record
// but line ends.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/Export.h"
#include "platform/Result.h"

namespace tr60 {

enum class FirmwareFault {
    none = 0,
    empty,         // no text at all
    notARecord,    // the line does not start with ':'
    blankLine,     // a blank line before the end record
    nulCharacter,  // a NUL byte
    notHex,        // a character that is no hex digit
    oddDigits,     // an odd number of hex digits
    tooShort,      // fewer than the five bytes of count, address, type, checksum
    countMismatch, // the byte count disagrees with the digits on the line
    tooLong,       // more bytes than one report carries
    badChecksum,   // the bytes do not add up to 0
    unknownType,   // a record type other than 00..05
    badEndRecord,  // an end-of-file record that carries data
    textAfterEnd,  // more than line ends after the end-of-file record
    missingEnd,    // the file ends without an end-of-file record
};

TR60HWI_EXPORT Bilingual describe(FirmwareFault fault);

// Far above any firmware image of the keyboard's flash, far below what
// would exhaust memory: the bound both front ends read a firmware file with.
inline constexpr std::size_t kMostFirmwareFileBytes = 64u << 20;

// How a firmware update ends, as the window and tr60ctl say it.
inline constexpr Bilingual kFirmwareDownloaded{
    "固件下载完成。\n请勿插拔USB直至三个状态指示灯同时闪烁则固件更新完成，请拔下USB重新上电。",
    "The Firmware is downloaded successfully.\n"
    "Please keep the USB plug in until three indicator lights flash simultaneously.\n"
    "Then firmware updated completely,pleased unplug the USB and plug in."};
inline constexpr Bilingual kFirmwareDownloadFailed{"固件下载失败!", "Firmware download failed."};
inline constexpr Bilingual kFirmwareFileUnopened{"打开固件文件失败", "Can't open firmware file"};

// Most bytes of one record (count, address, type, data, checksum): what one
// report carries after its two leading bytes.
inline constexpr std::size_t kMostFirmwareRecordBytes = 62;

// Success, or the first fault with the number of its line (1-based, as
// decimal text) as the detail. Linear in the text.
TR60HWI_EXPORT Result<FirmwareFault> checkFirmwareText(std::string_view text);

// The part of a text that checkFirmwareText passed which is sent: up to and
// with the end-of-file record's line end. Only line ends follow it; sent
// along, they would count on the transfer's progress scale (its CR
// characters) as lines that never come, and a transfer that succeeded would
// end with its bar short of full.
TR60HWI_EXPORT std::string_view firmwareTextToSend(std::string_view checked);

// "line 3: the record's checksum is wrong" in the interface language.
TR60HWI_EXPORT std::string firmwareFaultText(const Result<FirmwareFault>& check, std::string_view language);

} // namespace tr60
