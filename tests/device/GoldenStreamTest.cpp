// The host's side of every exchange for one fixed configuration, compared
// report by report with a stored stream (trace format: "> " and 128 hex
// digits a report). Set TR60_GOLDEN_OUT=FILE to write the stream produced.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/Hex.h"
#include "tests/TempDir.h"
#include "tests/device/FakePorts.h"
#include "tests/device/KeyImages.h"

namespace {

using namespace tr60::test;

std::string traceOf(const std::vector<Payload>& written)
{
    std::string text;
    for (const auto& payload : written) {
        text += "> " + tr60::toHex(payload) + "\n";
    }
    return text;
}

TEST(GoldenStream, HostSideOfEveryExchange)
{
    auto script = std::make_shared<Script>();
    ScriptedPort port(script);
    auto device = openOver(port);
    store(*device, Kind::mixed);
    ASSERT_TRUE(device->writeKeyConfigurationToDev({}));
    std::vector<int> colours(252);
    for (int i = 0; i < 252; ++i) {
        colours[static_cast<std::size_t>(i)] = i * 7;
    }
    ASSERT_TRUE(device->setKeyboardLightArea(colours.data()));
    script->answers.push_back(payloadOf({0x00, 0xF9, 'v', '1'}));
    ASSERT_TRUE(device->ReadKeyboardVersion(std::vector<wchar_t>(64).data()));
    const std::string firmware =
        ":020000040800F2\r\n:10000000000102030405060708090A0B0C0D0E0F78\r\n:00000001FF\r\n";
    ASSERT_TRUE(device->WriteFirmwareToKeyboard(firmware.c_str(), static_cast<int>(firmware.size()), {}));

    const std::string produced = traceOf(script->written);
    if (const char* out = std::getenv("TR60_GOLDEN_OUT")) {
        tr60::testing::writeText(out, produced);
    }
    const auto expected =
        tr60::testing::linesOf(tr60::testing::readText(TR60_TEST_DATA_DIR "/host-stream.trace"));
    const auto actual = tr60::testing::linesOf(produced);
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        ASSERT_EQ(actual[i], expected[i]) << "report " << i;
    }
}

} // namespace
