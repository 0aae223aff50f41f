// Arbitrary definition arrays handed to setKeyConfiguration; whatever is
// stored is read out and sent.
#include <algorithm>
#include <cstring>
#include <vector>

#include "ReplayPort.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2) {
        return 0;
    }
    auto device = tr60::fuzz::replayingDevice(nullptr, 0);
    // Byte 0: level and key; byte 1: how many ints `length` claims beyond the array (negative ones included).
    const int level = data[0] & 1;
    const int key = data[0] >> 1;
    std::vector<int> array((size - 2) / sizeof(int));
    if (!array.empty()) {
        std::memcpy(array.data(), data + 2, array.size() * sizeof(int));
    }
    const int claimed = std::min(static_cast<int>(array.size()), static_cast<int>(data[1]) - 128);
    device->setKeyConfiguration(level, key, array.data(), claimed);
    static std::vector<int> room(70000);
    device->getKeyConfiguration(level, key, room.data(), static_cast<int>(room.size()));
    device->writeKeyConfigurationToDev({});
    return 0;
}
