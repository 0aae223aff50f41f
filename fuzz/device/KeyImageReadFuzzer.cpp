// Arbitrary keyboard answers to a key-image request; whatever was stored is
// then read out and sent again.
#include <vector>

#include "fuzz/device/ReplayPort.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto device = tr60::fuzz::replayingDevice(data, size);
    device->readKeyDefinationFromDev({});
    static std::vector<int> definition(70000);   // the room the program gives a key
    for (int level = 0; level < 2; ++level) {
        for (int key = 1; key <= 84; ++key) {
            device->getKeyConfiguration(level, key, definition.data(), static_cast<int>(definition.size()));
        }
    }
    device->writeKeyConfigurationToDev({});
    return 0;
}
