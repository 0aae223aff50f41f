#include "sim/SimulatedState.h"

#include <atomic>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <thread>

#include "tests/ResultText.h"
#include "tests/TempDir.h"

namespace tr60 {
namespace {

using testing::readText;
using testing::TempDir;
using testing::writeText;

std::string hexOf(std::size_t bytes, const char* pair = "ab")
{
    std::string text;
    for (std::size_t i = 0; i < bytes; ++i) {
        text += pair;
    }
    return text;
}

TEST(SimulatedStateParse, ReadsEveryItemCommentsAndBlankLines)
{
    const std::string text = "# a comment\n"
                             "\n"
                             "version TR60 #7 build   \n"
                             "light " +
                             hexOf(252, "0A") +
                             "  # trailing comment\n"
                             "record " +
                             hexOf(64, "01") +
                             "\r\n"
                             "   record " +
                             hexOf(64, "02") +
                             "\n"
                             "disconnect-after 12\n"
                             "mute\n"
                             "late 3\n";
    SimulatedState state;
    const SimResult result = parseSimulatedState(text, state);
    ASSERT_TRUE(result.ok()) << result;
    EXPECT_EQ(state.version, "TR60 #7 build");
    EXPECT_EQ(state.light.front(), 0x0A);
    EXPECT_EQ(state.light.back(), 0x0A);
    ASSERT_EQ(state.records.size(), 2u);
    EXPECT_EQ(state.records[0][63], 0x01);
    EXPECT_EQ(state.records[1][0], 0x02);
    EXPECT_EQ(state.disconnectAfter, std::optional<std::size_t>(12));
    EXPECT_TRUE(state.mute);
    EXPECT_EQ(state.lateAnswers, 3u);
}

TEST(SimulatedStateParse, EmptyTextGivesTheDefaultKeyboard)
{
    SimulatedState state;
    state.mute = true;
    ASSERT_TRUE(parseSimulatedState("", state).ok());
    EXPECT_EQ(state, SimulatedState{});
    EXPECT_EQ(state.version, kSimDefaultVersion);
}

struct BadState {
    const char* name;
    std::string text;
    std::size_t line;
    const char* mentions;
};

class SimulatedStateBad : public ::testing::TestWithParam<BadState> {};

TEST_P(SimulatedStateBad, NamesTheLineAndLeavesTheStateAlone)
{
    const BadState& bad = GetParam();
    SimulatedState state;
    state.version = "untouched";
    const SimResult result = parseSimulatedState(bad.text, state);
    EXPECT_EQ(result.code(), SimCode::malformedLine);
    EXPECT_EQ(result.detail().rfind("line " + std::to_string(bad.line) + ":", 0), 0u) << result;
    EXPECT_NE(result.detail().find(bad.mentions), std::string::npos) << result;
    EXPECT_EQ(result.detailIn(kLanguageChineseTag).rfind("第 " + std::to_string(bad.line) + " 行：", 0), 0u)
        << renderResult(result, kLanguageChineseTag);
    EXPECT_EQ(state.version, "untouched");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SimulatedStateBad,
    ::testing::Values(BadState{"unknown", "version x\nflash 00\n", 2, "unknown item \"flash\""},
                      BadState{"shortRecord", "\n\nrecord " + hexOf(63) + "\n", 3, "128 hex digits"},
                      BadState{"longRecord", "record " + hexOf(65) + "\n", 1, "128 hex digits"},
                      BadState{"notHex", "record " + hexOf(63) + "zz\n", 1, "128 hex digits"},
                      BadState{"shortLight", "# c\nlight " + hexOf(251) + "\n", 2, "504 hex digits"},
                      BadState{"twoLights", "light " + hexOf(252) + "\nlight " + hexOf(252) + "\n", 2,
                               "twice"},
                      BadState{"twoVersions", "version a\nversion b\n", 2, "twice"},
                      BadState{"longVersion", "version " + std::string(63, 'v') + "\n", 1, "at most 62"},
                      BadState{"noCount", "disconnect-after\n", 1, "number"},
                      BadState{"negativeCount", "disconnect-after -1\n", 1, "number"},
                      BadState{"countWithJunk", "disconnect-after 3x\n", 1, "number"},
                      BadState{"muteWithValue", "mute yes\n", 1, "no value"},
                      BadState{"lateWithoutCount", "late\n", 1, "number"},
                      // Bytes of the file that would cut or garble an error line are escaped.
                      BadState{"controlBytes", std::string("fl\x01") + std::string(1, '\0') + "sh 1\n", 1,
                               "unknown item \"fl\\x01\\x00sh\""}),
    [](const ::testing::TestParamInfo<BadState>& param) { return std::string(param.param.name); });

TEST(SimulatedStateFormat, ReadsBackWhatItWrote)
{
    SimulatedState state;
    state.version = "V2 # not a comment";
    for (std::size_t i = 0; i < state.light.size(); ++i) {
        state.light[i] = static_cast<std::uint8_t>(i);
    }
    SimBlock block{};
    block[1] = 0xF0;
    block[63] = 0xFF;
    state.records = {block, SimBlock{}};
    state.disconnectAfter = 0;
    state.mute = true;

    const std::string text = formatSimulatedState(state);
    EXPECT_NE(text.find("light 000102"), std::string::npos) << text;
    EXPECT_NE(text.find("f9fafb\n"), std::string::npos) << "lowercase digits: " << text;
    SimulatedState back;
    ASSERT_TRUE(parseSimulatedState(text, back).ok());
    EXPECT_EQ(back, state);
}

// Texts stitched from pieces of good and bad lines: parsing never crashes,
// and whatever parses survives a write and a read unchanged.
TEST(SimulatedStateParse, ArbitraryTextsParseOrFailCleanly)
{
    const std::string pieces[] = {"version ",
                                  "light ",
                                  "record ",
                                  "disconnect-after ",
                                  "mute",
                                  "#",
                                  " ",
                                  "\n",
                                  "\r\n",
                                  "\t",
                                  "ab",
                                  "0",
                                  "9",
                                  "zz",
                                  hexOf(64),
                                  hexOf(252),
                                  "\xff\xfe",
                                  "-1",
                                  "99999999999999999999999",
                                  std::string(1, '\0'),
                                  "é"};
    std::mt19937 random(60);
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        const int count = static_cast<int>(random() % 12);
        for (int i = 0; i < count; ++i) {
            text += pieces[random() % std::size(pieces)];
        }
        SCOPED_TRACE(::testing::PrintToString(text));
        SimulatedState state;
        const SimResult result = parseSimulatedState(text, state);
        if (!result.ok()) {
            EXPECT_EQ(result.detail().rfind("line ", 0), 0u) << result;
            continue;
        }
        SimulatedState back;
        ASSERT_TRUE(parseSimulatedState(formatSimulatedState(state), back).ok());
        EXPECT_EQ(back, state);
    }
}

TEST(SimulatedStateFile, MissingFileIsCreatedWithItsFolder)
{
    TempDir dir;
    const std::string path = dir.file("deeper/tr60/simulated-keyboard.txt");
    SimulatedState state;
    SimResult reason;
    ASSERT_TRUE((reason = loadOrCreateSimulatedState(path, state)).ok()) << reason;
    EXPECT_EQ(state, SimulatedState{});
    EXPECT_EQ(readText(path), formatSimulatedState(SimulatedState{}));
}

TEST(SimulatedStateFile, PeekDoesNotCreate)
{
    TempDir dir;
    const std::string path = dir.file("state.txt");
    SimulatedState state;
    SimResult reason;
    EXPECT_TRUE((reason = peekSimulatedState(path, state)).ok()) << reason;
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(SimulatedStateFile, BrokenFileIsReportedAndNeverRewritten)
{
    TempDir dir;
    const std::string path = dir.file("state.txt");
    const std::string broken = "version mine\nrecord 00\n";
    writeText(path, broken);

    SimulatedState state;
    SimResult reason;
    EXPECT_FALSE((reason = loadOrCreateSimulatedState(path, state)).ok());
    EXPECT_NE(english(reason).find(path), std::string::npos) << reason;
    EXPECT_NE(english(reason).find("line 2"), std::string::npos) << reason;
    EXPECT_FALSE((reason = peekSimulatedState(path, state)).ok());
    EXPECT_EQ(readText(path), broken);
}

TEST(SimulatedStateFile, FolderInPlaceOfTheFileIsAnError)
{
    TempDir dir;
    SimulatedState state;
    SimResult reason;
    EXPECT_FALSE((reason = loadOrCreateSimulatedState(dir.path().string(), state)).ok());
    EXPECT_NE(english(reason).find("Is a directory"), std::string::npos) << reason;
}

TEST(SimulatedStateFile, EndlessDeviceInPlaceOfTheFileIsAnError)
{
    SimulatedState state;
    state.version = "untouched";
    SimResult reason;
    EXPECT_FALSE((reason = loadOrCreateSimulatedState("/dev/zero", state)).ok());
    EXPECT_NE(english(reason).find("not a regular file"), std::string::npos) << reason;
    EXPECT_FALSE((reason = peekSimulatedState("/dev/zero", state)).ok());
    EXPECT_EQ(state.version, "untouched");
}

TEST(SimulatedStateFile, SaveReplacesTheFileAndLeavesNoTemporary)
{
    TempDir dir;
    const std::string path = dir.file("state.txt");
    writeText(path, "version old\n");
    SimulatedState state;
    state.version = "new";
    SimResult reason;
    ASSERT_TRUE((reason = saveSimulatedState(path, state)).ok()) << reason;

    SimulatedState back;
    ASSERT_TRUE((reason = peekSimulatedState(path, back)).ok()) << reason;
    EXPECT_EQ(back.version, "new");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "only the state file";
}

// Two programs on one simulated keyboard (the desktop program and tr60ctl)
// may save at the same moment: each save is whole, and the file is one of them.
TEST(SimulatedStateFile, SimultaneousSavesNeverMixTheirFiles)
{
    TempDir dir;
    const std::string path = dir.file("state.txt");
    SimulatedState shortState;
    shortState.version = "short";
    SimulatedState longState;
    longState.version = "long";
    longState.records.assign(200, SimBlock{});
    longState.records.back()[63] = 0x5A;
    std::atomic<int> failures{0};
    const auto saveOften = [&](const SimulatedState& state) {
        for (int i = 0; i < 100; ++i) {
            SimResult reason;
            if (!(reason = saveSimulatedState(path, state)).ok()) {
                ++failures;
            }
        }
    };
    std::thread first(saveOften, std::cref(shortState));
    std::thread second(saveOften, std::cref(longState));
    first.join();
    second.join();

    EXPECT_EQ(failures, 0);
    SimulatedState back;
    SimResult reason;
    ASSERT_TRUE((reason = peekSimulatedState(path, back)).ok()) << reason;
    EXPECT_TRUE(back == shortState || back == longState);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "only the state file";
}

TEST(SimulatedStateFile, FailedSaveKeepsTheOldFile)
{
    TempDir dir;
    const std::string path = dir.file(testing::nameWithoutRoomForATemporary());
    writeText(path, "version old\n");
    SimResult reason;
    EXPECT_FALSE((reason = saveSimulatedState(path, SimulatedState{})).ok());
    EXPECT_NE(english(reason).find(path), std::string::npos) << reason;
    EXPECT_EQ(readText(path), "version old\n");
}

TEST(SimulatedStateParse, AByteOrderMarkAtTheStartIsSkipped)
{
    SimulatedState state;
    const SimResult result = parseSimulatedState("\xEF\xBB\xBF# saved by an editor\nversion V2\n", state);
    ASSERT_TRUE(result.ok()) << result;
    EXPECT_EQ(state.version, "V2");
}

} // namespace
} // namespace tr60
