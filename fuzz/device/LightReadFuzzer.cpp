// Arbitrary keyboard answers to a light-image request.
#include <vector>

#include "ReplayPort.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto device = tr60::fuzz::replayingDevice(data, size);
    device->readKeyLightFromDev();
    std::vector<int> image(252);
    device->getKeyboardLightArea(image.data());
    return 0;
}
