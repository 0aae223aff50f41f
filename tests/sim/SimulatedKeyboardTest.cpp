#include "sim/SimulatedKeyboard.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <vector>

#include "tests/ResultText.h"
#include "tests/TempDir.h"

namespace tr60 {
namespace {

using namespace std::chrono_literals;
using Payload = std::array<std::uint8_t, kPayloadSize>;

Payload payloadOf(std::initializer_list<std::uint8_t> start, std::uint8_t fill = 0)
{
    Payload payload;
    payload.fill(fill);
    std::copy(start.begin(), start.end(), payload.begin());
    return payload;
}

Payload filled(std::uint8_t value, std::uint8_t first)
{
    Payload payload;
    payload.fill(value);
    payload[0] = first;
    return payload;
}

std::array<std::uint8_t, kReportSize> reportOf(const Payload& payload)
{
    std::array<std::uint8_t, kReportSize> report{};
    std::copy(payload.begin(), payload.end(), report.begin() + 1);
    return report;
}

bool send(ReportPort& port, const Payload& payload)
{
    return port.writeReport(reportOf(payload)).ok();
}

// Every answer the keyboard has queued (reads until one finds nothing).
std::vector<Payload> answers(ReportPort& port)
{
    std::vector<Payload> result;
    Payload payload;
    while (port.readReport(payload, 0ms).ok()) {
        result.push_back(payload);
    }
    return result;
}

Payload keyRecord(std::uint8_t level, std::uint8_t key, std::uint8_t marker)
{
    return payloadOf({0x00, 0xF0, level, key, 0x00, 0x01, marker});
}

void writeKeyImage(ReportPort& port, const std::vector<Payload>& records)
{
    ASSERT_TRUE(send(port, payloadOf({0x00, 0xF1})));
    for (const Payload& record : records) {
        ASSERT_TRUE(send(port, record));
    }
    ASSERT_TRUE(send(port, filled(0xF6, 0x00)));
}

std::vector<Payload> readKeyImage(ReportPort& port)
{
    EXPECT_TRUE(send(port, payloadOf({0x00, 0xF2})));
    return answers(port);
}

TEST(SimulatedKeyboard, KeyImageComesBackInOrderThenTheEndPayload)
{
    SimulatedKeyboard keyboard;
    // A two-block macro: both blocks carry the same 00 F0 header.
    const Payload macroBlock = payloadOf({0x00, 0xF0, 2, 84, 2, 0, 1, 0, 1, 0, 57});
    const std::vector<Payload> records = {keyRecord(1, 1, 0x04), macroBlock, macroBlock,
                                          keyRecord(1, 2, 0x05)};
    writeKeyImage(keyboard, records);

    std::vector<Payload> got = readKeyImage(keyboard);
    ASSERT_EQ(got.size(), records.size() + 1);
    EXPECT_TRUE(std::equal(records.begin(), records.end(), got.begin()));
    EXPECT_EQ(got.back()[0], 0xF6);
    EXPECT_EQ(keyboard.state().records.size(), records.size());
}

TEST(SimulatedKeyboard, KeyImageWriteReplacesWhatWasStored)
{
    SimulatedKeyboard keyboard;
    writeKeyImage(keyboard, {keyRecord(1, 1, 1), keyRecord(1, 2, 2), keyRecord(1, 3, 3)});
    writeKeyImage(keyboard, {keyRecord(2, 9, 9)});
    const std::vector<Payload> got = readKeyImage(keyboard);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], keyRecord(2, 9, 9));
}

TEST(SimulatedKeyboard, EmptyKeyboardAnswersOnlyTheEnd)
{
    SimulatedKeyboard keyboard;
    const std::vector<Payload> got = readKeyImage(keyboard);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], filled(0xF6, 0xF6));
}

TEST(SimulatedKeyboard, BrokenOffKeyWriteKeepsTheOldImage)
{
    SimulatedKeyboard keyboard;
    writeKeyImage(keyboard, {keyRecord(1, 1, 1)});
    ASSERT_TRUE(send(keyboard, payloadOf({0x00, 0xF1})));
    ASSERT_TRUE(send(keyboard, keyRecord(1, 5, 5)));
    // A version request in the middle ends the write without its end report.
    ASSERT_TRUE(send(keyboard, payloadOf({0x00, 0xF9})));
    EXPECT_EQ(answers(keyboard).size(), 1u);
    const std::vector<Payload> got = readKeyImage(keyboard);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], keyRecord(1, 1, 1));
}

