// Records of the three definition classes: layouts, block boundaries, round
// trips and the definitions a record cannot carry.
#include "device/KeyDefine.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "tests/ResultText.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

std::unique_ptr<CKeyDefine> build(const std::vector<int>& array, int level = 1, int key = 5)
{
    std::unique_ptr<CKeyDefine> out;
    const tr60::DeviceResult built = tr60::buildKeyDefine(level, key, array, out);
    EXPECT_TRUE(built.ok()) << built;
    return out;
}

Bytes serialized(const CKeyDefine& definition, bool* result = nullptr)
{
    int size = -1;
    int header = -1;
    EXPECT_FALSE(definition.serialize(nullptr, 64, &size, &header));
    Bytes record(static_cast<std::size_t>(size), 0xAA);
    const bool ok = definition.serialize(record.data(), 64, &size, nullptr);
    if (result != nullptr) {
        *result = ok;
    }
    return record;
}

Bytes blockOf(std::initializer_list<std::uint8_t> leading)
{
    Bytes b(64, 0);
    std::copy(leading.begin(), leading.end(), b.begin());
    return b;
}

std::vector<int> macroWithDelays(int items)
{
    std::vector<int> a{2, 0, 0, 1, 0, items};
    for (int i = 0; i < items; ++i) {
        a.push_back(10 + i);
        if (i + 1 < items) {
            a.push_back(0x100 + i);
        }
    }
    return a;
}

std::vector<int> plainWith(int codes)
{
    std::vector<int> a{0, codes};
    for (int i = 0; i < codes; ++i) {
        a.push_back(i + 1);
    }
    return a;
}

struct LayoutCase {
    const char* name;
    std::vector<int> array;
    int headerLength;
    bool serializeResult;
    Bytes record;
};

