// Test doubles below CTR51HWI: ports that answer from a script, fail after a
// number of reports or never answer, and a receiver that records progress.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <numeric>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "device/ReportPort.h"
#include "device/TR60HWI.h"
#include "platform/WindowHandle.h"
#include "tests/ResultText.h"

namespace tr60::test {

using Payload = std::array<std::uint8_t, kPayloadSize>;

inline Payload payloadOf(std::initializer_list<std::uint8_t> leading)
{
    Payload p{};
    std::copy(leading.begin(), leading.end(), p.begin());
    return p;
}

// What a scripted keyboard saw and what it still has to say.
struct Script {
    std::vector<Payload> written;         // payloads of every report written
    std::vector<std::uint8_t> reportIds;  // report id byte of each write
    std::deque<Payload> answers;          // read replies, in order
    std::optional<std::size_t> failAfter; // reports (either way) before every call fails
    std::size_t exchanged = 0;
    std::size_t readTimeouts = 0;
};

// Answers reads from the script's queue; an empty queue is a keyboard that
// does not answer (reported at once, as if the time-out had passed). The
// scripted answers come while the host waits for them: a read that does not
// wait (the drain before a request) finds nothing queued.
class ScriptedPort : public ReportPort {
public:
    explicit ScriptedPort(std::shared_ptr<Script> script) : script_(std::move(script)) {}

    DeviceResult writeReport(std::span<const std::uint8_t, kReportSize> report) override
    {
        if (broken()) {
            return unplugged();
        }
        ++script_->exchanged;
        script_->reportIds.push_back(report[0]);
        Payload p{};
        std::copy(report.begin() + 1, report.end(), p.begin());
        script_->written.push_back(p);
        return {};
    }

    DeviceResult readReport(std::span<std::uint8_t, kPayloadSize> payload,
                            std::chrono::milliseconds timeout) override
    {
        if (broken()) {
            return unplugged();
        }
        if (timeout.count() <= 0) {
            return noAnswerWithin(timeout);
        }
        if (script_->answers.empty()) {
            ++script_->readTimeouts;
            return noAnswerWithin(timeout);
        }
        ++script_->exchanged;
        std::copy(script_->answers.front().begin(), script_->answers.front().end(), payload.begin());
        script_->answers.pop_front();
        return {};
    }

private:
    bool broken() const { return script_->failAfter && script_->exchanged >= *script_->failAfter; }
    static DeviceResult unplugged()
    {
        return DeviceResult::failure(DeviceCode::readFailed, "keyboard unplugged");
    }

    std::shared_ptr<Script> script_;
};

// Lends a port the test keeps to a CTR51HWI that wants to own one.
class BorrowedPort : public ReportPort {
public:
    explicit BorrowedPort(ReportPort& port) : port_(port) {}
    DeviceResult writeReport(std::span<const std::uint8_t, kReportSize> report) override
    {
        return port_.writeReport(report);
    }
    DeviceResult readReport(std::span<std::uint8_t, kPayloadSize> payload,
                            std::chrono::milliseconds timeout) override
    {
        return port_.readReport(payload, timeout);
    }

private:
    ReportPort& port_;
};

// An open CTR51HWI over `port` (kept by the caller).
inline std::unique_ptr<CTR51HWI>
openOver(ReportPort& port, std::chrono::milliseconds readTimeout = std::chrono::milliseconds(20))
{
    auto device = std::make_unique<CTR51HWI>(
        [&port] {
            return OpenedPort{std::make_unique<BorrowedPort>(port), {}};
        },
        [] { return true; }, readTimeout);
    device->__createDev();
    return device;
}

// Collects the progress values posted to its handle.
class ProgressRecorder {
public:
    ProgressRecorder()
        : handle_(registerReceiver([this](const PostedMessage& m) {
              const std::lock_guard lock(mutex_);
              messages_.push_back(m);
          }))
    {
    }
    ~ProgressRecorder() { unregisterReceiver(handle_); }
    ProgressRecorder(const ProgressRecorder&) = delete;
    ProgressRecorder& operator=(const ProgressRecorder&) = delete;

    WindowHandle handle() const { return handle_; }

    std::vector<int> values() const
    {
        const std::lock_guard lock(mutex_);
        std::vector<int> out;
        for (const auto& m : messages_) {
            out.push_back(static_cast<int>(m.wParam));
        }
        return out;
    }

    // True when every message is a progress post with lParam 0.
    bool allProgress() const
    {
        const std::lock_guard lock(mutex_);
        return std::all_of(messages_.begin(), messages_.end(),
                           [](const PostedMessage& m) { return m.message == kMsgProgress && m.lParam == 0; });
    }

private:
    mutable std::mutex mutex_;
    std::vector<PostedMessage> messages_;
    WindowHandle handle_;
};

// The progress posts of a whole key-image transfer: every slot, 0..167.
inline std::vector<int> allSlots()
{
    std::vector<int> all(168);
    std::iota(all.begin(), all.end(), 0);
    return all;
}

} // namespace tr60::test