void writeLight(ReportPort& port, const std::array<std::uint8_t, kSimLightSize>& light)
{
    ASSERT_TRUE(send(port, payloadOf({0x00, 0xE1})));
    for (std::size_t sent = 0; sent < light.size();) {
        const std::size_t n = std::min<std::size_t>(61, light.size() - sent);
        Payload chunk = payloadOf({0x00, 0xE0, static_cast<std::uint8_t>(n)});
        std::copy_n(light.begin() + static_cast<std::ptrdiff_t>(sent), n, chunk.begin() + 3);
        ASSERT_TRUE(send(port, chunk));
        sent += n;
    }
    ASSERT_TRUE(send(port, filled(0xE6, 0xE6)));
}

TEST(SimulatedKeyboard, LightImageRoundTripInChunksOfAtMost61)
{
    SimulatedKeyboard keyboard;
    std::array<std::uint8_t, kSimLightSize> light{};
    for (std::size_t i = 0; i < light.size(); ++i) {
        light[i] = static_cast<std::uint8_t>(255 - i);
    }
    writeLight(keyboard, light);
    EXPECT_EQ(keyboard.state().light, light);

    ASSERT_TRUE(send(keyboard, payloadOf({0x00, 0xE2})));
    const std::vector<Payload> got = answers(keyboard);
    ASSERT_EQ(got.size(), 6u);
    std::vector<std::uint8_t> joined;
    const std::uint8_t sizes[] = {61, 61, 61, 61, 8};
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i][0], 0x00);
        EXPECT_EQ(got[i][1], 0xE0);
        ASSERT_EQ(got[i][2], sizes[i]);
        joined.insert(joined.end(), got[i].begin() + 3, got[i].begin() + 3 + got[i][2]);
        EXPECT_TRUE(std::all_of(got[i].begin() + 3 + got[i][2], got[i].end(), [](auto b) { return b == 0; }));
    }
    EXPECT_TRUE(std::equal(joined.begin(), joined.end(), light.begin(), light.end()));
    EXPECT_EQ(got[5], payloadOf({0x00, 0xE6}));
}

TEST(SimulatedKeyboard, LightBytesPastTheImageAreDropped)
{
    SimulatedKeyboard keyboard;
    ASSERT_TRUE(send(keyboard, payloadOf({0x00, 0xE1})));
    for (int i = 0; i < 6; ++i) {
        // Announces more than a chunk can carry, too.
        ASSERT_TRUE(send(keyboard, payloadOf({0x00, 0xE0, 200}, 0x77)));
    }
    ASSERT_TRUE(send(keyboard, filled(0xE6, 0xE6)));
    EXPECT_TRUE(std::all_of(keyboard.state().light.begin(), keyboard.state().light.end(),
                            [](auto b) { return b == 0x77; }));
}

TEST(SimulatedKeyboard, VersionTextInBytes2To63ZeroPadded)
{
    SimulatedState state;
    state.version = "TR60 V9";
    SimulatedKeyboard keyboard(state);
    ASSERT_TRUE(send(keyboard, payloadOf({0x00, 0xF9})));
    const std::vector<Payload> got = answers(keyboard);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], payloadOf({0x00, 0xF9, 'T', 'R', '6', '0', ' ', 'V', '9'}));
}

TEST(SimulatedKeyboard, LongestVersionFillsThePayload)
{
    SimulatedState state;
    state.version = std::string(62, 'x');
    SimulatedKeyboard keyboard(state);
    ASSERT_TRUE(send(keyboard, payloadOf({0x00, 0xF9})));
    const std::vector<Payload> got = answers(keyboard);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_TRUE(std::all_of(got[0].begin() + 2, got[0].end(), [](auto b) { return b == 'x'; }));
}

