#include "sim/SimulatedKeyboard.h"

#include <algorithm>
#include <numeric>
#include <thread>
#include <utility>

namespace tr60 {
namespace {

using namespace command;

SimBlock commandPayload(std::uint8_t code)
{
    SimBlock block{};
    block[1] = code;
    return block;
}

} // namespace

SimulatedKeyboard::SimulatedKeyboard(SimulatedState state)
    : state_(std::move(state)), lateLeft_(state_.lateAnswers)
{
}

OpenedSimulatedKeyboard SimulatedKeyboard::open(const std::string& statePath)
{
    SimulatedState state;
    SimResult loaded = loadOrCreateSimulatedState(statePath, state);
    if (!loaded) {
        return {nullptr, std::move(loaded)};
    }
    auto keyboard = std::make_unique<SimulatedKeyboard>(std::move(state));
    keyboard->statePath_ = statePath;
    return {std::move(keyboard), {}};
}

bool SimulatedKeyboard::disconnected() const
{
    return state_.disconnectAfter && reports_ >= *state_.disconnectAfter;
}

DeviceResult SimulatedKeyboard::writeReport(std::span<const std::uint8_t, kReportSize> report)
{
    if (disconnected()) {
        return DeviceResult::failure(DeviceCode::disconnected);
    }
    ++reports_;
    return handle(report.subspan<1>());
}

DeviceResult SimulatedKeyboard::readReport(std::span<std::uint8_t, kPayloadSize> payload,
                                           std::chrono::milliseconds timeout)
{
    if (disconnected()) {
        return DeviceResult::failure(DeviceCode::disconnected);
    }
    const bool late = !answers_.empty() && lateLeft_ > 0;
    if (state_.mute || answers_.empty() || late) {
        // Nothing arrives while this read waits: it waits its whole time-out.
        // A late report comes just after and waits in the queue.
        if (late) {
            --lateLeft_;
        }
        std::this_thread::sleep_for(timeout);
        return noAnswerWithin(timeout);
    }
    std::copy(answers_.front().begin(), answers_.front().end(), payload.begin());
    answers_.pop_front();
    ++reports_;
    return {};
}

DeviceResult SimulatedKeyboard::handle(std::span<const std::uint8_t, kPayloadSize> payload)
{
    DeviceResult kept;
    if (receiving_ == Receiving::keyImage && receiveKeyImage(payload, kept)) {
        return kept;
    }
    if (receiving_ == Receiving::lightImage && receiveLight(payload, kept)) {
        return kept;
    }
    // Any other report breaks off an image write: what came so far is dropped.
    receiving_ = Receiving::nothing;
    if (payload[0] != 0x00) {
        return {};
    }
    switch (payload[1]) {
    case kKeyImageStart:
        receiving_ = Receiving::keyImage;
        incomingRecords_.clear();
        break;
    case kLightImageStart:
        receiving_ = Receiving::lightImage;
        incomingLight_ = state_.light;
        incomingLightOffset_ = 0;
        break;
    case kKeyImageRequest:
        refreshMemory();
        answerKeyImage();
        break;
    case kLightImageRequest:
        refreshMemory();
        answerLight();
        break;
    case kVersionRequest:
        refreshMemory();
        answerVersion();
        break;
    case kFirmwareLine:
        checkFirmwareLine(payload);
        break;
    default:
        break;
    }
    return {};
}

bool SimulatedKeyboard::receiveKeyImage(std::span<const std::uint8_t, kPayloadSize> payload,
                                        DeviceResult& kept)
{
    if (payload[1] == kKeyImageEnd) {
        receiving_ = Receiving::nothing;
        state_.records = std::move(incomingRecords_);
        incomingRecords_.clear();
        kept = commit(Receiving::keyImage);
        return true;
    }
    if (payload[0] != 0x00 || payload[1] != kKeyRecord) {
        return false;
    }
    SimBlock& block = incomingRecords_.emplace_back();
    std::copy(payload.begin(), payload.end(), block.begin());
    return true;
}

bool SimulatedKeyboard::receiveLight(std::span<const std::uint8_t, kPayloadSize> payload, DeviceResult& kept)
{
    if (payload[1] == kLightImageEnd) {
        receiving_ = Receiving::nothing;
        state_.light = incomingLight_;
        kept = commit(Receiving::lightImage);
        return true;
    }
    if (payload[0] != 0x00 || payload[1] != kLightChunk) {
        return false;
    }
    // A chunk carries at most 61 bytes; bytes past the image are dropped.
    const std::size_t announced = std::min<std::size_t>(payload[2], kLightChunkData);
    const std::size_t n = std::min(announced, kSimLightSize - incomingLightOffset_);
    std::copy_n(payload.begin() + 3, n,
                incomingLight_.begin() + static_cast<std::ptrdiff_t>(incomingLightOffset_));
    incomingLightOffset_ += n;
    return true;
}

void SimulatedKeyboard::refreshMemory()
{
    if (!statePath_) {
        return;
    }
    // Another program on the same file may have written since this one
    // opened it. A file that cannot be read now leaves the memory as it was.
    SimulatedState stored;
    if (!peekSimulatedState(*statePath_, stored)) {
        return;
    }
    state_.records = std::move(stored.records);
    state_.light = stored.light;
    state_.version = std::move(stored.version);
}

void SimulatedKeyboard::answerKeyImage()
{
    answers_.insert(answers_.end(), state_.records.begin(), state_.records.end());
    SimBlock end;
    end.fill(kKeyImageEnd);
    answers_.push_back(end);
}

void SimulatedKeyboard::answerLight()
{
    for (std::size_t sent = 0; sent < kSimLightSize;) {
        const std::size_t n = std::min(kLightChunkData, kSimLightSize - sent);
        SimBlock chunk = commandPayload(kLightChunk);
        chunk[2] = static_cast<std::uint8_t>(n);
        std::copy_n(state_.light.begin() + static_cast<std::ptrdiff_t>(sent), n, chunk.begin() + 3);
        answers_.push_back(chunk);
        sent += n;
    }
    answers_.push_back(commandPayload(kLightImageEnd));
}

void SimulatedKeyboard::answerVersion()
{
    SimBlock answer = commandPayload(kVersionRequest);
    const std::size_t n = std::min(state_.version.size(), kSimVersionMax);
    std::copy_n(state_.version.begin(), n, answer.begin() + 2);
    answers_.push_back(answer);
}

void SimulatedKeyboard::checkFirmwareLine(std::span<const std::uint8_t, kPayloadSize> payload)
{
    // Intel HEX record after 00 3A: count, address (2), type, data, checksum;
    // all its bytes sum to 0 modulo 256.
    const auto record = payload.subspan<2>();
    const std::size_t length = std::size_t{record[0]} + 5;
    const bool fits = length <= record.size();
    const bool known = record[3] <= 5;
    const bool sums =
        fits &&
        std::accumulate(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(length), 0u) % 256 == 0;
    if (fits && known && sums) {
        ++firmware_.accepted;
    } else {
        ++firmware_.rejected;
    }
}

DeviceResult SimulatedKeyboard::commit(Receiving image)
{
    if (!statePath_) {
        return {};
    }
    // Only the image that was written replaces what the file holds now: a
    // second program writing the other image meanwhile keeps its write.
    auto keepWritten = [&](SimulatedState& stored) {
        if (image == Receiving::keyImage) {
            stored.records = state_.records;
        } else {
            stored.light = state_.light;
        }
    };
    SimulatedState stored;
    const SimResult kept = updateSimulatedState(*statePath_, keepWritten, stored);
    if (!kept) {
        // Like a flash that failed to program: the write that completed the
        // image reports the failure.
        return failureFrom(DeviceCode::notKept, kept);
    }
    state_.records = std::move(stored.records);
    state_.light = stored.light;
    return {};
}

SimulatedKeyboardPlug simulatedKeyboardPlug()
{
    SimulatedKeyboardPlug plug;
    // The device layer knows the state file's failures only as its own
    // simulatedUnusable, with their sentence as the detail.
    const auto unusable = [](const SimResult& why) {
        return failureFrom(DeviceCode::simulatedUnusable, why);
    };
    plug.open = [unusable](const std::string& statePath) -> OpenedPort {
        OpenedSimulatedKeyboard opened = SimulatedKeyboard::open(statePath);
        if (!opened.keyboard) {
            return {nullptr, unusable(opened.result)};
        }
        return {std::move(opened.keyboard), {}};
    };
    plug.usable = [unusable](const std::string& statePath) -> DeviceResult {
        SimulatedState state;
        const SimResult peeked = peekSimulatedState(statePath, state);
        return peeked ? DeviceResult{} : unusable(peeked);
    };
    return plug;
}

} // namespace tr60
