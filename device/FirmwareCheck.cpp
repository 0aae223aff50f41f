#include "device/FirmwareCheck.h"

#include <array>
#include <cstdint>

#include "device/FirmwareTransfer.h"
#include "platform/Hex.h"

namespace tr60 {
namespace {

constexpr std::size_t kRecordOverhead = 5; // count, address (2), type, checksum
constexpr std::uint8_t kEndOfFileType = 0x01;
constexpr std::uint8_t kLastKnownType = 0x05;

FirmwareFault checkRecord(std::string_view line, bool& isEnd)
{
    if (line.find('\0') != std::string_view::npos)
        return FirmwareFault::nulCharacter;
    if (line.front() != ':')
        return FirmwareFault::notARecord;
    const std::string_view digits = line.substr(1);
    for (const char c : digits) {
        if (hexDigitValue(c) < 0)
            return FirmwareFault::notHex;
    }
    if (digits.size() % 2 != 0)
        return FirmwareFault::oddDigits;
    const std::size_t bytes = digits.size() / 2;
    if (bytes < kRecordOverhead)
        return FirmwareFault::tooShort;
    if (bytes > kMostFirmwareRecordBytes)
        return FirmwareFault::tooLong;
    std::array<std::uint8_t, kMostFirmwareRecordBytes> record{};
    unsigned sum = 0;
    for (std::size_t i = 0; i < bytes; ++i) {
        record[i] =
            static_cast<std::uint8_t>(hexDigitValue(digits[2 * i]) << 4 | hexDigitValue(digits[2 * i + 1]));
        sum += record[i];
    }
    if (record[0] + kRecordOverhead != bytes)
        return FirmwareFault::countMismatch;
    if (sum % 256 != 0)
        return FirmwareFault::badChecksum;
    const std::uint8_t type = record[3];
    if (type > kLastKnownType)
        return FirmwareFault::unknownType;
    isEnd = type == kEndOfFileType;
    if (isEnd && record[0] != 0)
        return FirmwareFault::badEndRecord;
    return FirmwareFault::none;
}

Result<FirmwareFault> faultAt(FirmwareFault fault, int line)
{
    return Result<FirmwareFault>::failure(fault, std::to_string(line));
}

} // namespace

Bilingual describe(FirmwareFault fault)
{
    switch (fault) {
    case FirmwareFault::none:
        return {"无误", "no fault"};
    case FirmwareFault::empty:
        return {"固件文件是空的", "the firmware file is empty"};
    case FirmwareFault::notARecord:
        return {"不以“:”开头，不是 Intel HEX 记录", "it does not start with ':' (not an Intel HEX record)"};
    case FirmwareFault::blankLine:
        return {"结束记录之前有空行", "a blank line before the end-of-file record"};
    case FirmwareFault::nulCharacter:
        return {"含有 NUL 字符", "it contains a NUL character"};
    case FirmwareFault::notHex:
        return {"含有非十六进制字符", "it contains a character that is not a hex digit"};
    case FirmwareFault::oddDigits:
        return {"十六进制数字个数为奇数", "an odd number of hex digits"};
    case FirmwareFault::tooShort:
        return {"记录太短", "the record is too short"};
    case FirmwareFault::countMismatch:
        return {"字节数与记录长度不符", "the byte count does not match the record's length"};
    case FirmwareFault::tooLong:
        return {"记录超过一个报告能携带的 62 字节",
                "the record is longer than the 62 bytes one report carries"};
    case FirmwareFault::badChecksum:
        return {"校验和错误", "the record's checksum is wrong"};
    case FirmwareFault::unknownType:
        return {"未知的记录类型", "an unknown record type"};
    case FirmwareFault::badEndRecord:
        return {"结束记录带有数据", "the end-of-file record carries data"};
    case FirmwareFault::textAfterEnd:
        return {"结束记录之后还有内容", "text after the end-of-file record"};
    case FirmwareFault::missingEnd:
        return {"文件没有结束记录", "the file ends without an end-of-file record"};
    }
    return {"未知错误", "an unknown fault"};
}

Result<FirmwareFault> checkFirmwareText(std::string_view text)
{
    if (text.empty())
        return faultAt(FirmwareFault::empty, 1);
    FirmwareLines lines(text);
    std::string_view line;
    int number = 0;
    bool ended = false;
    while (lines.next(line)) {
        ++number;
        if (ended) {
            // Only line ends may follow the end record.
            if (!line.empty())
                return faultAt(line.find('\0') != std::string_view::npos ? FirmwareFault::nulCharacter
                                                                         : FirmwareFault::textAfterEnd,
                               number);
            continue;
        }
        if (line.empty())
            return faultAt(FirmwareFault::blankLine, number);
        if (const FirmwareFault fault = checkRecord(line, ended); fault != FirmwareFault::none)
            return faultAt(fault, number);
    }
    if (!ended)
        return faultAt(FirmwareFault::missingEnd, number);
    return {};
}

std::string_view firmwareTextToSend(std::string_view checked)
{
    const std::size_t last = checked.find_last_not_of("\r\n");
    if (last == std::string_view::npos)
        return {};
    // One line end: CR LF, CR or LF.
    std::size_t end = last + 1;
    if (end < checked.size() && checked[end] == '\r')
        ++end;
    if (end < checked.size() && checked[end] == '\n')
        ++end;
    return checked.substr(0, end);
}

std::string firmwareFaultText(const Result<FirmwareFault>& check, std::string_view language)
{
    if (check.ok())
        return {};
    const std::string sentence = describe(check.code()).in(language);
    return Bilingual{"第 ", "line "}.in(language) + check.detail() + Bilingual{" 行：", ": "}.in(language) +
           sentence;
}

} // namespace tr60
