#include "device/KeyDefine.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "device/ReportPort.h"

namespace {

using tr60::kBlockSize;

std::uint8_t low8(int value)
{
    return static_cast<std::uint8_t>(value & 0xFF);
}

std::uint8_t high8(int value)
{
    return static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

int word(const std::uint8_t* bytes)
{
    return bytes[0] * 256 + bytes[1];
}

bool wholeBlock(const std::uint8_t* record, int blockSize, int totalLength)
{
    return record != nullptr && blockSize == kBlockSize && totalLength >= kBlockSize;
}

// The code list of a one-block record: the count in the header's last byte,
// the codes (low byte each) after the header, as many as the block holds.
void writeCodeList(std::uint8_t* block, int headerLength, const std::vector<int>& codes)
{
    const int n = std::min(static_cast<int>(codes.size()), kBlockSize - headerLength);
    block[headerLength - 1] = low8(n);
    for (int i = 0; i < n; ++i) {
        block[headerLength + i] = low8(codes[static_cast<std::size_t>(i)]);
    }
}

// False for a count the block cannot hold.
bool readCodeList(const std::uint8_t* block, int headerLength, std::vector<int>& codes)
{
    const int n = block[headerLength - 1];
    if (n > kBlockSize - headerLength) {
        return false;
    }
    codes.assign(block + headerLength, block + headerLength + n);
    return true;
}

// Byte `index` of a macro's data, which runs across blocks after each block's header.
std::size_t macroDataOffset(int index)
{
    return static_cast<std::size_t>(index / tr60::kMacroChunk) * kBlockSize + tr60::kMacroHeaderLength +
           static_cast<std::size_t>(index % tr60::kMacroChunk);
}

} // namespace

bool CKeyDefine::beginRecord(std::uint8_t* buffer, int blockSize, int* size, int* headerLength, int needed,
                             int header) const
{
    if (size == nullptr) {
        return false;
    }
    if (blockSize != kBlockSize) {
        if (buffer == nullptr) {
            *size = 0;
        }
        return false;
    }
    if (buffer == nullptr) {
        *size = needed;
        if (headerLength != nullptr) {
            *headerLength = header;
        }
        return false;
    }
    if (*size < needed) {
        return false;
    }
    std::fill_n(buffer, *size, std::uint8_t{0});
    buffer[0] = 0x00;
    buffer[1] = tr60::command::kKeyRecord;
    buffer[2] = low8(level_);
    buffer[3] = low8(key_);
    buffer[4] = low8(type_);
    return true;
}

void CKeyDefine::readHeader(const std::uint8_t* record)
{
    level_ = record[2];
    key_ = record[3];
    type_ = record[4];
}

// ---- plain -----------------------------------------------------------------

CNormalKeyDefine::CNormalKeyDefine(int key, int level, std::vector<int> codes)
    : CKeyDefine(key, level, tr60::kPlain), codes_(std::move(codes))
{
}

bool CNormalKeyDefine::serialize(std::uint8_t* buffer, int blockSize, int* size, int* headerLength) const
{
    if (!beginRecord(buffer, blockSize, size, headerLength, kBlockSize, tr60::kPlainHeaderLength)) {
        return false;
    }
    writeCodeList(buffer, tr60::kPlainHeaderLength, codes_);
    return true;
}

bool CNormalKeyDefine::parse(const std::uint8_t* record, int blockSize, int totalLength)
{
    if (!wholeBlock(record, blockSize, totalLength) ||
        !readCodeList(record, tr60::kPlainHeaderLength, codes_)) {
        return false;
    }
    readHeader(record);
    return true;
}

int CNormalKeyDefine::arrayLength() const
{
    return 2 + count();
}

void CNormalKeyDefine::writeArray(int* definition) const
{
    definition[0] = tr60::kPlain;
    definition[1] = count();
    std::copy(codes_.begin(), codes_.end(), definition + 2);
}

// ---- continuous --------------------------------------------------------------

CContinousKeyDefine::CContinousKeyDefine(int key, int level, int value, std::vector<int> codes)
    : CKeyDefine(key, level, tr60::kContinuous), value_(value), codes_(std::move(codes))
{
}

bool CContinousKeyDefine::serialize(std::uint8_t* buffer, int blockSize, int* size, int* headerLength) const
{
    if (!beginRecord(buffer, blockSize, size, headerLength, kBlockSize, tr60::kContinuousHeaderLength)) {
        return false;
    }
    // The keyboard's format: a run without codes is the bare header, value included only with codes.
    if (codes_.empty()) {
        return false;
    }
    buffer[5] = high8(value_);
    buffer[6] = low8(value_);
    writeCodeList(buffer, tr60::kContinuousHeaderLength, codes_);
    return true;
}

bool CContinousKeyDefine::parse(const std::uint8_t* record, int blockSize, int totalLength)
{
    if (!wholeBlock(record, blockSize, totalLength) ||
        !readCodeList(record, tr60::kContinuousHeaderLength, codes_)) {
        return false;
    }
    readHeader(record);
    value_ = word(record + 5);
    return true;
}

int CContinousKeyDefine::arrayLength() const
{
    return 3 + count();
}

void CContinousKeyDefine::writeArray(int* definition) const
{
    definition[0] = tr60::kContinuous;
    definition[1] = value_;
    definition[2] = count();
    std::copy(codes_.begin(), codes_.end(), definition + 3);
}

// ---- macro -------------------------------------------------------------------

CMacroKeyDefine::CMacroKeyDefine(int key, int level, int type, Fields fields)
    : CKeyDefine(key, level, type), fields_(std::move(fields))
{
}

int CMacroKeyDefine::dataLength() const
{
    const int n = count();
    if (n == 0) {
        return 0;
    }
    return fields_.delayFlag == 1 ? 4 * n - 3 : n;
}

bool CMacroKeyDefine::serialize(std::uint8_t* buffer, int blockSize, int* size, int* headerLength) const
{
    // A longer macro is refused when it is built; cutting here only keeps the header honest.
    const int length = std::min(dataLength(), tr60::kMaxMacroDataLength);
    const int blocks = tr60::macroBlockCount(length);
    if (!beginRecord(buffer, blockSize, size, headerLength, blocks * kBlockSize, tr60::kMacroHeaderLength)) {
        return false;
    }
    buffer[5] = low8(fields_.param);
    buffer[6] = low8(fields_.delayFlag);
    buffer[7] = high8(fields_.repeat);
    buffer[8] = low8(fields_.repeat);
    buffer[9] = high8(length);
    buffer[10] = low8(length);
    for (int b = 1; b < blocks; ++b) {
        std::copy_n(buffer, tr60::kMacroHeaderLength, buffer + static_cast<std::size_t>(b) * kBlockSize);
    }
    const auto put = [&](int index, std::uint8_t byte) {
        if (index < length) {
            buffer[macroDataOffset(index)] = byte;
        }
    };
    const auto& items = fields_.items;
    if (fields_.delayFlag == 1) {
        for (std::size_t i = 0; i + 1 < items.size(); ++i) {
            const int delay = i < fields_.delays.size() ? fields_.delays[i] : 0;
            const int at = static_cast<int>(4 * i);
            put(at, low8(items[i]));
            put(at + 1, tr60::kDelayMarker);
            put(at + 2, high8(delay));
            put(at + 3, low8(delay));
        }
        if (!items.empty()) {
            put(static_cast<int>(4 * (items.size() - 1)), low8(items.back()));
        }
    } else {
        for (std::size_t i = 0; i < items.size(); ++i) {
            put(static_cast<int>(i), low8(items[i]));
        }
    }
    return true;
}

bool CMacroKeyDefine::parse(const std::uint8_t* record, int blockSize, int totalLength)
{
    if (!wholeBlock(record, blockSize, totalLength)) {
        return false;
    }
    const int flag = record[6];
    const int length = word(record + 9);
    if ((flag != 0 && flag != 1) || length == 0 || tr60::macroBlockCount(length) > totalLength / kBlockSize) {
        return false;
    }
    readHeader(record);
    fields_.param = record[5];
    fields_.delayFlag = flag;
    fields_.repeat = word(record + 7);
    const auto data = [&](int index) { return static_cast<int>(record[macroDataOffset(index)]); };
    const int n = flag == 1 ? (length - 1) / 4 + 1 : length;
    fields_.items.assign(static_cast<std::size_t>(n), 0);
    fields_.delays.assign(static_cast<std::size_t>(n), 0);
    for (int i = 0; i < n; ++i) {
        const auto at = static_cast<std::size_t>(i);
        if (flag == 1) {
            fields_.items[at] = data(4 * i);
            if (i + 1 < n) {
                fields_.delays[at] = data(4 * i + 2) * 256 + data(4 * i + 3);
            }
        } else {
            fields_.items[at] = data(i);
        }
    }
    return true;
}

int CMacroKeyDefine::arrayLength() const
{
    const int n = count();
    return 6 + (fields_.delayFlag == 1 && n > 0 ? 2 * n - 1 : n);
}

void CMacroKeyDefine::writeArray(int* definition) const
{
    definition[0] = tr60::kMacroOnce;
    definition[1] = type_ - tr60::kMacroOnce;
    definition[2] = fields_.param;
    definition[3] = fields_.delayFlag;
    definition[4] = fields_.repeat;
    definition[5] = count();
    int* out = definition + 6;
    const auto& items = fields_.items;
    for (std::size_t i = 0; i < items.size(); ++i) {
        *out++ = items[i];
        if (fields_.delayFlag == 1 && i + 1 < items.size()) {
            *out++ = i < fields_.delays.size() ? fields_.delays[i] : 0;
        }
    }
}

// ---- building from arrays ----------------------------------------------------

namespace tr60 {
namespace {

DeviceResult malformed(std::string detail, std::string detailZh)
{
    return DeviceResult::failure(DeviceCode::malformedDefinition, std::move(detail), std::move(detailZh));
}

DeviceResult fits(std::span<const int> array, long long needed)
{
    if (static_cast<long long>(array.size()) >= needed) {
        return {};
    }
    const std::string ints = std::to_string(needed);
    const std::string held = std::to_string(array.size());
    return malformed("it needs " + ints + " ints but the array holds " + held,
                     "需要 " + ints + " 个整数，数组只有 " + held + " 个");
}

DeviceResult countInRange(int n, int most, Bilingual what)
{
    const std::string got = std::to_string(n);
    if (n < 0) {
        return malformed(std::string("negative count of ") + what.en + " (" + got + ")",
                         std::string(what.zh) + "的个数为负数（" + got + "）");
    }
    if (n > most) {
        const std::string limit = std::to_string(most);
        return DeviceResult::failure(
            DeviceCode::cannotCarry, "a key record holds at most " + limit + " " + what.en + ", got " + got,
            "一条按键记录最多容纳 " + limit + " 个" + what.zh + "，给出了 " + got + " 个");
    }
    return {};
}

// The count at a[at] and that many codes after it.
DeviceResult codeListAt(std::span<const int> a, std::size_t at, int most, std::vector<int>& codes)
{
    const auto count = static_cast<long long>(at) + 1;
    DeviceResult result = fits(a, count);
    if (result) {
        result = countInRange(a[at], most, {"键码", "codes"});
    }
    if (result) {
        result = fits(a, count + a[at]);
    }
    if (result) {
        const auto list = a.subspan(at + 1, static_cast<std::size_t>(a[at]));
        codes.assign(list.begin(), list.end());
    }
    return result;
}

DeviceResult buildPlain(int level, int key, std::span<const int> a, std::unique_ptr<CKeyDefine>& out)
{
    std::vector<int> codes;
    DeviceResult result = codeListAt(a, 1, kMaxPlainCodes, codes);
    if (result) {
        out = std::make_unique<CNormalKeyDefine>(key, level, std::move(codes));
    }
    return result;
}

DeviceResult buildContinuous(int level, int key, std::span<const int> a, std::unique_ptr<CKeyDefine>& out)
{
    std::vector<int> codes;
    DeviceResult result = codeListAt(a, 2, kMaxContinuousCodes, codes);
    if (result) {
        out = std::make_unique<CContinousKeyDefine>(key, level, a[1], std::move(codes));
    }
    return result;
}

DeviceResult buildMacro(int level, int key, std::span<const int> a, std::unique_ptr<CKeyDefine>& out)
{
    if (DeviceResult enough = fits(a, 6); !enough) {
        return enough;
    }
    const int mode = a[1];
    const int flag = a[3];
    const int n = a[5];
    if (mode < 0 || mode > 2) {
        const std::string got = std::to_string(mode);
        return DeviceResult::failure(DeviceCode::cannotCarry, "macro play mode must be 0, 1 or 2, got " + got,
                                     "宏的播放方式只能是 0、1 或 2，给出了 " + got);
    }
    if (flag != 0 && flag != 1) {
        const std::string got = std::to_string(flag);
        return malformed("macro delay flag must be 0 or 1, got " + got,
                         "宏的延时标志只能是 0 或 1，给出了 " + got);
    }
    if (n < 0) {
        const std::string got = std::to_string(n);
        return malformed("negative count of macro items (" + got + ")", "宏的项数为负数（" + got + "）");
    }
    if (n == 0) {
        return {}; // nothing to play: the key stays empty
    }
    const long long length = flag == 1 ? 4LL * n - 3 : n;
    if (length > kMaxMacroDataLength) {
        const std::string bytes = std::to_string(length);
        return DeviceResult::failure(DeviceCode::cannotCarry,
                                     "macro data of " + bytes + " bytes exceed the record's 65535",
                                     "宏数据有 " + bytes + " 字节，超过按键记录能容纳的 65535 字节");
    }
    const long long ints = flag == 1 ? 2LL * n - 1 : n;
    if (DeviceResult enough = fits(a, 6 + ints); !enough) {
        return enough;
    }
    CMacroKeyDefine::Fields fields;
    fields.param = a[2];
    fields.delayFlag = flag;
    fields.repeat = a[4];
    fields.items.reserve(static_cast<std::size_t>(n));
    fields.delays.assign(static_cast<std::size_t>(n), 0);
    for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
        if (flag == 1) {
            fields.items.push_back(a[6 + 2 * i]);
            if (i + 1 < static_cast<std::size_t>(n)) {
                fields.delays[i] = a[7 + 2 * i];
            }
        } else {
            fields.items.push_back(a[6 + i]);
        }
    }
    out = std::make_unique<CMacroKeyDefine>(key, level, kMacroOnce + mode, std::move(fields));
    return {};
}

} // namespace

DeviceResult buildKeyDefine(int level, int key, std::span<const int> array, std::unique_ptr<CKeyDefine>& out)
{
    out.reset();
    if (array.empty()) {
        return malformed("the definition array is empty", "定义数组是空的");
    }
    switch (array[0]) {
    case kPlain:
        return buildPlain(level, key, array, out);
    case kContinuous:
        return buildContinuous(level, key, array, out);
    case kMacroOnce:
        return buildMacro(level, key, array, out);
    default:
        const std::string got = std::to_string(array[0]);
        return malformed("unknown definition class " + got + " (0 plain, 1 continuous, 2 macro)",
                         "未知的定义类别 " + got + "（0 组合键，1 模拟击键，2 宏）");
    }
}

std::unique_ptr<CKeyDefine> makeKeyDefineForType(int type, int level, int key)
{
    if (type == kPlain) {
        return std::make_unique<CNormalKeyDefine>(key, level);
    }
    if (type == kContinuous) {
        return std::make_unique<CContinousKeyDefine>(key, level);
    }
    if (type >= kMacroOnce && type <= kMacroLast) {
        return std::make_unique<CMacroKeyDefine>(key, level, type);
    }
    return nullptr;
}

} // namespace tr60