TEST(SimulatedKeyboard, FirmwareLinesAreCheckedAndCounted)
{
    struct Line {
        const char* name;
        Payload payload;
        bool good;
    };
    const Line lines[] = {
        {"end of file", payloadOf({0x00, 0x3A, 0x00, 0x00, 0x00, 0x01, 0xFF}), true},
        {"data", payloadOf({0x00, 0x3A, 0x02, 0x01, 0x00, 0x00, 0x12, 0x34, 0xB7}), true},
        {"bad checksum", payloadOf({0x00, 0x3A, 0x02, 0x01, 0x00, 0x00, 0x12, 0x34, 0xB8}), false},
        {"unknown type", payloadOf({0x00, 0x3A, 0x00, 0x00, 0x00, 0x06, 0xFA}), false},
        {"longer than a report", payloadOf({0x00, 0x3A, 0x3A}), false},
    };
    SimulatedKeyboard keyboard;
    std::size_t good = 0;
    for (const Line& line : lines) {
        SCOPED_TRACE(line.name);
        EXPECT_TRUE(send(keyboard, line.payload));
        good += line.good ? 1 : 0;
        EXPECT_EQ(keyboard.firmwareLines().accepted, good);
    }
    EXPECT_EQ(keyboard.firmwareLines().rejected, std::size(lines) - good);
    EXPECT_TRUE(answers(keyboard).empty()) << "firmware lines are never answered";
}

// As in the host's report queue: answers nobody read wait before those of a
// new request (the host drains them before it asks, device/KeyboardUtil.h).
TEST(SimulatedKeyboard, AnswersNobodyReadStayQueuedBeforeTheNextOnes)
{
    SimulatedKeyboard keyboard;
    writeKeyImage(keyboard, {keyRecord(1, 1, 1), keyRecord(1, 2, 2)});
    ASSERT_TRUE(send(keyboard, payloadOf({0x00, 0xF2})));
    Payload first;
    ASSERT_TRUE(keyboard.readReport(first, 0ms).ok());
    ASSERT_TRUE(send(keyboard, payloadOf({0x00, 0xF9})));
    const std::vector<Payload> got = answers(keyboard);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0], keyRecord(1, 2, 2));
    EXPECT_EQ(got[1][0], 0xF6);
    EXPECT_EQ(got[2][1], 0xF9);
}

TEST(SimulatedKeyboard, LateAnswersComeAfterTheReadWaitingForThemTimedOut)
{
    SimulatedState state;
    state.lateAnswers = 2;
    SimulatedKeyboard keyboard(state);
    ASSERT_TRUE(send(keyboard, payloadOf({0x00, 0xF9})));
    Payload payload;
    EXPECT_EQ(keyboard.readReport(payload, 1ms).code(), DeviceCode::noAnswer);
    ASSERT_TRUE(send(keyboard, payloadOf({0x00, 0xF9})));
    EXPECT_EQ(keyboard.readReport(payload, 1ms).code(), DeviceCode::noAnswer);
    // Both answers have arrived meanwhile, the first one first.
    EXPECT_EQ(answers(keyboard).size(), 2u);
    ASSERT_TRUE(send(keyboard, payloadOf({0x00, 0xF9})));
    EXPECT_TRUE(keyboard.readReport(payload, 1ms).ok()) << "only the first two were late";
}

TEST(SimulatedKeyboard, UnknownCommandsAreIgnored)
{
    SimulatedKeyboard keyboard;
    EXPECT_TRUE(send(keyboard, payloadOf({0x00, 0x42})));
    EXPECT_TRUE(send(keyboard, payloadOf({0x55, 0xF9})));
    EXPECT_TRUE(answers(keyboard).empty());
}

