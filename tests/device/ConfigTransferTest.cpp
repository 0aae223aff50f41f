// The key, light and version exchanges, byte for byte, against a scripted keyboard.
#include "device/ConfigTransfer.h"

#include <gtest/gtest.h>

#include <functional>
#include <numeric>

#include "device/KeyDefine.h"
#include "tests/device/ScriptedDevice.h"

namespace {

using namespace tr60::test;

class ExchangeTest : public ScriptedDeviceTest {
protected:
    void answer(const Payload& p) { script->answers.push_back(p); }
    void answerEnd() { answer(payloadOf({0xF6})); }

    std::vector<int> get(int level, int key)
    {
        std::vector<int> out(70000, -1);
        EXPECT_TRUE(device->getKeyConfiguration(level, key, out.data(), static_cast<int>(out.size())));
        return out;
    }

    void set(int level, int key, std::vector<int> array)
    {
        ASSERT_TRUE(device->setKeyConfiguration(level, key, array.data(), static_cast<int>(array.size())))
            << device->lastError();
    }
};

// Record blocks as the keyboard sends them back.
std::vector<Payload> recordBlocks(const std::vector<int>& array, int level, int key)
{
    std::unique_ptr<CKeyDefine> definition;
    EXPECT_TRUE(tr60::buildKeyDefine(level, key, array, definition).ok());
    int size = 0;
    definition->serialize(nullptr, 64, &size, nullptr);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    definition->serialize(bytes.data(), 64, &size, nullptr);
    std::vector<Payload> blocks(bytes.size() / 64);
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        std::copy_n(bytes.begin() + static_cast<long>(64 * b), 64, blocks[b].begin());
    }
    return blocks;
}

TEST_F(ExchangeTest, EmptyTableWritesStartEveryKeyEmptyAndEnd)
{
    set(0, 3, {0, 1, 4});
    ASSERT_TRUE(device->prepare());
    ASSERT_TRUE(device->writeKeyConfigurationToDev(progress.handle()));

    ASSERT_EQ(script->written.size(), 170u);
    EXPECT_TRUE(
        std::all_of(script->reportIds.begin(), script->reportIds.end(), [](auto id) { return id == 0; }));
    EXPECT_EQ(script->written.front(), payloadOf({0x00, 0xF1}));
    for (int slot = 0; slot < 168; ++slot) {
        const auto level = static_cast<std::uint8_t>(slot / 84 + 1);
        const auto key = static_cast<std::uint8_t>(slot % 84 + 1);
        ASSERT_EQ(script->written[static_cast<std::size_t>(slot + 1)],
                  payloadOf({0x00, 0xF0, level, key, 0, 0}))
            << slot;
    }
    Payload end;
    end.fill(0xF6);
    end[0] = 0x00;
    EXPECT_EQ(script->written.back(), end);
    EXPECT_EQ(progress.values(), allSlots());
    EXPECT_TRUE(progress.allProgress());
}

TEST_F(ExchangeTest, StoredDefinitionsGoBlockByBlockInKeyOrder)
{
    std::vector<int> macro{2, 1, 3, 1, 2, 15};
    for (int i = 0; i < 15; ++i) {
        macro.push_back(20 + i);
        if (i < 14) {
            macro.push_back(500);
        }
    }
    set(1, 84, {1, 30, 2, 4, 5});
    set(0, 1, macro);
    set(0, 3, {1, 300, 0}); // a run without codes goes as its bare header
    ASSERT_TRUE(device->writeKeyConfigurationToDev(progress.handle()));

    ASSERT_EQ(script->written.size(), 171u); // the macro takes two reports
    const auto blocks = recordBlocks(macro, 1, 1);
    EXPECT_EQ(script->written[1], blocks[0]);
    EXPECT_EQ(script->written[2], blocks[1]);
    EXPECT_EQ(script->written[3], payloadOf({0x00, 0xF0, 1, 2, 0, 0}));
    EXPECT_EQ(script->written[4], payloadOf({0x00, 0xF0, 1, 3, 1}));
    EXPECT_EQ(script->written[169], recordBlocks({1, 30, 2, 4, 5}, 2, 84)[0]);
    EXPECT_EQ(progress.values(), allSlots());
}

