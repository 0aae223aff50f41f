// A keyboard that answers with the fuzz input, 64 bytes a report, and takes
// every write. When the input runs out it stops answering.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "device/ReportPort.h"
#include "device/TR60HWI.h"

namespace tr60::fuzz {

class ReplayPort : public ReportPort {
public:
    ReplayPort(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool writeReport(std::span<const std::uint8_t, kReportSize>) override { return true; }

    bool readReport(std::span<std::uint8_t, kPayloadSize> payload, std::chrono::milliseconds) override
    {
        if (offset_ >= size_) {
            return false;
        }
        const std::size_t n = std::min(kPayloadSize, size_ - offset_);
        std::fill(payload.begin(), payload.end(), std::uint8_t{0});
        std::copy_n(data_ + offset_, n, payload.begin());
        offset_ += n;
        return true;
    }

    std::string error() const override { return offset_ >= size_ ? "no more answers" : ""; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t offset_ = 0;
};

// An open device whose keyboard replays `data`.
inline std::unique_ptr<CTR51HWI> replayingDevice(const std::uint8_t* data, std::size_t size)
{
    auto device = std::make_unique<CTR51HWI>(
        [=](std::string&) -> std::unique_ptr<ReportPort> { return std::make_unique<ReplayPort>(data, size); },
        [] { return true; }, std::chrono::milliseconds(0));
    device->__createDev();
    return device;
}

} // namespace tr60::fuzz
