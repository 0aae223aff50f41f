// Whole exchanges with the simulated keyboard: what is written comes back,
// and a keyboard that goes away or falls silent ends a transfer with a reason.
#include <gtest/gtest.h>

#include <numeric>

#include "device/ReportPort.h"
#include "sim/SimulatedKeyboard.h"
#include "tests/TempDir.h"
#include "tests/device/FakePorts.h"
#include "tests/device/KeyImages.h"

namespace {

using namespace tr60::test;
using namespace std::chrono_literals;

class SimulatedRoundTrip : public testing::TestWithParam<Kind> {};

TEST_P(SimulatedRoundTrip, AllKeysComeBackAsWritten)
{
    tr60::SimulatedKeyboard keyboard;
    {
        auto writer = openOver(keyboard);
        store(*writer, GetParam());
        ProgressRecorder progress;
        ASSERT_TRUE(writer->writeKeyConfigurationToDev(progress.handle())) << writer->lastError();
        EXPECT_EQ(progress.values(), allSlots());
    }
    auto reader = openOver(keyboard); // a fresh image: everything must come from the keyboard
    ProgressRecorder progress;
    ASSERT_TRUE(reader->readKeyDefinationFromDev(progress.handle())) << reader->lastError();
    EXPECT_EQ(progress.values(), allSlots());
    expectStored(*reader, GetParam());
}

std::string kindName(const testing::TestParamInfo<Kind>& param)
{
    constexpr const char* kNames[] = {"plain", "continuous", "macro", "delayedMacro", "mixed"};
    return kNames[static_cast<int>(param.param)];
}

INSTANTIATE_TEST_SUITE_P(EveryClass, SimulatedRoundTrip,
                         testing::Values(Kind::plain, Kind::continuous, Kind::macro, Kind::delayedMacro,
                                         Kind::mixed),
                         kindName);

TEST(SimulatedKeyboardExchange, LightImageRoundTrip)
{
    tr60::SimulatedKeyboard keyboard;
    std::vector<int> colours(252);
    std::iota(colours.begin(), colours.end(), 3);
    ASSERT_TRUE(openOver(keyboard)->setKeyboardLightArea(colours.data()));
    auto reader = openOver(keyboard);
    ASSERT_TRUE(reader->readKeyLightFromDev()) << reader->lastError();
    std::vector<int> back(252, -1);
    ASSERT_TRUE(reader->getKeyboardLightArea(back.data()));
    EXPECT_EQ(back, colours);
}

// A keyboard that answered a request after the host gave up on it: before
// the next request the host drops what is still queued, so the late answer
// is never taken for the new one.
TEST(SimulatedKeyboardExchange, LateAnswersAreDroppedBeforeTheNextRequest)
{
    tr60::SimulatedState state;
    state.lateAnswers = 1;
    tr60::SimulatedKeyboard keyboard(state);
    auto device = openOver(keyboard);
    std::vector<int> first(252, 0x11);
    ASSERT_TRUE(device->setKeyboardLightArea(first.data())) << device->lastError();
    EXPECT_FALSE(device->readKeyLightFromDev());
    EXPECT_EQ(device->lastError().code(), tr60::DeviceCode::noAnswer);

    std::vector<int> second(252, 0x22);
    ASSERT_TRUE(device->setKeyboardLightArea(second.data())) << device->lastError();
    ASSERT_TRUE(device->readKeyLightFromDev()) << device->lastError();
    std::vector<int> back(252, -1);
    ASSERT_TRUE(device->getKeyboardLightArea(back.data()));
    EXPECT_EQ(back, second) << "the answer to the second request, not the late one to the first";
}

TEST(SimulatedKeyboardExchange, VersionText)
{
    tr60::SimulatedState state;
    state.version = "TR60 test 7";
    tr60::SimulatedKeyboard keyboard(state);
    auto device = openOver(keyboard);
    EXPECT_EQ(std::wstring(device->getHardwareVersion()), L"TR60 test 7") << device->lastError();
}

TEST(SimulatedKeyboardExchange, FirmwareLinesArriveAsRecords)
{
    tr60::SimulatedKeyboard keyboard;
    auto device = openOver(keyboard);
    const std::string hex = ":020000040800F2\r\n"
                            ":10000000000102030405060708090A0B0C0D0E0F78\r\n"
                            ":0400000501020304ED\r\n"
                            ":00000001FF\r\n";
    ProgressRecorder progress;
    ASSERT_TRUE(device->WriteFirmwareToKeyboard(hex.c_str(), static_cast<int>(hex.size()), progress.handle()))
        << device->lastError();
    EXPECT_EQ(keyboard.firmwareLines().accepted, 4u);
    EXPECT_EQ(keyboard.firmwareLines().rejected, 0u);
    EXPECT_EQ(progress.values(), (std::vector<int>{37, 75, 112, 150}));
}

// Reports a whole key write and read of the mixed image take.
std::size_t reportsOfWriteAndRead(std::size_t& writeReports)
{
    tr60::SimulatedKeyboard keyboard;
    auto device = openOver(keyboard);
    store(*device, Kind::mixed);
    EXPECT_TRUE(device->writeKeyConfigurationToDev({}));
    writeReports = keyboard.reportsExchanged();
    EXPECT_TRUE(device->readKeyDefinationFromDev({}));
    return keyboard.reportsExchanged();
}

TEST(SimulatedKeyboardExchange, DisconnectAtEveryReportOfAKeyWriteAndRead)
{
    std::size_t writeReports = 0;
    const std::size_t total = reportsOfWriteAndRead(writeReports);
    ASSERT_GT(writeReports, 170u);
    for (std::size_t n = 0; n <= total; ++n) {
        SCOPED_TRACE("disconnect after " + std::to_string(n));
        tr60::SimulatedState state;
        state.disconnectAfter = n;
        tr60::SimulatedKeyboard keyboard(state);
        auto device = openOver(keyboard);
        store(*device, Kind::mixed);
        ProgressRecorder progress;
        const bool written = device->writeKeyConfigurationToDev(progress.handle());
        ASSERT_EQ(written, n >= writeReports);
        if (!written) {
            ASSERT_NE(english(device->lastError()).find("disconnected"), std::string::npos)
                << device->lastError();
            ASSERT_FALSE(device->readKeyDefinationFromDev(progress.handle()));
            continue;
        }
        const bool read = device->readKeyDefinationFromDev(progress.handle());
        ASSERT_EQ(read, n >= total);
        if (!read) {
            ASSERT_NE(english(device->lastError()).find("disconnected"), std::string::npos)
                << device->lastError();
        } else {
            expectStored(*device, Kind::mixed);
        }
    }
}

TEST(SimulatedKeyboardExchange, MuteKeyboardTimesOutWithAReason)
{
    tr60::SimulatedState state;
    state.mute = true;
    tr60::SimulatedKeyboard keyboard(state);
    auto device = openOver(keyboard, 30ms);
    EXPECT_TRUE(device->writeKeyConfigurationToDev({})); // writes still go out
    const std::vector<std::pair<const char*, std::function<bool()>>> reads{
        {"keys", [&] { return device->readKeyDefinationFromDev({}); }},
        {"light", [&] { return device->readKeyLightFromDev(); }},
        {"version", [&] { return device->ReadKeyboardVersion(std::vector<wchar_t>(64).data()); }},
    };
    for (const auto& [name, read] : reads) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(read());
        EXPECT_NE(english(device->lastError()).find("30 ms"), std::string::npos) << device->lastError();
    }
}

