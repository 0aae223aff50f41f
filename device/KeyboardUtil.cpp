#include "device/KeyboardUtil.h"

#include <algorithm>
#include <array>
#include <utility>

namespace tr60 {
void versionTextFromPayload(std::span<const std::uint8_t, kPayloadSize> payload, wchar_t* text)
{
    for (int i = 0; i < kVersionTextLength; ++i) {
        text[i] = static_cast<wchar_t>(payload[static_cast<std::size_t>(2 + i)]);
    }
}
} // namespace tr60

namespace {
constexpr int kHistoricalWaitLimit = 100000;

std::string portReason(const tr60::ReportPort& port, const char* fallback)
{
    std::string reason = port.error();
    return reason.empty() ? std::string(fallback) : reason;
}
} // namespace

CKeyboardUtil::CKeyboardUtil(std::unique_ptr<tr60::ReportPort> port, std::chrono::milliseconds readTimeout)
    : handle_(std::move(port)), readTimeout_(readTimeout)
{
}

CKeyboardUtil::~CKeyboardUtil() = default;

bool CKeyboardUtil::write(const std::uint8_t* report, int length)
{
    if (report == nullptr || length != static_cast<int>(tr60::kReportSize)) {
        error_ = "a report is 65 bytes, got " + std::to_string(length);
        return false;
    }
    if (!handle_) {
        error_ = "keyboard not open";
        return false;
    }
    if (!handle_->writeReport(std::span<const std::uint8_t, tr60::kReportSize>(report, tr60::kReportSize))) {
        error_ = portReason(*handle_, "writing to the keyboard failed");
        return false;
    }
    return true;
}

bool CKeyboardUtil::read(std::uint8_t* payload, int* length, int /*waitLimit*/)
{
    if (payload == nullptr || length == nullptr) {
        error_ = "no room for the keyboard's answer";
        return false;
    }
    if (!handle_) {
        error_ = "keyboard not open";
        return false;
    }
    std::array<std::uint8_t, tr60::kPayloadSize> received{};
    if (!handle_->readReport(received, readTimeout_)) {
        error_ = portReason(*handle_, "reading from the keyboard failed");
        return false;
    }
    const auto count = static_cast<std::size_t>(std::clamp(*length, 0, static_cast<int>(tr60::kPayloadSize)));
    std::copy_n(received.begin(), count, payload);
    *length = static_cast<int>(tr60::kPayloadSize);
    return true;
}

bool CKeyboardUtil::writePayload(std::span<const std::uint8_t, tr60::kPayloadSize> payload)
{
    std::array<std::uint8_t, tr60::kReportSize> report{};
    std::copy(payload.begin(), payload.end(), report.begin() + 1);
    return write(report.data(), static_cast<int>(report.size()));
}

bool CKeyboardUtil::writeCommand(std::uint8_t command)
{
    std::array<std::uint8_t, tr60::kPayloadSize> payload{};
    payload[1] = command;
    return writePayload(payload);
}

bool CKeyboardUtil::readPayload(std::span<std::uint8_t, tr60::kPayloadSize> payload)
{
    int length = static_cast<int>(payload.size());
    return read(payload.data(), &length, kHistoricalWaitLimit);
}

bool CTR51Util::readVersion(wchar_t* text)
{
    std::array<std::uint8_t, tr60::kPayloadSize> payload{};
    if (!writeCommand(tr60::command::kVersionRequest) || !readPayload(payload)) {
        return false;
    }
    tr60::versionTextFromPayload(payload, text);
    return true;
}
