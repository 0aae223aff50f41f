// CTR51HWI: opening and closing, the definition table, closed-object guards.
#include "device/TR60HWI.h"

#include <gtest/gtest.h>

#include <type_traits>

#include "tests/TempDir.h"
#include "tests/device/FakePorts.h"

namespace {

using namespace tr60::test;
using namespace std::chrono_literals;

static_assert(!std::is_copy_constructible_v<CTR51HWI> && !std::is_copy_assignable_v<CTR51HWI>,
              "one transport, one owner");

struct Opener {
    int opened = 0;
    bool present = true;
    tr60::DeviceResult failure; // a failure: opening fails with it
    std::shared_ptr<Script> script = std::make_shared<Script>();

    CTR51HWI device(std::optional<std::chrono::milliseconds> timeout = 10ms)
    {
        return CTR51HWI(
            [this]() -> tr60::OpenedPort {
                ++opened;
                if (!failure.ok()) {
                    return {nullptr, failure};
                }
                return {std::make_unique<ScriptedPort>(script), {}};
            },
            [this] { return present; }, timeout);
    }
};

TEST(DeviceFacade, ClosedObjectRefusesEveryOperation)
{
    Opener opener;
    opener.failure = tr60::DeviceResult::failure(tr60::DeviceCode::permissionDenied, "/dev/hidraw3");
    CTR51HWI device = opener.device();
    std::vector<int> buffer(300, 0);
    std::vector<wchar_t> text(64, L'x');
    const std::vector<std::pair<const char*, std::function<bool()>>> calls{
        {"prepare", [&] { return device.prepare(); }},
        {"set", [&] { return device.setKeyConfiguration(0, 1, buffer.data(), 2); }},
        {"get", [&] { return device.getKeyConfiguration(0, 1, buffer.data(), 300); }},
        {"set light", [&] { return device.setKeyboardLightArea(buffer.data()); }},
        {"get light", [&] { return device.getKeyboardLightArea(buffer.data()); }},
        {"write keys", [&] { return device.writeKeyConfigurationToDev({}); }},
        {"read keys", [&] { return device.readKeyDefinationFromDev({}); }},
        {"read light", [&] { return device.readKeyLightFromDev(); }},
        {"version", [&] { return device.ReadKeyboardVersion(text.data()); }},
        {"firmware", [&] { return device.WriteFirmwareToKeyboard(":00000001FF\r\n", 13, {}); }},
    };
    for (const bool triedToOpen : {false, true}) {
        if (triedToOpen) {
            EXPECT_FALSE(device.__createDev());
        }
        for (const auto& [name, call] : calls) {
            SCOPED_TRACE(name);
            EXPECT_FALSE(call());
            EXPECT_EQ(device.lastError().code(), tr60::DeviceCode::notOpen);
        }
    }
    EXPECT_EQ(device.getHardwareVersion(), device.getHardwareVersion());
    EXPECT_EQ(std::vector<int>(buffer.begin(), buffer.begin() + 2), (std::vector<int>{0, 0}));
    EXPECT_EQ(text[0], L'x');
    EXPECT_TRUE(opener.script->written.empty());
}

TEST(DeviceFacade, UnopenableKeyboardLeavesTheObjectClosedWithTheReason)
{
    Opener opener;
    opener.failure = tr60::DeviceResult::failure(tr60::DeviceCode::permissionDenied, "/dev/hidraw3");
    CTR51HWI device = opener.device();
    EXPECT_TRUE(device.DetectDevice());
    EXPECT_FALSE(device.__createDev());
    EXPECT_FALSE(device.isOpen());
    EXPECT_EQ(device.lastError(), opener.failure);
    EXPECT_FALSE(device.writeKeyConfigurationToDev({}));
    EXPECT_EQ(device.lastError().code(), tr60::DeviceCode::notOpen);
}

TEST(DeviceFacade, MissingKeyboardHasAReasonToo)
{
    // Nothing there, and the opener says nothing about it.
    CTR51HWI device([] { return tr60::OpenedPort{}; }, [] { return false; });
    EXPECT_FALSE(device.DetectDevice());
    EXPECT_FALSE(device.__createDev());
    EXPECT_EQ(device.lastError().code(), tr60::DeviceCode::noKeyboard);
}

TEST(DeviceFacade, OpenTwiceKeepsOnePort)
{
    Opener opener;
    CTR51HWI device = opener.device();
    EXPECT_EQ(opener.opened, 0); // construction and detection open nothing
    EXPECT_TRUE(device.DetectDevice());
    EXPECT_EQ(opener.opened, 0);
    EXPECT_TRUE(device.__createDev());
    EXPECT_TRUE(device.__createDev());
    EXPECT_EQ(opener.opened, 1);
    EXPECT_TRUE(device.__closeDev());
    EXPECT_FALSE(device.isOpen());
    EXPECT_TRUE(device.__closeDev());
}

TEST(DeviceFacade, DetectingLeavesTheLastFailureAlone)
{
    // The desktop program asks DetectDevice on every device-change notice,
    // also while a worker drives the device: the worker's failure must
    // still be there when the job reads it, whatever the answer.
    Opener opener;
    CTR51HWI device = opener.device();
    ASSERT_TRUE(device.__createDev());
    opener.script->failAfter = 0;
    ASSERT_FALSE(device.writeKeyConfigurationToDev({}));
    const tr60::DeviceResult failure = device.lastError();
    ASSERT_FALSE(failure.ok());
    for (const bool present : {true, false}) {
        opener.present = present;
        EXPECT_EQ(device.DetectDevice(), present);
        EXPECT_EQ(device.lastError(), failure) << "keyboard present: " << present;
    }
}

TEST(DeviceFacade, ReopeningStartsWithAnEmptyImage)
{
    Opener opener;
    CTR51HWI device = opener.device();
    ASSERT_TRUE(device.__createDev());
    const int plain[] = {0, 1, 4};
    ASSERT_TRUE(device.setKeyConfiguration(1, 84, plain, 3));
    std::vector<int> colours(252, 9);
    device.setKeyboardLightArea(colours.data());
    device.__closeDev();
    ASSERT_TRUE(device.__createDev());
    std::vector<int> back(10, -1);
    ASSERT_TRUE(device.getKeyConfiguration(1, 84, back.data(), 10));
    EXPECT_EQ(back[1], 0);
    ASSERT_TRUE(device.getKeyboardLightArea(colours.data()));
    EXPECT_EQ(colours, std::vector<int>(252, 0));
}

class DefinitionTable : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(device.__createDev()); }

    std::vector<int> get(int level, int key, int capacity = 100)
    {
        std::vector<int> out(static_cast<std::size_t>(capacity), -1);
        EXPECT_TRUE(device.getKeyConfiguration(level, key, out.data(), capacity)) << device.lastError();
        return out;
    }
    bool set(int level, int key, const std::vector<int>& array)
    {
        return device.setKeyConfiguration(level, key, array.data(), static_cast<int>(array.size()));
    }

    Opener opener;
    CTR51HWI device = opener.device();
};