TEST(SimulatedKeyboard, DisconnectAfterNReportsFailsEverythingAfterwards)
{
    for (std::size_t n = 0; n < 5; ++n) {
        SCOPED_TRACE(n);
        SimulatedState state;
        state.disconnectAfter = n;
        SimulatedKeyboard keyboard(state);
        // Alternate writes and reads: version request, answer, ...
        std::size_t done = 0;
        Payload payload;
        for (std::size_t i = 0; i < 6; ++i) {
            const DeviceResult result = i % 2 == 0 ? keyboard.writeReport(reportOf(payloadOf({0x00, 0xF9})))
                                                   : keyboard.readReport(payload, 0ms);
            if (!result) {
                EXPECT_EQ(result.code(), DeviceCode::disconnected);
                break;
            }
            ++done;
        }
        EXPECT_EQ(done, n);
        EXPECT_FALSE(send(keyboard, payloadOf({0x00, 0xF9})));
        EXPECT_FALSE(keyboard.readReport(payload, 0ms).ok());
    }
}

TEST(SimulatedKeyboard, MuteKeyboardTakesWritesButReadsTimeOut)
{
    SimulatedState state;
    state.mute = true;
    SimulatedKeyboard keyboard(state);
    EXPECT_TRUE(send(keyboard, payloadOf({0x00, 0xF9})));
    Payload payload;
    const auto start = std::chrono::steady_clock::now();
    const DeviceResult read = keyboard.readReport(payload, 20ms);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 20ms);
    EXPECT_EQ(english(read), "no answer from the keyboard: waited 20 ms");
}

TEST(SimulatedKeyboardFile, KeepsWhatWasWrittenForTheNextOpen)
{
    testing::TempDir dir;
    const std::string path = dir.file("state.txt");
    {
        auto opened = SimulatedKeyboard::open(path);
        ASSERT_TRUE(opened.keyboard) << opened.result;
        auto& keyboard = opened.keyboard;
        writeKeyImage(*keyboard, {keyRecord(1, 7, 7)});
        std::array<std::uint8_t, kSimLightSize> light{};
        light.fill(0x33);
        writeLight(*keyboard, light);
    }
    auto reopened = SimulatedKeyboard::open(path);
    ASSERT_TRUE(reopened.keyboard) << reopened.result;
    auto& again = reopened.keyboard;
    const std::vector<Payload> got = readKeyImage(*again);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], keyRecord(1, 7, 7));
    EXPECT_EQ(again->state().light[251], 0x33);
}

TEST(SimulatedKeyboardFile, BrokenStateFileRefusesToOpenAndStaysAsItWas)
{
    testing::TempDir dir;
    const std::string path = dir.file("state.txt");
    testing::writeText(path, "version ok\nmute\nmute please\n");
    const auto opened = SimulatedKeyboard::open(path);
    EXPECT_FALSE(opened.keyboard);
    EXPECT_NE(english(opened.result).find("line 3"), std::string::npos) << opened.result;
    EXPECT_EQ(testing::readText(path), "version ok\nmute\nmute please\n");
}

TEST(SimulatedKeyboardFile, FailingToKeepTheImageFailsTheEndReport)
{
    testing::TempDir dir;
    const std::string path = dir.file(testing::nameWithoutRoomForATemporary());
    testing::writeText(path, "version V1\n"); // opening a file that exists writes nothing
    auto opened = SimulatedKeyboard::open(path);
    ASSERT_TRUE(opened.keyboard) << opened.result;
    ASSERT_TRUE(send(*opened.keyboard, payloadOf({0x00, 0xF1})));
    ASSERT_TRUE(send(*opened.keyboard, payloadOf({0x00, 0xF0, 1, 1, 0x00, 0x01, 4})));
    const DeviceResult end = opened.keyboard->writeReport(reportOf(filled(0xF6, 0x00)));
    EXPECT_EQ(end.code(), DeviceCode::notKept);
    EXPECT_NE(english(end).find("could not keep"), std::string::npos) << end;
}

// Two programs on one state file, both opened before either writes (as
// tr60ctl write-keys and write-colours started together): each write keeps
// the other's.
// Two programs' keyboards on one state file, both opened before either writes.
struct TwoPrograms {
    OpenedSimulatedKeyboard first;
    OpenedSimulatedKeyboard second;
    bool opened() const { return first.keyboard && second.keyboard; }
};
TwoPrograms openTwice(const std::string& path)
{
    return {SimulatedKeyboard::open(path), SimulatedKeyboard::open(path)};
}

