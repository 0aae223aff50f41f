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

DeviceResult sendKey(CKeyboardUtil& transport, const CKeyDefine* definition, int level, int key,
                     std::vector<std::uint8_t>& record)
{
    if (definition != nullptr && recordOf(*definition, record)) {
        for (std::size_t at = 0; at < record.size(); at += kPayloadSize) {
            DeviceResult sent = transport.writePayload(
                std::span<const std::uint8_t, kPayloadSize>(record.data() + at, kPayloadSize));
            if (!sent) {
                return sent;
            }
        }
        return {};
    }
    Payload empty{};
    empty[1] = kKeyRecord;
    empty[2] = static_cast<std::uint8_t>(level);
    empty[3] = static_cast<std::uint8_t>(key);
    return transport.writePayload(empty);
}

// The keyboard's answer to one request, payload by payload. An answer still
// going after kMostAnswerPayloads never ends, and no read loop waits for it.
class Answer {
public:
    explicit Answer(CKeyboardUtil& transport) : transport_(transport) {}

    DeviceResult next(std::span<std::uint8_t, kPayloadSize> payload)
    {
        if (read_ == kMostAnswerPayloads) {
            const std::string reports = std::to_string(read_);
            return DeviceResult::failure(DeviceCode::answerNeverEnds,
                                         "still going after " + reports + " reports",
                                         "读了 " + reports + " 个报告仍未结束");
        }
        ++read_;
        return transport_.readPayload(payload);
    }

private:
    CKeyboardUtil& transport_;
    std::size_t read_ = 0;
};

// Reads the rest of a macro record whose first block is in `record`.
DeviceResult readMacroBlocks(Answer& answer, std::vector<std::uint8_t>& record)
{
    const int length = record[9] * 256 + record[10];
    if (length <= kMacroChunk) {
        return {};
    }
    const auto blocks = static_cast<std::size_t>(macroBlockCount(length));
    record.resize(blocks * kPayloadSize);
    for (std::size_t b = 1; b < blocks; ++b) {
        const std::span<std::uint8_t, kPayloadSize> block(record.data() + b * kPayloadSize, kPayloadSize);
        if (DeviceResult read = answer.next(block); !read) {
            return read;
        }
        // Every block of a macro repeats its record's header. Anything else
        // (the image's end, another key's record) means blocks went missing:
        // taking it as data would give the key a wrong macro and drop the
        // record that followed.
        const bool sameRecord = block[0] != kKeyImageEnd && block[1] == kKeyRecord && block[2] == record[2] &&
                                block[3] == record[3];
        if (!sameRecord) {
            const std::string level = std::to_string(record[2]);
            const std::string key = std::to_string(record[3]);
            const std::string got = std::to_string(b);
            const std::string all = std::to_string(blocks);
            return DeviceResult::failure(DeviceCode::answerCutShort,
                                         "the macro of level " + level + " key " + key + " ended after " +
                                             got + " of " + all + " blocks",
                                         "第 " + level + " 层 " + key + " 号键的宏共 " + all +
                                             " 块，只收到 " + got + " 块");
        }
    }
    return {};
}

} // namespace

DeviceResult writeKeyImage(CKeyboardUtil& transport, const CKeyboardDefine& model,
                           WindowHandle progressWindow)
{
    if (DeviceResult started = transport.writeCommand(kKeyImageStart); !started) {
        return started;
    }
    std::vector<std::uint8_t> record;
    for (int level = 1; level <= 2; ++level) {
        for (int key = 1; key <= kKeysPerLevel; ++key) {
            const int slot = slotOf(level, key);
            if (DeviceResult sent = sendKey(transport, model.definition(slot), level, key, record); !sent) {
                return sent;
            }
            postProgress(progressWindow, slot);
        }
    }
    Payload end{};
    std::fill(end.begin() + 1, end.end(), kKeyImageEnd);
    return transport.writePayload(end);
}

DeviceResult readKeyImage(CKeyboardUtil& transport, CKeyboardDefine& model, WindowHandle progressWindow)
{
    if (DeviceResult requested = transport.writeRequest(kKeyImageRequest); !requested) {
        return requested;
    }
    Answer answer(transport);
    std::vector<std::uint8_t> record(kPayloadSize);
    for (;;) {
        record.resize(kPayloadSize);
        const std::span<std::uint8_t, kPayloadSize> first(record.data(), kPayloadSize);
        if (DeviceResult read = answer.next(first); !read) {
            return read;
        }
        if (first[0] == kKeyImageEnd) {
            return {};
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
        if (type >= kMacroOnce) {
            if (DeviceResult read = readMacroBlocks(answer, record); !read) {
                return read;
            }
        }
        if (!definition->parse(record.data(), kBlockSize, static_cast<int>(record.size()))) {
            continue;
        }
        model.setDefinition(slot, std::move(definition));
        postProgress(progressWindow, slot);
    }
}

DeviceResult writeLightImage(CKeyboardUtil& transport, const CKeyboardDefine& model)
{
    if (DeviceResult started = transport.writeCommand(kLightImageStart); !started) {
        return started;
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
        if (DeviceResult written = transport.writePayload(chunk); !written) {
            return written;
        }
        sent += n;
    }
    Payload end{};
    end.fill(kLightImageEnd);
    return transport.writePayload(end);
}

DeviceResult readLightImage(CKeyboardUtil& transport, CKeyboardDefine& model)
{
    if (DeviceResult requested = transport.writeRequest(kLightImageRequest); !requested) {
        return requested;
    }
    auto& image = model.lightImage();
    std::size_t offset = 0;
    Answer answer(transport);
    Payload payload{};
    for (;;) {
        if (DeviceResult read = answer.next(payload); !read) {
            return read;
        }
        if (payload[1] == kLightImageEnd) {
            // An end before the whole image leaves keys with colours that never came.
            if (offset < image.size()) {
                const std::string got = std::to_string(offset);
                const std::string all = std::to_string(image.size());
                return DeviceResult::failure(DeviceCode::answerCutShort,
                                             "the light image ended after " + got + " of " + all + " bytes",
                                             "灯光设置共 " + all + " 字节，只收到 " + got + " 字节");
            }
            return {};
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
