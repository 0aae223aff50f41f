// Firmware text to reports: line ends, digit pairs, refusals and progress.
#include "device/FirmwareTransfer.h"

#include <gtest/gtest.h>

#include "tests/device/ScriptedDevice.h"

namespace {

using namespace tr60::test;

Payload line(std::initializer_list<std::uint8_t> bytes)
{
    Payload p{};
    p[1] = 0x3A;
    std::copy(bytes.begin(), bytes.end(), p.begin() + 2);
    return p;
}

class FirmwareTest : public ScriptedDeviceTest {
protected:
    bool send(const std::string& text) { return send(text, static_cast<int>(text.size())); }
    bool send(const std::string& text, int size)
    {
        return device->WriteFirmwareToKeyboard(text.c_str(), size, progress.handle());
    }
};

struct LineCase {
    const char* name;
    std::string text;
    int size; // -1: the whole text
    bool result;
    std::vector<Payload> sent;
};

TEST_F(FirmwareTest, LinesBecomeOneReportEach)
{
    const std::string longLine = ":" + std::string(1200, '7');
    Payload sevens = line({});
    std::fill(sevens.begin() + 2, sevens.end(), 0x77);
    const std::vector<LineCase> cases{
        {"end-of-file record", ":00000001FF\r\n", -1, true, {line({0x00, 0x00, 0x00, 0x01, 0xFF})}},
        {"CR LF lines", ":0102\r\n:ab\r\n", -1, true, {line({1, 2}), line({0xAB})}},
        {"CR lines", ":0102\r:AB\r", -1, true, {line({1, 2}), line({0xAB})}},
        {"LF lines", ":0102\n:aB\n", -1, true, {line({1, 2}), line({0xAB})}},
        {"last line without a line end", ":0102\r\n:03", -1, true, {line({1, 2}), line({3})}},
        {"text without any CR", ":10203040", -1, true, {line({0x10, 0x20, 0x30, 0x40})}},
        {"an empty line ends the file", ":01\r\n\r\n:02\r\n", -1, true, {line({1})}},
        {"a line without ':' fails", ":01\r\n02\r\n:03\r\n", -1, false, {line({1})}},
        {"odd last digit is ignored", ":0123F\r\n", -1, true, {line({0x01, 0x23})}},
        {"a lone digit gives no byte", ":F\r\n", -1, true, {line({})}},
        {"other characters count as 0", ":G1z9\r\n", -1, true, {line({0x01, 0x09})}},
        {"a line of 1200 digits sends its first 62 bytes", longLine + "\r\n", -1, true, {sevens}},
        {"the text ends at a NUL", std::string(":01\r\n\0:02\r\n", 11), -1, true, {line({1})}},
        {"the text ends at its size", ":0102\r\n:03\r\n", 7, true, {line({1, 2})}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        *script = Script{};
        EXPECT_EQ(send(c.text, c.size < 0 ? static_cast<int>(c.text.size()) : c.size), c.result)
            << device->lastError();
        EXPECT_EQ(script->written, c.sent);
        EXPECT_EQ(device->lastError().ok(), c.result);
    }
}

TEST_F(FirmwareTest, TextsThatAreNoFirmwareAreRefusedUnsent)
{
    EXPECT_FALSE(device->WriteFirmwareToKeyboard(nullptr, 10, progress.handle()));
    EXPECT_FALSE(send(":00000001FF\r\n", 0));
    EXPECT_FALSE(send(":00000001FF\r\n", -5));
    EXPECT_FALSE(send("00000001FF\r\n"));
    EXPECT_FALSE(send("\r\n:00000001FF\r\n"));
    EXPECT_FALSE(send(std::string("\0:01\r\n", 6)));
    EXPECT_TRUE(script->written.empty());
    EXPECT_TRUE(progress.values().empty());
    EXPECT_FALSE(device->lastError().ok());
}

TEST_F(FirmwareTest, ProgressRunsUpToOneHundredFifty)
{
    struct Case {
        int lines;
        const char* lineEnd;
    };
    for (const Case c : {Case{1, "\r\n"}, Case{1, ""}, Case{7, "\r\n"}, Case{150, "\r\n"}, Case{151, "\r"},
                         Case{300, "\n"}, Case{1000, "\r\n"}}) {
        SCOPED_TRACE(std::to_string(c.lines) + " lines");
        std::string text;
        for (int i = 0; i < c.lines; ++i) {
            text += ":00000001FF";
            text += c.lineEnd;
        }
        ProgressRecorder recorder;
        ASSERT_TRUE(
            device->WriteFirmwareToKeyboard(text.c_str(), static_cast<int>(text.size()), recorder.handle()));
        const auto values = recorder.values();
        ASSERT_FALSE(values.empty());
        EXPECT_GE(values.front(), 1);
        EXPECT_EQ(values.back(), 150);
        EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
        EXPECT_EQ(std::adjacent_find(values.begin(), values.end()), values.end());
        EXPECT_EQ(values.size(), static_cast<std::size_t>(std::min(c.lines, 150)));
        EXPECT_TRUE(recorder.allProgress());
    }
}

// The scale is the text's CR characters: a blank line that ends the
// transfer early leaves the bar short.
TEST_F(FirmwareTest, ProgressIsScaledByCarriageReturns)
{
    ProgressRecorder recorder;
    const std::string text = ":01\r\n\r\n:02\r\n";
    ASSERT_TRUE(
        device->WriteFirmwareToKeyboard(text.c_str(), static_cast<int>(text.size()), recorder.handle()));
    EXPECT_EQ(recorder.values(), (std::vector<int>{50}));
}

TEST_F(FirmwareTest, AFailedWriteEndsTheTransfer)
{
    script->failAfter = 2;
    EXPECT_FALSE(send(":01\r\n:02\r\n:03\r\n:04\r\n"));
    EXPECT_EQ(script->written.size(), 2u);
    EXPECT_NE(english(device->lastError()).find("firmware line 3"), std::string::npos) << device->lastError();
    EXPECT_NE(english(device->lastError()).find("keyboard unplugged"), std::string::npos);
}

TEST(FirmwareLines, SplitsOnEveryLineEnd)
{
    tr60::FirmwareLines lines(":a\r\n:b\r:c\n\n:d");
    std::vector<std::string> seen;
    std::string_view one;
    while (lines.next(one)) {
        seen.emplace_back(one);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{":a", ":b", ":c", "", ":d"}));
    EXPECT_EQ(tr60::firmwareLineCount(":a\r\n:b\r:c\n\n:d"), 3);
}

} // namespace
