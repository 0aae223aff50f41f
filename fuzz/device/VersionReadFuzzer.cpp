// Arbitrary keyboard answers to a version request.
#include <cwchar>
#include <vector>

#include "ReplayPort.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto device = tr60::fuzz::replayingDevice(data, size);
    std::vector<wchar_t> text(62);
    device->ReadKeyboardVersion(text.data());
    const wchar_t* version = device->getHardwareVersion();
    return std::wcslen(version) < 64 ? 0 : 1;
}