TEST(KeyRecordLayout, SmallRecordsMatchTheKeyboardFormat)
{
    const std::vector<LayoutCase> cases{
        {"plain without codes", {0, 0}, 6, true, blockOf({0x00, 0xF0, 1, 5, 0, 0})},
        {"plain codes cut to 8 bits",
         {0, 2, 0x1FF, 0x82},
         6,
         true,
         blockOf({0x00, 0xF0, 1, 5, 0, 2, 0xFF, 0x82})},
        {"continuous",
         {1, 0x11234, 3, 4, 5, 0x106},
         8,
         true,
         blockOf({0x00, 0xF0, 1, 5, 1, 0x12, 0x34, 3, 4, 5, 6})},
        {"continuous without codes keeps only the header",
         {1, 300, 0},
         8,
         false,
         blockOf({0x00, 0xF0, 1, 5, 1})},
        {"macro play mode 1, no delays",
         {2, 1, 0x107, 0, 0x10203, 3, 10, 11, 0x10C},
         11,
         true,
         blockOf({0x00, 0xF0, 1, 5, 3, 0x07, 0, 0x02, 0x03, 0, 3, 10, 11, 12})},
        {"macro of one item with delays has len 1",
         {2, 2, 0, 1, 1, 1, 9},
         11,
         true,
         blockOf({0x00, 0xF0, 1, 5, 4, 0, 1, 0, 1, 0, 1, 9})},
        {"macro of two items with delays",
         {2, 0, 0, 1, 0, 2, 9, 0x12345, 8},
         11,
         true,
         blockOf({0x00, 0xF0, 1, 5, 2, 0, 1, 0, 0, 0, 5, 9, 0xC8, 0x23, 0x45, 8})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto definition = build(c.array);
        ASSERT_NE(definition, nullptr);
        int size = 0;
        int header = 0;
        definition->serialize(nullptr, 64, &size, &header);
        EXPECT_EQ(header, c.headerLength);
        bool result = !c.serializeResult;
        EXPECT_EQ(serialized(*definition, &result), c.record);
        EXPECT_EQ(result, c.serializeResult);
    }
}

TEST(KeyRecordLayout, FullestSingleBlockRecordsEndAtByte63)
{
    const auto plain = serialized(*build(plainWith(58)));
    ASSERT_EQ(plain.size(), 64u);
    EXPECT_EQ(plain[5], 58);
    EXPECT_EQ(plain[63], 58);

    std::vector<int> continuous{1, 7, 56};
    for (int i = 0; i < 56; ++i) {
        continuous.push_back(i + 1);
    }
    const auto run = serialized(*build(continuous));
    ASSERT_EQ(run.size(), 64u);
    EXPECT_EQ(run[7], 56);
    EXPECT_EQ(run[63], 56);
}

TEST(KeyRecordLayout, FourteenItemsWithDelaysFillOneBlock)
{
    const auto record = serialized(*build(macroWithDelays(14), 2, 84));
    ASSERT_EQ(record.size(), 64u);
    EXPECT_EQ(record[9] * 256 + record[10], 53);
    EXPECT_EQ(record[11], 10); // item 1
    EXPECT_EQ(Bytes(record.begin() + 12, record.begin() + 15), (Bytes{0xC8, 0x01, 0x00}));
    EXPECT_EQ(record[63], 10 + 13); // the last item closes the block
}

TEST(KeyRecordLayout, FifteenItemsWithDelaysTakeTwoBlocksWithTheSameHeader)
{
    const auto record = serialized(*build(macroWithDelays(15), 2, 84));
    ASSERT_EQ(record.size(), 128u);
    const Bytes header{0x00, 0xF0, 2, 84, 2, 0, 1, 0, 0, 0, 57};
    EXPECT_EQ(Bytes(record.begin(), record.begin() + 11), header);
    EXPECT_EQ(Bytes(record.begin() + 64, record.begin() + 75), header);
    EXPECT_EQ(record[63], 10 + 13); // data byte 52: item 14
    // Data bytes 53..56 continue after the second header: marker, delay 14, item 15.
    EXPECT_EQ(Bytes(record.begin() + 75, record.begin() + 79), (Bytes{0xC8, 0x01, 0x0D, 10 + 14}));
    EXPECT_TRUE(std::all_of(record.begin() + 79, record.end(), [](std::uint8_t b) { return b == 0; }));
}

TEST(KeyRecordLayout, BlockCountFollowsTheDataLength)
{
    struct Case {
        int items;
        int flag;
        std::size_t size;
    };
    for (const Case c : {Case{1, 0, 64}, Case{53, 0, 64}, Case{54, 0, 128}, Case{106, 0, 128},
                         Case{107, 0, 192}, Case{65535, 0, 64 * 1237}, Case{16384, 1, 64 * 1237}}) {
        SCOPED_TRACE(std::to_string(c.items) + " items, delay flag " + std::to_string(c.flag));
        std::vector<int> a{2, 0, 0, c.flag, 0, c.items};
        a.resize(a.size() + static_cast<std::size_t>(c.flag == 1 ? 2 * c.items - 1 : c.items), 1);
        const auto record = serialized(*build(a));
        EXPECT_EQ(record.size(), c.size);
        for (std::size_t b = 64; b < record.size(); b += 64) {
            ASSERT_TRUE(
                std::equal(record.begin(), record.begin() + 11, record.begin() + static_cast<long>(b)));
        }
    }
}

TEST(KeyRecordLayout, SerializeRefusesWrongBlockSizeAndShortBuffers)
{
    const auto definition = build({0, 1, 4});
    int size = 0;
    EXPECT_FALSE(definition->serialize(nullptr, 32, &size, nullptr));
    EXPECT_EQ(size, 0);

    Bytes small(63, 0xAA);
    size = 63;
    EXPECT_FALSE(definition->serialize(small.data(), 64, &size, nullptr));
    EXPECT_EQ(small, Bytes(63, 0xAA));

    Bytes block(64, 0xAA);
    size = 64;
    EXPECT_FALSE(definition->serialize(block.data(), 16, &size, nullptr));
    EXPECT_EQ(block, Bytes(64, 0xAA));
}

// Named by the record class (the array's first value), its length and its
// place in the list.
std::string roundTripName(const testing::TestParamInfo<std::vector<int>>& param)
{
    constexpr const char* kClasses[] = {"plain", "continuous", "macro"};
    const int type = param.param.empty() ? -1 : param.param.front();
    const std::string kind = type >= 0 && type < 3 ? kClasses[type] : "other";
    return kind + std::to_string(param.param.size()) + "_" + std::to_string(param.index);
}

// Set, serialize, parse and get give back the same array.
class KeyRecordRoundTrip : public testing::TestWithParam<std::vector<int>> {};

TEST_P(KeyRecordRoundTrip, ArraySurvivesTheRecord)
{
    const auto& array = GetParam();
    const auto original = build(array, 2, 17);
    ASSERT_NE(original, nullptr);
    const auto record = serialized(*original);
    auto parsed = tr60::makeKeyDefineForType(record[4], 2, 17);
    ASSERT_NE(parsed, nullptr);
    ASSERT_TRUE(parsed->parse(record.data(), 64, static_cast<int>(record.size())));
    EXPECT_EQ(parsed->level(), 2);
    EXPECT_EQ(parsed->key(), 17);
    std::vector<int> back(static_cast<std::size_t>(parsed->arrayLength()), -7);
    parsed->writeArray(back.data());
    EXPECT_EQ(back, array);
}

INSTANTIATE_TEST_SUITE_P(
    EveryClass, KeyRecordRoundTrip,
    testing::Values(std::vector<int>{0, 0}, std::vector<int>{0, 1, 4}, std::vector<int>{0, 2, 0x82, 0x82},
                    plainWith(58), std::vector<int>{1, 30, 2, 4, 5}, std::vector<int>{1, 0xFFFF, 1, 255},
                    std::vector<int>{2, 0, 3, 0, 5, 2, 4, 5}, std::vector<int>{2, 1, 0, 0, 0, 1, 4},
                    std::vector<int>{2, 2, 255, 1, 0xFFFF, 1, 9},
                    std::vector<int>{2, 0, 1, 1, 2, 3, 4, 50, 5, 0xFFFF, 6}, macroWithDelays(14),
                    macroWithDelays(15), macroWithDelays(200)),
    roundTripName);

TEST(KeyRecordRoundTrip, DelayedMacroReadsBackALastDelayOfZero)
{
    CMacroKeyDefine::Fields fields;
    fields.delayFlag = 1;
    fields.items = {4, 5};
    fields.delays = {30, 99};
    const CMacroKeyDefine macro(1, 1, 2, fields);
    const auto record = serialized(macro);
    CMacroKeyDefine parsed(0, 0, 2);
    ASSERT_TRUE(parsed.parse(record.data(), 64, 64));
    EXPECT_EQ(parsed.fields().delays, (std::vector<int>{30, 0}));
}

struct RefusalCase {
    const char* name;
    std::vector<int> array;
};

std::vector<int> withRoom(std::vector<int> head, std::size_t ints)
{
    head.resize(head.size() + ints, 1);
    return head;
}

TEST(KeyDefinitionRefusal, DefinitionsTheRecordCannotCarryAreRefused)
{
    const std::vector<RefusalCase> cases{
        {"empty array", {}},
        {"unknown class 3", {3, 0}},
        {"negative class", {-1, 0}},
        {"plain of 59 codes", plainWith(59)},
        {"plain with a negative count", {0, -1}},
        {"plain longer than its array", {0, 3, 1, 2}},
        {"continuous of 57 codes", withRoom({1, 0, 57}, 57)},
        {"continuous with a negative count", {1, 0, -2}},
        {"continuous without its count", {1, 0}},
        {"macro play mode 3", {2, 3, 0, 0, 0, 1, 1}},
        {"macro play mode -1", {2, -1, 0, 0, 0, 1, 1}},
        {"macro delay flag 2", {2, 0, 0, 2, 0, 1, 1}},
        {"macro with a negative count", {2, 0, 0, 0, 0, -1}},
        {"macro of 65536 bytes", withRoom({2, 0, 0, 0, 0, 65536}, 65536)},
        {"macro of 16385 delayed items (65537 bytes)", withRoom({2, 0, 0, 1, 0, 16385}, 2 * 16385 - 1)},
        {"macro whose delays run past the array", {2, 0, 0, 1, 0, 2, 1, 30}},
        {"macro without its header", {2, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CKeyDefine> out = std::make_unique<CNormalKeyDefine>(1, 1);
        const tr60::DeviceResult built = tr60::buildKeyDefine(1, 1, c.array, out);
        EXPECT_FALSE(built.ok());
        EXPECT_EQ(out, nullptr);
        EXPECT_FALSE(built.detail().empty());
    }
}

TEST(KeyDefinitionRefusal, LargestMacrosTheRecordCarriesAreAccepted)
{
    for (const auto& array :
         {withRoom({2, 0, 0, 0, 0, 65535}, 65535), withRoom({2, 0, 0, 1, 0, 16384}, 2 * 16384 - 1)}) {
        std::unique_ptr<CKeyDefine> out;
        const tr60::DeviceResult built = tr60::buildKeyDefine(1, 1, array, out);
        EXPECT_TRUE(built.ok()) << built;
        EXPECT_NE(out, nullptr);
    }
}

TEST(KeyDefinitionRefusal, MacroWithoutItemsIsAnEmptyKey)
{
    for (const int flag : {0, 1}) {
        std::unique_ptr<CKeyDefine> out = std::make_unique<CNormalKeyDefine>(1, 1);
        EXPECT_TRUE(tr60::buildKeyDefine(1, 1, std::vector<int>{2, 0, 0, flag, 0, 0}, out).ok());
        EXPECT_EQ(out, nullptr);
    }
}

struct BadRecordCase {
    const char* name;
    int type;
    Bytes record;
    int blockSize;
};

TEST(KeyRecordParse, RecordsNoDefinitionCanBeAreRejected)
{
    const std::vector<BadRecordCase> cases{
        {"plain announcing 59 codes", 0, blockOf({0, 0xF0, 1, 1, 0, 59}), 64},
        {"plain announcing 255 codes", 0, blockOf({0, 0xF0, 1, 1, 0, 255}), 64},
        {"continuous announcing 57 codes", 1, blockOf({0, 0xF0, 1, 1, 1, 0, 0, 57}), 64},
        {"macro without data", 2, blockOf({0, 0xF0, 1, 1, 2, 0, 0, 0, 0, 0, 0}), 64},
        {"macro with delay flag 2", 2, blockOf({0, 0xF0, 1, 1, 2, 0, 2, 0, 0, 0, 1}), 64},
        {"macro announcing 54 bytes in one block", 3, blockOf({0, 0xF0, 1, 1, 3, 0, 0, 0, 0, 0, 54}), 64},
        {"macro announcing 65535 bytes in one block", 4, blockOf({0, 0xF0, 1, 1, 4, 0, 1, 0, 0, 0xFF, 0xFF}),
         64},
        {"short record", 0, Bytes(32, 0), 64},
        {"block size other than 64", 0, blockOf({0, 0xF0, 1, 1, 0, 1, 4}), 32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto definition = tr60::makeKeyDefineForType(c.type, 1, 1);
        ASSERT_NE(definition, nullptr);
        EXPECT_FALSE(definition->parse(c.record.data(), c.blockSize, static_cast<int>(c.record.size())));
    }
}

TEST(KeyRecordParse, DelayedMacroOfAnyLengthStaysInsideItsData)
{
    // len 6 is no length this library writes (4n - 3); the items are still taken from bytes 0 and 4.
    const auto record = blockOf({0, 0xF0, 1, 1, 2, 0, 1, 0, 0, 0, 6, 7, 0xC8, 0, 40, 8, 0xEE});
    CMacroKeyDefine macro(0, 0, 2);
    ASSERT_TRUE(macro.parse(record.data(), 64, 64));
    EXPECT_EQ(macro.fields().items, (std::vector<int>{7, 8}));
    EXPECT_EQ(macro.fields().delays, (std::vector<int>{40, 0}));
}

TEST(KeyRecordParse, OnlyTypesZeroToFourHaveAClass)
{
    for (int type = 0; type <= 255; ++type) {
        EXPECT_EQ(tr60::makeKeyDefineForType(type, 1, 1) != nullptr, type <= 4) << type;
    }
}

} // namespace
