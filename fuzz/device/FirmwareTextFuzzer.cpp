// Arbitrary firmware text, checked as the front ends check it and sent to a
// keyboard that takes every line: a text the check passes is sent whole,
// and what the front ends send of it brings the progress to its end.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "ReplayPort.h"
#include "device/FirmwareCheck.h"
#include "device/FirmwareTransfer.h"

namespace {

// The last progress value posted.
std::uintptr_t lastProgress = 0;

tr60::WindowHandle progressReceiver()
{
    static const tr60::WindowHandle handle = tr60::registerReceiver([](const tr60::PostedMessage& message) {
        if (message.message == tr60::kMsgProgress)
            lastProgress = message.wParam;
    });
    return handle;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The first byte says how much of the text `size` claims; the rest is the text, NUL-terminated.
    if (size == 0) {
        return 0;
    }
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    // From 128 bytes short of the text (down to negative sizes) to the text and its NUL.
    const int whole = static_cast<int>(text.size()) + 1;
    const int claimed = std::min(whole, whole - 129 + static_cast<int>(data[0]));
    auto device = tr60::fuzz::replayingDevice(nullptr, 0);
    const bool passes = tr60::checkFirmwareText(text).ok();
    const bool sent = device->WriteFirmwareToKeyboard(text.c_str(), claimed, {});
    if (passes && claimed >= whole - 1 && !sent) {
        std::abort();
    }
    if (passes) {
        const std::string part(tr60::firmwareTextToSend(text));
        lastProgress = 0;
        if (!device->WriteFirmwareToKeyboard(part.c_str(), static_cast<int>(part.size()),
                                             progressReceiver()) ||
            lastProgress != tr60::kFirmwareProgressEnd) {
            std::abort();
        }
    }
    return 0;
}
