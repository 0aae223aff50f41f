// One key's definition and its record in the keyboard's key image.
//
// A record is one or more 64-byte blocks; bytes 0 and 1 are always 00 F0,
// then the wire level (1 or 2), the key (1..84) and the type:
//
//   plain (type 0), one block:       type, count n, n codes (low byte each)
//   continuous (type 1), one block:  type, value (16 bits, high byte first),
//                                    count n, n codes
//   macro (types 2/3/4 = play mode 0/1/2): every block carries the same
//                                    11-byte header (type, param, delayFlag,
//                                    repeat high/low, len high/low) and then
//                                    53 bytes of the macro data, zero-padded.
//
// Macro data: delayFlag 0 — one byte per item (len = n); delayFlag 1 — for
// each item but the last: item, 0xC8, delay high, delay low; then the last
// item alone (len = 4n - 3).
//
// The int arrays of CTR51HWI::setKeyConfiguration/getKeyConfiguration
// (element 0 selects the class):
//
//   plain:       0, n, code 1 … code n
//   continuous:  1, value, n, code 1 … code n
//   macro:       2, play mode (0..2), param, delayFlag (0/1), repeat, n,
//                then delayFlag 0: item 1 … item n
//                     delayFlag 1: item 1, delay 1, item 2, …, delay n-1, item n
//
// Codes, param and items travel as 8 bits, value, repeat and delays as 16
// bits: the stored ints are cut when the record is written. Definitions the
// record cannot carry (too many codes, macro data beyond 65535 bytes) are
// refused when they are built, so a record never grows past its blocks.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "device/DeviceResult.h"

namespace tr60 {

inline constexpr int kBlockSize = 64;
inline constexpr int kPlainHeaderLength = 6;
inline constexpr int kContinuousHeaderLength = 8;
inline constexpr int kMacroHeaderLength = 11;
inline constexpr int kMacroChunk = kBlockSize - kMacroHeaderLength;              // 53 data bytes a block
inline constexpr int kMaxPlainCodes = kBlockSize - kPlainHeaderLength;           // 58
inline constexpr int kMaxContinuousCodes = kBlockSize - kContinuousHeaderLength; // 56
inline constexpr int kMaxMacroDataLength = 0xFFFF;
inline constexpr std::uint8_t kDelayMarker = 0xC8;

enum KeyType : int { kPlain = 0, kContinuous = 1, kMacroOnce = 2, kMacroLast = 4 };

struct MacroFields {
    int param = 0;
    int delayFlag = 0; // 0 or 1
    int repeat = 0;
    std::vector<int> items;
    std::vector<int> delays; // one per item; the last is never sent
};

// Number of 64-byte blocks a macro record with `dataLength` data bytes takes.
constexpr int macroBlockCount(int dataLength)
{
    return (dataLength + kMacroChunk - 1) / kMacroChunk;
}

} // namespace tr60

class CKeyDefine {
public:
    CKeyDefine(int key, int level, int type) : key_(key), level_(level), type_(type) {}
    virtual ~CKeyDefine() = default;
    CKeyDefine(const CKeyDefine&) = delete;
    CKeyDefine& operator=(const CKeyDefine&) = delete;

    // Without a buffer: stores the record's byte count in *size (and its
    // fixed header length in *headerLength when that is not null) and
    // returns false. With a buffer: *size must hold the buffer's byte count;
    // clears it and writes the record; returns true (a continuous definition
    // without codes returns false after writing its header). blockSize must
    // be 64; anything else, or a buffer smaller than the record, writes
    // nothing and returns false.
    virtual bool serialize(std::uint8_t* buffer, int blockSize, int* size, int* headerLength) const = 0;

    // Fills the definition from a received record of totalLength bytes
    // (whole blocks of blockSize 64). False, with the definition unusable,
    // for a record that no definition of this class can be: more codes than
    // the block holds, macro data beyond the blocks received, a delay flag
    // other than 0 or 1, no macro data at all.
    virtual bool parse(const std::uint8_t* record, int blockSize, int totalLength) = 0;

    // Number of ints writeArray writes.
    virtual int arrayLength() const = 0;
    // Writes the definition in the int-array layout (see above).
    virtual void writeArray(int* definition) const = 0;

    int key() const { return key_; }
    int level() const { return level_; } // 1 or 2
    int type() const { return type_; }

protected:
    // Bytes 0..4 of every record; false when blockSize or the buffer does not fit `needed`.
    bool beginRecord(std::uint8_t* buffer, int blockSize, int* size, int* headerLength, int needed,
                     int header) const;
    void readHeader(const std::uint8_t* record);

    int key_;
    int level_;
    int type_;
};

// A single key or a key combination (type 0).
class CNormalKeyDefine : public CKeyDefine {
public:
    CNormalKeyDefine(int key, int level, std::vector<int> codes = {});
    bool serialize(std::uint8_t* buffer, int blockSize, int* size, int* headerLength) const override;
    bool parse(const std::uint8_t* record, int blockSize, int totalLength) override;
    int arrayLength() const override;
    void writeArray(int* definition) const override;

    const std::vector<int>& codes() const { return codes_; }
    int count() const { return static_cast<int>(codes_.size()); }

private:
    std::vector<int> codes_;
};

// An emulated keystroke run with one timing value (type 1).
class CContinousKeyDefine : public CKeyDefine {
public:
    CContinousKeyDefine(int key, int level, int value = 0, std::vector<int> codes = {});
    bool serialize(std::uint8_t* buffer, int blockSize, int* size, int* headerLength) const override;
    bool parse(const std::uint8_t* record, int blockSize, int totalLength) override;
    int arrayLength() const override;
    void writeArray(int* definition) const override;

    int value() const { return value_; }
    const std::vector<int>& codes() const { return codes_; }
    int count() const { return static_cast<int>(codes_.size()); }

private:
    int value_;
    std::vector<int> codes_;
};

// A macro: items with optional per-item delays, played once, repeated or
// while held (types 2, 3, 4).
class CMacroKeyDefine : public CKeyDefine {
public:
    using Fields = tr60::MacroFields;
    CMacroKeyDefine(int key, int level, int type, Fields fields = {});
    bool serialize(std::uint8_t* buffer, int blockSize, int* size, int* headerLength) const override;
    bool parse(const std::uint8_t* record, int blockSize, int totalLength) override;
    int arrayLength() const override;
    void writeArray(int* definition) const override;

    const Fields& fields() const { return fields_; }
    int count() const { return static_cast<int>(fields_.items.size()); }
    // Macro data bytes of the record (n or 4n - 3).
    int dataLength() const;

private:
    Fields fields_;
};

namespace tr60 {

// Builds the definition an int array describes for `key` (1..84) on wire
// level `level` (1 or 2). Success with `out` set; success with `out` null for
// a macro without items (an empty key); with `out` null, malformedDefinition
// for an array that says no definition, cannotCarry for one the record
// cannot hold (too many codes, a play mode outside 0..2, macro data beyond
// 65535 bytes).
DeviceResult buildKeyDefine(int level, int key, std::span<const int> array, std::unique_ptr<CKeyDefine>& out);

// Ints in the longest array a stored definition can give (getKeyConfiguration):
// a macro without delays of the most items its data length allows.
inline constexpr int kMostDefinitionInts = 6 + kMaxMacroDataLength;

// An empty definition of the class a record's type byte names, null for a
// type no class exists for (above 4).
std::unique_ptr<CKeyDefine> makeKeyDefineForType(int type, int level, int key);

} // namespace tr60