TEST_F(ExchangeTest, NoProgressWithoutAWindow)
{
    ASSERT_TRUE(device->writeKeyConfigurationToDev(tr60::WindowHandle{}));
    EXPECT_TRUE(progress.values().empty());
}

TEST_F(ExchangeTest, KeyReadStoresRecordsAndPostsTheirSlots)
{
    answer(payloadOf({0x00, 0xF0, 2, 84, 0, 1, 0x29}));
    for (const auto& block :
         recordBlocks({2,  2,  9,  1,  3,  15, 1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                       13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29},
                      1, 7)) {
        answer(block);
    }
    answer(payloadOf({0x00, 0xF0, 1, 1, 1, 0, 40, 2, 4, 5}));
    answerEnd();
    ASSERT_TRUE(device->readKeyDefinationFromDev(progress.handle())) << device->lastError();

    EXPECT_EQ(script->written, std::vector<Payload>{payloadOf({0x00, 0xF2})});
    EXPECT_EQ(progress.values(), (std::vector<int>{167, 6, 0}));
    const auto plain = get(1, 84);
    EXPECT_EQ(std::vector<int>(plain.begin(), plain.begin() + 3), (std::vector<int>{0, 1, 0x29}));
    const auto macro = get(0, 7);
    EXPECT_EQ(std::vector<int>(macro.begin(), macro.begin() + 8),
              (std::vector<int>{2, 2, 9, 1, 3, 15, 1, 2}));
    EXPECT_EQ(macro[6 + 28], 29); // the last item, after 14 delays
    const auto run = get(0, 1);
    EXPECT_EQ(std::vector<int>(run.begin(), run.begin() + 5), (std::vector<int>{1, 40, 2, 4, 5}));
}

