// The whole-file check of firmware text: what passes, and each fault with
// the line it names.
#include "device/FirmwareCheck.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

namespace {

using tr60::FirmwareFault;

// One Intel HEX record with its count and checksum filled in.
std::string record(int type, int address, const std::vector<int>& data)
{
    std::vector<int> bytes{static_cast<int>(data.size()), address >> 8 & 0xFF, address & 0xFF, type};
    bytes.insert(bytes.end(), data.begin(), data.end());
    int sum = 0;
    for (const int b : bytes)
        sum += b;
    bytes.push_back(-sum & 0xFF);
    std::string text = ":";
    for (const int b : bytes) {
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02X", b & 0xFF);
        text += pair;
    }
    return text;
}

const std::string kData = record(0, 0x0100, {0x21, 0x46, 0x01, 0x36, 0x01, 0x21, 0x47, 0x01});
const std::string kEnd = ":00000001FF";

struct CheckCase {
    const char* name;
    std::string text;
    FirmwareFault fault;
    int line; // the line named, unused when fault is none
};

std::vector<CheckCase> cases()
{
    const std::string crlf = "\r\n";
    return {
        {"CrLfFile", kData + crlf + kData + crlf + kEnd + crlf, FirmwareFault::none, 0},
        {"CrFile", kData + "\r" + kEnd + "\r", FirmwareFault::none, 0},
        {"LfFile", kData + "\n" + kEnd + "\n", FirmwareFault::none, 0},
        {"NoFinalLineEnd", kData + crlf + kEnd, FirmwareFault::none, 0},
        {"BlankLinesAfterTheEnd", kEnd + crlf + crlf + crlf, FirmwareFault::none, 0},
        {"LowercaseDigits", ":00000001ff\r\n", FirmwareFault::none, 0},
        {"AddressAndSegmentRecords",
         record(4, 0, {0x08, 0x00}) + crlf + record(5, 0, {8, 0, 1, 0x31}) + crlf + kEnd, FirmwareFault::none,
         0},
        {"Empty", "", FirmwareFault::empty, 1},
        {"FirstCharacterNotAColon", "0" + kEnd.substr(1), FirmwareFault::notARecord, 1},
        {"ByteOrderMark", "\xEF\xBB\xBF" + kEnd, FirmwareFault::notARecord, 1},
        {"BlankLineInTheMiddle", kData + crlf + crlf + kData + crlf + kEnd, FirmwareFault::blankLine, 2},
        {"BareLfAfterCrLf", kData + crlf + "\n" + kEnd, FirmwareFault::blankLine, 2},
        {"NulInALine", kData + crlf + ":0000" + std::string(1, '\0') + "0001FF" + crlf,
         FirmwareFault::nulCharacter, 2},
        {"NulBetweenLines", kData + crlf + std::string(1, '\0') + kEnd, FirmwareFault::nulCharacter, 2},
        {"NulAfterTheEnd", kEnd + crlf + std::string(1, '\0'), FirmwareFault::nulCharacter, 2},
        {"NonHexDigit", kData + crlf + ":0000000G01FF", FirmwareFault::notHex, 2},
        {"TrailingBlank", kEnd + " \r\n", FirmwareFault::notHex, 1},
        {"OddDigitCount", ":00000001F\r\n", FirmwareFault::oddDigits, 1},
        {"TooShort", ":000001\r\n", FirmwareFault::tooShort, 1},
        {"CountTooLarge", ":01000001FE\r\n", FirmwareFault::countMismatch, 1},
        {"BadChecksum", kData.substr(0, kData.size() - 2) + "00" + crlf + kEnd, FirmwareFault::badChecksum,
         1},
        {"RecordOf200Bytes", record(0, 0, std::vector<int>(195, 0x55)) + crlf + kEnd, FirmwareFault::tooLong,
         1},
        {"RecordJustOverOneReport", record(0, 0, std::vector<int>(58, 1)) + crlf + kEnd,
         FirmwareFault::tooLong, 1},
        {"UnknownType", record(7, 0, {}) + crlf + kEnd, FirmwareFault::unknownType, 1},
        {"EndRecordWithData", record(1, 0, {1}), FirmwareFault::badEndRecord, 1},
        {"RecordAfterTheEnd", kEnd + crlf + kData + crlf, FirmwareFault::textAfterEnd, 2},
        {"MissingEndRecord", kData + crlf + kData + crlf, FirmwareFault::missingEnd, 2},
    };
}

class FirmwareCheck : public ::testing::TestWithParam<CheckCase> {};

TEST_P(FirmwareCheck, NamesTheFirstFaultAndItsLine)
{
    const CheckCase& c = GetParam();
    const auto result = tr60::checkFirmwareText(c.text);
    EXPECT_EQ(result.code(), c.fault);
    if (c.fault != FirmwareFault::none) {
        EXPECT_EQ(result.detail(), std::to_string(c.line));
    }
}

INSTANTIATE_TEST_SUITE_P(Files, FirmwareCheck, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<CheckCase>& param) {
                             return std::string(param.param.name);
                         });

TEST(FirmwareCheckText, NamesTheLineInEitherLanguage)
{
    const auto result = tr60::checkFirmwareText(kEnd + "\r\n" + kData);
    EXPECT_EQ(tr60::firmwareFaultText(result, "en-US"), "line 2: text after the end-of-file record");
    EXPECT_EQ(tr60::firmwareFaultText(result, "zh-CN"), "第 2 行：结束记录之后还有内容");
    EXPECT_EQ(tr60::firmwareFaultText(tr60::checkFirmwareText(kEnd), "en-US"), "");
}

// What is sent of a checked file ends with the end record's line end.
TEST(FirmwareCheckText, TheLineEndsAfterTheEndRecordAreNotSent)
{
    struct Case {
        std::string text;
        std::string sent;
    };
    const Case cases[] = {
        {kData + "\r\n" + kEnd + "\r\n", kData + "\r\n" + kEnd + "\r\n"},
        {kData + "\r\n" + kEnd + "\r\n\r\n\r\n", kData + "\r\n" + kEnd + "\r\n"},
        {kEnd + "\r\r\n", kEnd + "\r"},
        {kEnd + "\n\r", kEnd + "\n"},
        {kEnd + "\n\n", kEnd + "\n"},
        {kEnd, kEnd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.size());
        ASSERT_TRUE(tr60::checkFirmwareText(c.text).ok());
        EXPECT_EQ(tr60::firmwareTextToSend(c.text), c.sent);
    }
}

// A record that just fits one report passes and is sent whole.
TEST(FirmwareCheckText, ARecordOfSixtyTwoBytesPasses)
{
    EXPECT_TRUE(tr60::checkFirmwareText(record(0, 0, std::vector<int>(57, 1)) + "\r\n" + kEnd).ok());
}

} // namespace
