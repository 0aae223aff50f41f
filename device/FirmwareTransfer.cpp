#include "device/FirmwareTransfer.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>

#include "device/KeyboardUtil.h"
#include "platform/Hex.h"

namespace tr60 {
namespace {

constexpr std::size_t kLineBytes = kPayloadSize - 2;

// Any character that is no hex digit counts as 0.
std::uint8_t nibble(char c)
{
    return static_cast<std::uint8_t>(std::max(hexDigitValue(c), 0));
}

} // namespace

bool FirmwareLines::next(std::string_view& line)
{
    if (rest_.empty()) {
        return false;
    }
    const std::size_t end = rest_.find_first_of("\r\n");
    line = rest_.substr(0, end);
    if (end == std::string_view::npos) {
        rest_ = {};
        return true;
    }
    std::size_t after = end + 1;
    if (rest_[end] == '\r' && after < rest_.size() && rest_[after] == '\n') {
        ++after;
    }
    rest_.remove_prefix(after);
    return true;
}

int firmwareProgressScale(std::string_view text)
{
    const auto carriageReturns = std::count(text.begin(), text.end(), '\r');
    if (carriageReturns > 0) {
        return static_cast<int>(std::min<std::ptrdiff_t>(carriageReturns, INT_MAX));
    }
    return firmwareLineCount(text);
}

int firmwareLineCount(std::string_view text)
{
    FirmwareLines lines(text);
    std::string_view line;
    int count = 0;
    while (lines.next(line) && !line.empty()) {
        ++count;
    }
    return count;
}

void firmwarePayload(std::string_view line, std::span<std::uint8_t, kPayloadSize> payload)
{
    std::fill(payload.begin(), payload.end(), std::uint8_t{0});
    payload[1] = command::kFirmwareLine;
    std::size_t out = 0;
    for (std::size_t i = 1; i + 1 < line.size() && out < kLineBytes; i += 2, ++out) {
        payload[2 + out] = static_cast<std::uint8_t>(nibble(line[i]) << 4 | nibble(line[i + 1]));
    }
}

DeviceResult writeFirmware(CKeyboardUtil& transport, const char* text, int size, WindowHandle progressWindow)
{
    if (text == nullptr || size <= 0) {
        return DeviceResult::failure(DeviceCode::firmwareEmpty);
    }
    const std::string_view all(text, strnlen(text, static_cast<std::size_t>(size)));
    if (all.empty() || all.front() != ':') {
        return DeviceResult::failure(DeviceCode::firmwareNotHex, "it does not start with ':'",
                                     "文件不是以“:”开头");
    }
    const int total = firmwareProgressScale(all); // at least 1: the text starts with ':'
    FirmwareLines lines(all);
    std::string_view line;
    std::array<std::uint8_t, kPayloadSize> payload{};
    int number = 0;
    int last = 0;
    long long accumulated = 0;
    while (lines.next(line) && !line.empty()) {
        ++number;
        if (line.front() != ':') {
            const std::string at = std::to_string(number);
            return DeviceResult::failure(DeviceCode::firmwareNotHex,
                                         "line " + at + " does not start with ':'",
                                         "第 " + at + " 行不是以“:”开头");
        }
        firmwarePayload(line, payload);
        if (DeviceResult sent = transport.writePayload(payload); !sent) {
            const std::string at = std::to_string(number);
            return DeviceResult::failure(
                sent.code(),
                "firmware line " + at + ": " + (sent.detail().empty() ? "not sent" : sent.detail()),
                "固件第 " + at + " 行：" +
                    (sent.detail().empty() ? std::string("未发出") : sent.detailIn(kLanguageChineseTag)));
        }
        accumulated += kFirmwareProgressEnd;
        // A file that mixes line ends may send more lines than it has CRs.
        const int p = static_cast<int>(std::min<long long>(accumulated / total, kFirmwareProgressEnd));
        if (p > last && progressWindow) {
            postMessage(progressWindow, kMsgProgress, static_cast<std::uintptr_t>(p), 0);
        }
        last = p;
    }
    return {};
}

} // namespace tr60
