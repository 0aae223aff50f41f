// A keyboard that answers with the fuzz input, 64 bytes a report, and takes
// every write. When the input runs out it stops answering. Its answers come
// while the host waits for them: a read that does not wait (the drain before
// a request) finds nothing queued.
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

    DeviceResult writeReport(std::span<const std::uint8_t, kReportSize>) override { return {}; }

    DeviceResult readReport(std::span<std::uint8_t, kPayloadSize> payload,
                            std::chrono::milliseconds timeout) override
    {
        if (offset_ >= size_ || timeout.count() <= 0) {
            return noAnswerWithin(timeout);
        }
        const std::size_t n = std::min(kPayloadSize, size_ - offset_);
        std::fill(payload.begin(), payload.end(), std::uint8_t{0});
        std::copy_n(data_ + offset_, n, payload.begin());
        offset_ += n;
        return {};
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t offset_ = 0;
};

// An open device whose keyboard replays `data`.
inline std::unique_ptr<CTR51HWI> replayingDevice(const std::uint8_t* data, std::size_t size)
{
    auto device = std::make_unique<CTR51HWI>(
        [=] {
            return OpenedPort{std::make_unique<ReplayPort>(data, size), {}};
        },
        [] { return true; },
        std::chrono::milliseconds(1)); // never waited for: the replay answers at once
    device->__createDev();
    return device;
}

} // namespace tr60::fuzz
