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

SimulatedKeyboard::SimulatedKeyboard(SimulatedState state) : state_(std::move(state))
{
}

std::unique_ptr<SimulatedKeyboard> SimulatedKeyboard::open(const std::string& statePath, std::string& reason)
{
    SimulatedState state;
    if (!loadOrCreateSimulatedState(statePath, state, reason)) {
        return nullptr;
    }
    auto keyboard = std::make_unique<SimulatedKeyboard>(std::move(state));
    keyboard->statePath_ = statePath;
    return keyboard;
}

bool SimulatedKeyboard::disconnected()
{
    if (state_.disconnectAfter && reports_ >= *state_.disconnectAfter) {
        error_ = "keyboard disconnected";
        return true;
    }
    return false;
}

bool SimulatedKeyboard::writeReport(std::span<const std::uint8_t, kReportSize> report)
{
    if (disconnected()) {
        return false;
    }
    ++reports_;
    error_.clear();
    handle(report.subspan<1>());
    return error_.empty();
}

bool SimulatedKeyboard::readReport(std::span<std::uint8_t, kPayloadSize> payload,
                                   std::chrono::milliseconds timeout)
{
    if (disconnected()) {
        return false;
    }
    if (state_.mute || answers_.empty()) {
        // The keyboard has nothing to say: the read waits its whole time-out.
        std::this_thread::sleep_for(timeout);
        error_ = "no answer from the keyboard within " + std::to_string(timeout.count()) + " ms";
        return false;
    }
    std::copy(answers_.front().begin(), answers_.front().end(), payload.begin());
    answers_.pop_front();
    ++reports_;
    error_.clear();
    return true;
}

void SimulatedKeyboard::handle(std::span<const std::uint8_t, kPayloadSize> payload)
{
    if (receiving_ == Receiving::keyImage && receiveKeyImage(payload)) {
        return;
    }
    if (receiving_ == Receiving::lightImage && receiveLight(payload)) {
        return;
    }
    // Any other report breaks off an image write: what came so far is dropped.
    receiving_ = Receiving::nothing;
    if (payload[0] != 0x00) {
        return;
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
        // A new request supersedes answers nobody collected (a host that
        // timed out and asks again must not read the stale ones first).
        answers_.clear();
        answerKeyImage();
        break;
    case kLightImageRequest:
        answers_.clear();
        answerLight();
        break;
    case kVersionRequest:
        answers_.clear();
        answerVersion();
        break;
    case kFirmwareLine:
        checkFirmwareLine(payload);
        break;
    default:
        break;
    }
}

bool SimulatedKeyboard::receiveKeyImage(std::span<const std::uint8_t, kPayloadSize> payload)
{
    if (payload[1] == kKeyImageEnd) {
        receiving_ = Receiving::nothing;
        state_.records = std::move(incomingRecords_);
        incomingRecords_.clear();
        commit(Receiving::keyImage);
        return true;
    }
    if (payload[0] != 0x00 || payload[1] != kKeyRecord) {
        return false;
    }
    SimBlock& block = incomingRecords_.emplace_back();
    std::copy(payload.begin(), payload.end(), block.begin());
    return true;
}

bool SimulatedKeyboard::receiveLight(std::span<const std::uint8_t, kPayloadSize> payload)
{
    if (payload[1] == kLightImageEnd) {
        receiving_ = Receiving::nothing;
        state_.light = incomingLight_;
        commit(Receiving::lightImage);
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

void SimulatedKeyboard::commit(Receiving image)
{
    if (!statePath_) {
        return;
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
    std::string reason;
    SimulatedState stored;
    if (updateSimulatedState(*statePath_, keepWritten, stored, reason)) {
        state_.records = std::move(stored.records);
        state_.light = stored.light;
    } else {
        // Like a flash that failed to program: the write that completed the
        // image reports the failure.
        error_ = "the simulated keyboard could not keep what was written: " + reason;
    }
}

SimulatedKeyboardPlug simulatedKeyboardPlug()
{
    SimulatedKeyboardPlug plug;
    plug.open = [](const std::string& statePath, std::string& reason) -> std::unique_ptr<ReportPort> {
        return SimulatedKeyboard::open(statePath, reason);
    };
    plug.usable = [](const std::string& statePath, std::string& reason) {
        SimulatedState state;
        return peekSimulatedState(statePath, state, reason);
    };
    return plug;
}

} // namespace tr60
