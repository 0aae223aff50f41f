#include "device/ConfigTransfer.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "device/KeyDefine.h"
#include "device/KeyboardDefine.h"
#include "device/KeyboardUtil.h"

namespace tr60 {
namespace {

using namespace command;

using Payload = std::array<std::uint8_t, kPayloadSize>;

bool fail(const CKeyboardUtil& transport, const char* what, std::string& reason)
{
    reason = std::string(what) + ": " + transport.error();
    return false;
}

void postProgress(WindowHandle window, int value)
{
    if (window) {
        postMessage(window, kMsgProgress, static_cast<std::uintptr_t>(value), 0);
    }
}

// Serializes one stored definition into `record`; false when it yields no
// whole blocks, in which case the key goes as an empty key.
bool recordOf(const CKeyDefine& definition, std::vector<std::uint8_t>& record)
{
    int size = 0;
    definition.serialize(nullptr, kBlockSize, &size, nullptr);
    if (size <= 0 || size % kBlockSize != 0) {
        return false;
    }
    record.resize(static_cast<std::size_t>(size));
    // A continuous run without codes reports false after writing its header: that header is its record.
    definition.serialize(record.data(), kBlockSize, &size, nullptr);
    return true;
}

bool sendKey(CKeyboardUtil& transport, const CKeyDefine* definition, int level, int key,
             std::vector<std::uint8_t>& record)
{
    if (definition != nullptr && recordOf(*definition, record)) {
        for (std::size_t at = 0; at < record.size(); at += kPayloadSize) {
            if (!transport.writePayload(
                    std::span<const std::uint8_t, kPayloadSize>(record.data() + at, kPayloadSize))) {
                return false;
            }
        }
        return true;
    }
    Payload empty{};
    empty[1] = kKeyRecord;
    empty[2] = static_cast<std::uint8_t>(level);
    empty[3] = static_cast<std::uint8_t>(key);
    return transport.writePayload(empty);
}

// A keyboard owes at most every slot as a macro of the most blocks a record
// can announce; twice that leaves room for reports it mixes in. An answer
// still going after that never ends, and no read loop waits for it.
constexpr std::size_t kMostAnswerPayloads =
    2 * static_cast<std::size_t>(kSlotCount) * static_cast<std::size_t>(macroBlockCount(kMaxMacroDataLength));

// The keyboard's answer to one request, payload by payload.
class Answer {
public:
    Answer(CKeyboardUtil& transport, const char* what) : transport_(transport), what_(what) {}