// The process's keyboard, chosen through the port options.
class ProcessKeyboardStateFile : public testing::Test {
protected:
    void useStateFile(std::chrono::milliseconds timeout = 50ms)
    {
        options.simulatedStatePath = path;
        options.readTimeout = timeout;
    }

    tr60::testing::TempDir dir;
    std::string path = dir.file("keyboard.txt");
    tr60::PortOptions options; // handed to each device
};

TEST_F(ProcessKeyboardStateFile, KeysSurviveClosingAndReopening)
{
    useStateFile();
    {
        CTR51HWI device;
        device.setPortOptions(options);
        ASSERT_TRUE(device.DetectDevice());
        ASSERT_TRUE(device.__createDev()) << device.lastError();
        store(device, Kind::mixed);
        ASSERT_TRUE(device.writeKeyConfigurationToDev({})) << device.lastError();
    }
    CTR51HWI device;
    device.setPortOptions(options);
    ASSERT_TRUE(device.__createDev()) << device.lastError();
    ASSERT_TRUE(device.readKeyDefinationFromDev({})) << device.lastError();
    expectStored(device, Kind::mixed);
}

TEST_F(ProcessKeyboardStateFile, UnusableStateFileMeansNoKeyboardWithItsReason)
{
    tr60::testing::writeText(path, "version ok\nlight zz\n");
    useStateFile();
    CTR51HWI device;
    device.setPortOptions(options);
    EXPECT_FALSE(device.__createDev());
    EXPECT_FALSE(device.isOpen());
    EXPECT_NE(english(device.lastError()).find("line 2"), std::string::npos) << device.lastError();
}

TEST_F(ProcessKeyboardStateFile, MuteFromTheStateFileUsesTheConfiguredTimeOut)
{
    tr60::testing::writeText(path, "mute\n");
    useStateFile(40ms);
    CTR51HWI device;
    device.setPortOptions(options);
    ASSERT_TRUE(device.__createDev()) << device.lastError();
    EXPECT_FALSE(device.readKeyLightFromDev());
    EXPECT_NE(english(device.lastError()).find("40 ms"), std::string::npos) << device.lastError();
}

} // namespace
