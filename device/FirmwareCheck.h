// The whole-file check of a firmware file before anything is sent.
//
// The device library sends what it is given line by line and stops quietly
// at a blank line or a NUL; it does not look inside the records. A front end
// checks the whole file first, so that nothing is reported as sent that was
// not: every line up to the end-of-file record must be a well-formed Intel
// HEX record that fits one report, and nothing may follow the end record
// but line ends.
#pragma once

#include <string>
#include <string_view>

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

Bilingual describe(FirmwareFault fault);

// Most bytes of one record (count, address, type, data, checksum): what one
// report carries after its two leading bytes.
inline constexpr std::size_t kMostFirmwareRecordBytes = 62;

// Success, or the first fault with the number of its line (1-based, as
// decimal text) as the detail. Linear in the text.
Result<FirmwareFault> checkFirmwareText(std::string_view text);

// "line 3: the record's checksum is wrong" in the interface language.
std::string firmwareFaultText(const Result<FirmwareFault>& check, std::string_view language);

} // namespace tr60