    bool next(std::span<std::uint8_t, kPayloadSize> payload, std::string& reason)
    {
        if (read_ == kMostAnswerPayloads) {
            reason = std::string(what_) + ": the keyboard's answer did not end after " +
                     std::to_string(read_) + " reports";
            return false;
        }
        ++read_;
        return transport_.readPayload(payload) || fail(transport_, what_, reason);
    }

private:
    CKeyboardUtil& transport_;
    const char* what_;
    std::size_t read_ = 0;
};

// Reads the rest of a macro record whose first block is in `record`.
bool readMacroBlocks(Answer& answer, std::vector<std::uint8_t>& record, std::string& reason)
{
    const int length = record[9] * 256 + record[10];
    if (length <= kMacroChunk) {
        return true;
    }
    const auto blocks = static_cast<std::size_t>(macroBlockCount(length));
    record.resize(blocks * kPayloadSize);
    for (std::size_t b = 1; b < blocks; ++b) {
        if (!answer.next(
                std::span<std::uint8_t, kPayloadSize>(record.data() + b * kPayloadSize, kPayloadSize),
                reason)) {
            return false;
        }
    }
    return true;
}

} // namespace

bool writeKeyImage(CKeyboardUtil& transport, const CKeyboardDefine& model, WindowHandle progressWindow,
                   std::string& reason)
{
    if (!transport.writeCommand(kKeyImageStart)) {
        return fail(transport, "starting the key image write failed", reason);
    }
    std::vector<std::uint8_t> record;
    for (int level = 1; level <= 2; ++level) {
        for (int key = 1; key <= kKeysPerLevel; ++key) {
            const int slot = slotOf(level, key);
            if (!sendKey(transport, model.definition(slot), level, key, record)) {
                return fail(transport, "writing the key image failed", reason);
            }
            postProgress(progressWindow, slot);
        }
    }
    Payload end{};
    std::fill(end.begin() + 1, end.end(), kKeyImageEnd);
    if (!transport.writePayload(end)) {
        return fail(transport, "ending the key image write failed", reason);
    }
    return true;
}

bool readKeyImage(CKeyboardUtil& transport, CKeyboardDefine& model, WindowHandle progressWindow,
                  std::string& reason)
{
    if (!transport.writeCommand(kKeyImageRequest)) {
        return fail(transport, "requesting the key image failed", reason);
    }
    Answer answer(transport, "reading the key image failed");
    std::vector<std::uint8_t> record(kPayloadSize);
    for (;;) {
        record.resize(kPayloadSize);
        const std::span<std::uint8_t, kPayloadSize> first(record.data(), kPayloadSize);
        if (!answer.next(first, reason)) {
            return false;
        }
        if (first[0] == kKeyImageEnd) {
            return true;
        }
        if (first[1] != kKeyRecord) {
            continue;
        }
        // `first` points into `record`, which a macro's further blocks reallocate.
        const int level = first[2];
        const int key = first[3];
        const int type = first[4];
        const int slot = slotOf(level, key);
        if (slot < 0) {
            continue;
        }
        model.setDefinition(slot, nullptr);
        auto definition = makeKeyDefineForType(type, level, key);
        if (!definition) {
            continue;
        }
        if (type >= kMacroOnce && !readMacroBlocks(answer, record, reason)) {
            return false;
        }
        if (!definition->parse(record.data(), kBlockSize, static_cast<int>(record.size()))) {
            continue;
        }
        model.setDefinition(slot, std::move(definition));
        postProgress(progressWindow, slot);
    }
}

bool writeLightImage(CKeyboardUtil& transport, const CKeyboardDefine& model, std::string& reason)
{
    if (!transport.writeCommand(kLightImageStart)) {
        return fail(transport, "starting the light image write failed", reason);
    }
    const auto& image = model.lightImage();
    // The keyboard's chunking: 61 bytes while more than 65 remain of 256, then the rest of the 252.
    int sent = 0;
    while (sent < kLightImageSize) {
        const int n = 256 - sent > 65 ? static_cast<int>(kLightChunkData) : 256 - sent - 4;
        Payload chunk{};
        chunk[1] = kLightChunk;
        chunk[2] = static_cast<std::uint8_t>(n);
        std::copy_n(image.begin() + sent, n, chunk.begin() + 3);
        if (!transport.writePayload(chunk)) {
            return fail(transport, "writing the light image failed", reason);
        }
        sent += n;
    }
    Payload end{};
    end.fill(kLightImageEnd);
    if (!transport.writePayload(end)) {
        return fail(transport, "ending the light image write failed", reason);
    }
    return true;
}

bool readLightImage(CKeyboardUtil& transport, CKeyboardDefine& model, std::string& reason)
{
    if (!transport.writeCommand(kLightImageRequest)) {
        return fail(transport, "requesting the light image failed", reason);
    }
    auto& image = model.lightImage();
    std::size_t offset = 0;
    Answer answer(transport, "reading the light image failed");
    Payload payload{};
    for (;;) {
        if (!answer.next(payload, reason)) {
            return false;
        }
        if (payload[1] == kLightImageEnd) {
            return true;
        }
        if (payload[1] != kLightChunk) {
            continue;
        }
        // A chunk never holds more than the payload's 61 data bytes, nor more than the image's room.
        const std::size_t n = std::min<std::size_t>(payload[2], kLightChunkData);
        const std::size_t kept = std::min(n, image.size() - std::min(offset, image.size()));
        if (kept > 0) {
            std::copy_n(payload.begin() + 3, kept, image.begin() + static_cast<std::ptrdiff_t>(offset));
        }
        offset += n;
    }
}

} // namespace tr60