TEST_F(DefinitionTable, SetReportsStoringAndReplaces)
{
    EXPECT_TRUE(set(0, 1, {0, 1, 4}));
    EXPECT_TRUE(device.lastError().ok());
    EXPECT_TRUE(set(0, 1, {1, 30, 1, 5}));
    const auto back = get(0, 1);
    EXPECT_EQ(std::vector<int>(back.begin(), back.begin() + 5), (std::vector<int>{1, 30, 1, 5, -1}));
    // The other level of the same key is its own slot.
    EXPECT_EQ(get(1, 1)[1], 0);
}

TEST_F(DefinitionTable, RefusedDefinitionsStoreNothing)
{
    ASSERT_TRUE(set(1, 2, {0, 1, 4}));
    std::vector<int> tooMany{0, 59};
    tooMany.resize(61, 1);
    struct Case {
        const char* name;
        int level;
        int key;
        std::vector<int> array;
    };
    for (const auto& c : {Case{"59 codes", 1, 2, tooMany}, Case{"unknown class", 1, 2, {7, 0}},
                          Case{"array shorter than its count", 1, 2, {0, 3, 1}},
                          Case{"delay flag 2", 1, 2, {2, 0, 0, 2, 0, 1, 1}}, Case{"level 2", 2, 2, {0, 1, 4}},
                          Case{"level -1", -1, 2, {0, 1, 4}}, Case{"key 0", 1, 0, {0, 1, 4}},
                          Case{"key 85", 1, 85, {0, 1, 4}}}) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(set(c.level, c.key, c.array));
        EXPECT_FALSE(device.lastError().ok());
        EXPECT_EQ(get(1, 2)[2], 4);
    }
    EXPECT_FALSE(device.setKeyConfiguration(1, 2, nullptr, 3));
    const int one[] = {0};
    EXPECT_FALSE(device.setKeyConfiguration(1, 2, one, 0));
    EXPECT_EQ(get(1, 2)[2], 4);
}