TEST_F(ExchangeTest, KeyReadSkipsWhatNoSlotCanHold)
{
    set(0, 10, {0, 1, 4});                             // untouched by the stream: kept
    set(0, 11, {0, 1, 5});                             // a record of unknown type: emptied
    set(0, 12, {0, 1, 6});                             // a record no definition can be: emptied
    answer(payloadOf({0x00, 0x55, 1, 1, 0, 1, 9}));    // not a record
    answer(payloadOf({0x00, 0xF0, 0, 1, 0, 1, 9}));    // level 0
    answer(payloadOf({0x00, 0xF0, 3, 1, 0, 1, 9}));    // level 3
    answer(payloadOf({0x00, 0xF0, 1, 0, 0, 1, 9}));    // key 0
    answer(payloadOf({0x00, 0xF0, 1, 85, 0, 1, 9}));   // key 85
    answer(payloadOf({0x00, 0xF0, 1, 11, 5, 1, 9}));   // type 5
    answer(payloadOf({0x00, 0xF0, 1, 12, 0, 200, 9})); // 200 codes in one block
    answer(payloadOf({0x00, 0xF0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    answerEnd();
    ASSERT_TRUE(device->readKeyDefinationFromDev(progress.handle())) << device->lastError();

    EXPECT_TRUE(progress.values().empty());
    EXPECT_EQ(get(0, 10)[2], 4);
    EXPECT_EQ(get(0, 11)[1], 0);
    EXPECT_EQ(get(0, 12)[1], 0);
    EXPECT_EQ(get(0, 1)[1], 0);
}

TEST_F(ExchangeTest, EndPayloadWinsOverARecord)
{
    answer(payloadOf({0xF6, 0xF0, 1, 1, 0, 1, 9}));
    answer(payloadOf({0x00, 0xF0, 1, 2, 0, 1, 9}));
    ASSERT_TRUE(device->readKeyDefinationFromDev(progress.handle()));
    EXPECT_EQ(get(0, 1)[1], 0);
    EXPECT_EQ(script->answers.size(), 1u);
}

TEST_F(ExchangeTest, BrokenKeyStreamsFailWithAReason)
{
    struct Case {
        const char* name;
        std::vector<Payload> stream;
        const char* reason;
    };
    const char* const noAnswer = "no answer from the keyboard: reading the key image, waited 20 ms";
    const Payload threeBlockMacro = payloadOf({0x00, 0xF0, 1, 1, 2, 0, 0, 0, 0, 0, 159});
    const std::vector<Case> cases{
        {"no answer at all", {}, noAnswer},
        {"stream without its end", {payloadOf({0x00, 0xF0, 1, 1, 0, 1, 9})}, noAnswer},
        {"macro announcing three blocks, then the end",
         {threeBlockMacro, payloadOf({0xF6})},
         "the keyboard's answer ended too early: reading the key image, the macro of level 1 key 1 ended "
         "after 1 of 3 blocks"},
        {"macro announcing 1237 blocks, then the end",
         {payloadOf({0x00, 0xF0, 1, 1, 2, 0, 0, 0, 0, 0xFF, 0xFF}), payloadOf({0xF6})},
         "the keyboard's answer ended too early: reading the key image, the macro of level 1 key 1 ended "
         "after 1 of 1237 blocks"},
        {"macro with one of its blocks, then another key's record",
         {threeBlockMacro, threeBlockMacro, payloadOf({0x00, 0xF0, 1, 2, 0, 1, 9}), payloadOf({0xF6})},
         "the keyboard's answer ended too early: reading the key image, the macro of level 1 key 1 ended "
         "after 2 of 3 blocks"},
        {"macro with a block of the other level's key",
         {threeBlockMacro, payloadOf({0x00, 0xF0, 2, 1, 2, 0, 0, 0, 0, 0, 159}), threeBlockMacro,
          payloadOf({0xF6})},
         "the keyboard's answer ended too early: reading the key image, the macro of level 1 key 1 ended "
         "after 1 of 3 blocks"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        script->answers.assign(c.stream.begin(), c.stream.end());
        EXPECT_FALSE(device->readKeyDefinationFromDev(progress.handle()));
        EXPECT_EQ(english(device->lastError()), c.reason);
    }
}

// Answers every read at once and never sends the end of its answer.
class EndlessPort : public tr60::ReportPort {
public:
    explicit EndlessPort(Payload answer) : answer_(answer) {}
    tr60::DeviceResult writeReport(std::span<const std::uint8_t, tr60::kReportSize>) override { return {}; }
    tr60::DeviceResult readReport(std::span<std::uint8_t, tr60::kPayloadSize> payload,
                                  std::chrono::milliseconds) override
    {
        ++reads;
        std::copy(answer_.begin(), answer_.end(), payload.begin());
        return {};
    }

    std::size_t reads = 0;

private:
    Payload answer_;
};

TEST(EndlessAnswer, ReadsGiveUpOnAnAnswerThatNeverEnds)
{
    struct Case {
        const char* name;
        Payload answer;
        std::function<bool(CTR51HWI&)> read;
    };
    const std::vector<Case> cases{
        {"key image, reports that are no records", payloadOf({0x00, 0x55}),
         [](CTR51HWI& d) { return d.readKeyDefinationFromDev({}); }},
        {"key image, the same record again and again", payloadOf({0x00, 0xF0, 1, 1, 0, 1, 9}),
         [](CTR51HWI& d) { return d.readKeyDefinationFromDev({}); }},
        {"key image, macro headers announcing 1237 blocks",
         payloadOf({0x00, 0xF0, 1, 1, 2, 0, 0, 0, 0, 0xFF, 0xFF}),
         [](CTR51HWI& d) { return d.readKeyDefinationFromDev({}); }},
        {"light image, chunks without an end", payloadOf({0x00, 0xE0, 61}),
         [](CTR51HWI& d) { return d.readKeyLightFromDev(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EndlessPort port(c.answer);
        auto device = openOver(port);
        EXPECT_FALSE(c.read(*device));
        EXPECT_NE(english(device->lastError()).find("did not end"), std::string::npos) << device->lastError();
        // Far more than the largest image a keyboard can owe, far less than forever.
        EXPECT_GT(port.reads, 168u * 1237u);
        EXPECT_LT(port.reads, 4u * 168u * 1237u);
    }
}

TEST_F(ExchangeTest, RecordsReadBeforeAFailureStayStored)
{
    answer(payloadOf({0x00, 0xF0, 1, 1, 0, 1, 9}));
    EXPECT_FALSE(device->readKeyDefinationFromDev(progress.handle()));
    EXPECT_EQ(get(0, 1)[2], 9);
    EXPECT_EQ(progress.values(), std::vector<int>{0});
}

TEST_F(ExchangeTest, LightWriteSendsSevenReportsOfTheKeyboardsChunking)
{
    std::vector<int> colours(252);
    for (int i = 0; i < 252; ++i) {
        colours[static_cast<std::size_t>(i)] = 0x300 + i; // only the low byte is kept
    }
    ASSERT_TRUE(device->setKeyboardLightArea(colours.data())) << device->lastError();

    ASSERT_EQ(script->written.size(), 7u);
    EXPECT_EQ(script->written[0], payloadOf({0x00, 0xE1}));
    const std::size_t sizes[] = {61, 61, 61, 61, 8};
    std::size_t at = 0;
    for (std::size_t c = 0; c < 5; ++c) {
        SCOPED_TRACE(c);
        const auto& chunk = script->written[c + 1];
        EXPECT_EQ(chunk[0], 0x00);
        EXPECT_EQ(chunk[1], 0xE0);
        ASSERT_EQ(chunk[2], sizes[c]);
        for (std::size_t i = 0; i < sizes[c]; ++i) {
            EXPECT_EQ(chunk[3 + i], static_cast<std::uint8_t>(at + i));
        }
        EXPECT_TRUE(std::all_of(chunk.begin() + 3 + static_cast<long>(sizes[c]), chunk.end(),
                                [](auto b) { return b == 0; }));
        at += sizes[c];
    }
    Payload end;
    end.fill(0xE6);
    EXPECT_EQ(script->written[6], end);

    std::vector<int> back(252, -1);
    ASSERT_TRUE(device->getKeyboardLightArea(back.data()));
    EXPECT_EQ(back[0], 0);
    EXPECT_EQ(back[251], 251);
}

TEST_F(ExchangeTest, LightReadKeepsAtMostTheImageAndAtMostAPayload)
{
    Payload big{};
    big[1] = 0xE0;
    big[2] = 0xFF; // claims more than a payload holds: only its 61 bytes count
    std::fill(big.begin() + 3, big.end(), 0x11);
    for (int i = 0; i < 4; ++i) {
        answer(big);
    }
    answer(payloadOf({0x00, 0x42, 9, 9, 9})); // not a chunk
    Payload tail{};
    tail[1] = 0xE0;
    tail[2] = 61; // 8 bytes fit the image, the rest are dropped
    std::fill(tail.begin() + 3, tail.end(), 0x22);
    answer(tail);
    answer(tail);
    answer(payloadOf({0x00, 0xE6}));
    ASSERT_TRUE(device->readKeyLightFromDev()) << device->lastError();

    EXPECT_EQ(script->written, std::vector<Payload>{payloadOf({0x00, 0xE2})});
    std::vector<int> image(260, -1);
    ASSERT_TRUE(device->getKeyboardLightArea(image.data()));
    EXPECT_EQ(image[243], 0x11);
    EXPECT_EQ(image[244], 0x22);
    EXPECT_EQ(image[251], 0x22);
    EXPECT_EQ(image[252], -1); // nothing past the image
}

TEST_F(ExchangeTest, LightReadThatEndsBeforeTheWholeImageFails)
{
    // Two chunks, then the end: the colours of every key after the 40th
    // never came, and must not be taken for the keyboard's.
    Payload chunk{};
    chunk[1] = 0xE0;
    chunk[2] = 61;
    std::fill(chunk.begin() + 3, chunk.end(), 0x33);
    answer(chunk);
    answer(chunk);
    answer(payloadOf({0x00, 0xE6}));
    EXPECT_FALSE(device->readKeyLightFromDev());
    EXPECT_EQ(device->lastError().code(), tr60::DeviceCode::answerCutShort);
    EXPECT_NE(device->lastError().detail().find("122 of 252"), std::string::npos) << device->lastError();

    // The whole image in chunks of any size is a success.
    for (const int n : {61, 61, 61, 61, 7, 1}) {
        chunk[2] = static_cast<std::uint8_t>(n);
        answer(chunk);
    }
    answer(payloadOf({0x00, 0xE6}));
    EXPECT_TRUE(device->readKeyLightFromDev()) << device->lastError();
}

TEST_F(ExchangeTest, LightReadWithoutItsEndFails)
{
    answer(payloadOf({0x00, 0xE0, 1, 7}));
    EXPECT_FALSE(device->readKeyLightFromDev());
    EXPECT_NE(english(device->lastError()).find("no answer from the keyboard"), std::string::npos);
}

TEST_F(ExchangeTest, VersionTextIsPayloadBytesTwoOnWidened)
{
    Payload reply = payloadOf({0x00, 0xF9, 'T', 'R', '6', '0', ' ', 0xE9});
    reply[63] = 'z';
    answer(reply);
    wchar_t text[64];
    std::fill(std::begin(text), std::end(text), L'#');
    ASSERT_TRUE(device->ReadKeyboardVersion(text)) << device->lastError();
    EXPECT_EQ(script->written, std::vector<Payload>{payloadOf({0x00, 0xF9})});
    EXPECT_EQ(std::wstring(text, 6), L"TR60 \u00e9");
    EXPECT_EQ(text[6], L'\0');
    EXPECT_EQ(text[61], L'z');
    EXPECT_EQ(text[62], L'#'); // 62 characters written, no more
}

TEST_F(ExchangeTest, HardwareVersionIsAlwaysTheSameTerminatedBuffer)
{
    Payload reply{};
    std::fill(reply.begin(), reply.end(), std::uint8_t{'v'});
    answer(reply);
    const wchar_t* first = device->getHardwareVersion();
    EXPECT_EQ(std::wstring(first), std::wstring(62, L'v'));
    const wchar_t* second = device->getHardwareVersion(); // no answer this time
    EXPECT_EQ(first, second);
    EXPECT_FALSE(device->lastError().ok());
}

// Every exchange, cut at every report: false with a reason, nothing after the cut.
TEST_F(ExchangeTest, EveryExchangeStopsAtTheFirstFailedReport)
{
    struct Exchange {
        const char* name;
        std::size_t reports;
        std::function<bool()> run;
        std::function<void()> prime;
    };
    std::vector<int> colours(252, 1);
    const std::vector<Exchange> exchanges{
        {"key write", 170, [&] { return device->writeKeyConfigurationToDev(progress.handle()); }, [] {}},
        {"light write", 7, [&] { return device->setKeyboardLightArea(colours.data()); }, [] {}},
        {"key read", 3, [&] { return device->readKeyDefinationFromDev(progress.handle()); },
         [&] {
             answer(payloadOf({0x00, 0xF0, 1, 1, 0, 1, 9}));
             answerEnd();
         }},
        {"light read", 7, [&] { return device->readKeyLightFromDev(); },
         [&] {
             for (const int n : {61, 61, 61, 61, 8}) {
                 answer(payloadOf({0x00, 0xE0, static_cast<std::uint8_t>(n), 7}));
             }
             answer(payloadOf({0x00, 0xE6}));
         }},
        {"version", 2, [&] { return device->ReadKeyboardVersion(std::vector<wchar_t>(64).data()); },
         [&] {
             answer(payloadOf({0x00, 0xF9, 'v'}));
         }},
    };
    for (const auto& e : exchanges) {
        for (std::size_t n = 0; n <= e.reports; ++n) {
            SCOPED_TRACE(std::string(e.name) + " cut after " + std::to_string(n));
            *script = Script{};
            script->failAfter = n;
            e.prime();
            const bool ok = e.run();
            EXPECT_EQ(ok, n == e.reports);
            EXPECT_EQ(script->exchanged, std::min(n, e.reports));
            if (!ok) {
                EXPECT_NE(english(device->lastError()).find("keyboard unplugged"), std::string::npos)
                    << device->lastError();
            } else {
                EXPECT_TRUE(device->lastError().ok());
            }
        }
    }
}

} // namespace
