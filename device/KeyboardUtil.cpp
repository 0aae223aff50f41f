#include "device/KeyboardUtil.h"

#include <algorithm>
#include <array>
#include <utility>

#include "device/ConfigTransfer.h"

namespace tr60 {
void versionTextFromPayload(std::span<const std::uint8_t, kPayloadSize> payload, wchar_t* text)
{
    for (int i = 0; i < kVersionTextLength; ++i) {
        text[i] = static_cast<wchar_t>(payload[static_cast<std::size_t>(2 + i)]);
    }
}
} // namespace tr60

CKeyboardUtil::CKeyboardUtil(std::unique_ptr<tr60::ReportPort> port, std::chrono::milliseconds readTimeout)
    : handle_(std::move(port)), readTimeout_(readTimeout)
{
}

CKeyboardUtil::~CKeyboardUtil() = default;

tr60::DeviceResult CKeyboardUtil::writeReport(const std::uint8_t* report, int length)
{
    using tr60::DeviceCode;
    using tr60::DeviceResult;
    if (report == nullptr || length != static_cast<int>(tr60::kReportSize)) {
        const std::string got = std::to_string(length);
        return DeviceResult::failure(DeviceCode::malformedDefinition, "a report is 65 bytes, got " + got,
                                     "报告应为 65 字节，给出了 " + got + " 字节");
    }
    if (!handle_) {
        return DeviceResult::failure(DeviceCode::notOpen);
    }
    return handle_->writeReport(std::span<const std::uint8_t, tr60::kReportSize>(report, tr60::kReportSize));
}

tr60::DeviceResult CKeyboardUtil::readPayload(std::span<std::uint8_t, tr60::kPayloadSize> payload)
{
    if (!handle_) {
        return tr60::DeviceResult::failure(tr60::DeviceCode::notOpen);
    }
    return handle_->readReport(payload, readTimeout_);
}

bool CKeyboardUtil::write(const std::uint8_t* report, int length)
{
    return writeReport(report, length).ok();
}

bool CKeyboardUtil::read(std::uint8_t* payload, int* length, int /*waitLimit*/)
{
    if (payload == nullptr || length == nullptr) {
        return false;
    }
    std::array<std::uint8_t, tr60::kPayloadSize> received{};
    if (!readPayload(received)) {
        return false;
    }
    const auto count = static_cast<std::size_t>(std::clamp(*length, 0, static_cast<int>(tr60::kPayloadSize)));
    std::copy_n(received.begin(), count, payload);
    *length = static_cast<int>(tr60::kPayloadSize);
    return true;
}

tr60::DeviceResult CKeyboardUtil::writePayload(std::span<const std::uint8_t, tr60::kPayloadSize> payload)
{
    std::array<std::uint8_t, tr60::kReportSize> report{};
    std::copy(payload.begin(), payload.end(), report.begin() + 1);
    return writeReport(report.data(), static_cast<int>(report.size()));
}

tr60::DeviceResult CKeyboardUtil::writeCommand(std::uint8_t command)
{
    std::array<std::uint8_t, tr60::kPayloadSize> payload{};
    payload[1] = command;
    return writePayload(payload);
}

void CKeyboardUtil::dropQueuedReports()
{
    if (!handle_) {
        return;
    }
    // However much is queued, the drain stops after the longest answer a
    // keyboard could owe (half the bound of a read), so one that never stops
    // sending cannot hold a request back.
    std::array<std::uint8_t, tr60::kPayloadSize> stale{};
    for (std::size_t n = 0; n < tr60::kMostAnswerPayloads / 2; ++n) {
        if (!handle_->readReport(stale, std::chrono::milliseconds(0))) {
            return;
        }
    }
}

tr60::DeviceResult CKeyboardUtil::writeRequest(std::uint8_t command)
{
    dropQueuedReports();
    return writeCommand(command);
}

bool CTR51Util::readVersion(wchar_t* text)
{
    return fetchVersion(text).ok();
}

tr60::DeviceResult CTR51Util::fetchVersion(wchar_t* text)
{
    std::array<std::uint8_t, tr60::kPayloadSize> payload{};
    tr60::DeviceResult result = writeRequest(tr60::command::kVersionRequest);
    if (result) {
        result = readPayload(payload);
    }
    if (result) {
        tr60::versionTextFromPayload(payload, text);
    }
    return result;
}