// Key 5's record through `keys`, all colours 0x42 through `colours`; the light written.
std::array<std::uint8_t, kSimLightSize> writeKeyFiveAndLight(ReportPort& keys, ReportPort& colours)
{
    writeKeyImage(keys, {keyRecord(1, 5, 9)});
    std::array<std::uint8_t, kSimLightSize> light{};
    light.fill(0x42);
    writeLight(colours, light);
    return light;
}

TEST(SimulatedKeyboardFile, KeysAndColoursWrittenByTwoProgramsAreBothKept)
{
    testing::TempDir dir;
    const std::string path = dir.file("state.txt");
    const TwoPrograms programs = openTwice(path);
    ASSERT_TRUE(programs.opened()) << programs.first.result << programs.second.result;
    auto& colours = programs.second.keyboard;
    const auto light = writeKeyFiveAndLight(*programs.first.keyboard, *colours);

    SimulatedState stored;
    const SimResult peeked = peekSimulatedState(path, stored);
    ASSERT_TRUE(peeked.ok()) << peeked;
    ASSERT_EQ(stored.records.size(), 1u) << "the key image is not lost";
    EXPECT_EQ(stored.records[0], keyRecord(1, 5, 9));
    EXPECT_EQ(stored.light, light);
    EXPECT_EQ(colours->state().records, stored.records) << "what the keyboard answers is what it keeps";
}

// The state file is the keyboard's memory: a program that opened it earlier
// reads what another program wrote since, as from one real keyboard.
TEST(SimulatedKeyboardFile, AReadAnswersWhatTheFileKeepsNowNotWhatItHeldAtOpening)
{
    testing::TempDir dir;
    const std::string path = dir.file("state.txt");
    testing::writeText(path, "version V1\n");
    const TwoPrograms programs = openTwice(path);
    ASSERT_TRUE(programs.opened()) << programs.first.result << programs.second.result;
    auto& reader = programs.first.keyboard;
    auto& writer = programs.second.keyboard;
    writeKeyFiveAndLight(*writer, *writer);
    SimulatedState stored;
    ASSERT_TRUE(peekSimulatedState(path, stored).ok());
    stored.version = "V2";
    ASSERT_TRUE(saveSimulatedState(path, stored).ok()); // a new firmware's version

    const std::vector<Payload> keys = readKeyImage(*reader);
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0], keyRecord(1, 5, 9));
    ASSERT_TRUE(send(*reader, payloadOf({0x00, 0xE2})));
    const std::vector<Payload> chunks = answers(*reader);
    ASSERT_FALSE(chunks.empty());
    EXPECT_EQ(chunks[0][3], 0x42);
    ASSERT_TRUE(send(*reader, payloadOf({0x00, 0xF9})));
    const std::vector<Payload> version = answers(*reader);
    ASSERT_EQ(version.size(), 1u);
    EXPECT_EQ(version[0][2], 'V');
    EXPECT_EQ(version[0][3], '2');
}

TEST(SimulatedKeyboardFile, SavingKeepsTheModeAndTheLink)
{
    testing::TempDir dir;
    const std::string target = dir.file("state.txt");
    testing::writeText(target, "version V1\n");
    ::chmod(target.c_str(), 0644);
    std::filesystem::create_symlink(target, dir.file("link.txt"));
    auto opened = SimulatedKeyboard::open(dir.file("link.txt"));
    ASSERT_TRUE(opened.keyboard) << opened.result;
    auto& keyboard = opened.keyboard;
    writeKeyImage(*keyboard, {keyRecord(0, 1, 1)});
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link.txt")));
    EXPECT_NE(testing::readText(target).find("record "), std::string::npos);
    EXPECT_EQ(std::filesystem::status(target).permissions(), std::filesystem::perms(0644));
}

TEST(SimulatedKeyboardFile, AFifoInPlaceOfTheStateIsRefusedWithoutWaiting)
{
    testing::TempDir dir;
    const std::string fifo = dir.file("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto opened = SimulatedKeyboard::open(fifo);
    EXPECT_FALSE(opened.keyboard);
    EXPECT_NE(english(opened.result).find("not a regular file"), std::string::npos) << opened.result;
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

} // namespace
} // namespace tr60