TEST_F(DefinitionTable, MacroWithoutItemsEmptiesTheKey)
{
    ASSERT_TRUE(set(0, 9, {0, 1, 4}));
    EXPECT_TRUE(set(0, 9, {2, 0, 0, 1, 0, 0}));
    EXPECT_EQ(get(0, 9)[0], 0);
    EXPECT_EQ(get(0, 9)[1], 0);
}

TEST_F(DefinitionTable, GetNeverWritesPastItsCapacity)
{
    ASSERT_TRUE(set(0, 5, {2, 0, 0, 1, 0, 3, 7, 100, 8, 200, 9}));
    std::vector<int> small(10, -1);
    EXPECT_FALSE(device.getKeyConfiguration(0, 5, small.data(), 10));
    EXPECT_EQ(small, std::vector<int>(10, -1));
    EXPECT_FALSE(device.lastError().ok());
    const auto exact = get(0, 5, 11);
    EXPECT_EQ(exact, (std::vector<int>{2, 0, 0, 1, 0, 3, 7, 100, 8, 200, 9}));
    std::vector<int> two(2, -1);
    EXPECT_TRUE(device.getKeyConfiguration(0, 6, two.data(), 2)); // an empty key needs two
    EXPECT_FALSE(device.getKeyConfiguration(0, 6, two.data(), 1));
}

TEST_F(DefinitionTable, PrepareEmptiesBothLevelsButKeepsTheLight)
{
    ASSERT_TRUE(set(0, 1, {0, 1, 4}));
    ASSERT_TRUE(set(1, 84, {0, 1, 4}));
    std::vector<int> colours(252, 0x80);
    device.setKeyboardLightArea(colours.data());
    EXPECT_TRUE(device.prepare());
    EXPECT_EQ(get(0, 1)[1], 0);
    EXPECT_EQ(get(1, 84)[1], 0);
    std::vector<int> back(252, 0);
    ASSERT_TRUE(device.getKeyboardLightArea(back.data()));
    EXPECT_EQ(back, colours);
}

TEST(DeviceFacade, ReadTimeOutIsTheDefaultPortOptionsOneWhenNotGiven)
{
    Opener opener;
    CTR51HWI device = opener.device(std::nullopt);
    ASSERT_TRUE(device.__createDev());
    EXPECT_FALSE(device.readKeyLightFromDev());
    EXPECT_NE(english(device.lastError()).find("waited 3000 ms"), std::string::npos) << device.lastError();
}

TEST(DeviceFacade, PortOptionsChooseTheKeyboardOfTheNextOpenOnly)
{
    tr60::testing::TempDir dir;
    tr60::PortOptions options;
    options.simulatedStatePath = dir.file("broken.txt");
    tr60::testing::writeText(*options.simulatedStatePath, "light zz\n");
    Opener opener;
    CTR51HWI device = opener.device();
    ASSERT_TRUE(device.__createDev());
    device.setPortOptions(options);
    EXPECT_TRUE(device.isOpen()) << "the open port stays";
    EXPECT_EQ(device.portOptions().simulatedStatePath, options.simulatedStatePath);
    ASSERT_TRUE(device.__closeDev());
    EXPECT_FALSE(device.DetectDevice());
    EXPECT_FALSE(device.__createDev());
    EXPECT_NE(english(device.lastError()).find("line 1"), std::string::npos) << device.lastError();
}

} // namespace
