// The in-memory image of one keyboard: a definition for each of the 84 keys
// on both levels, and the 252-byte light image.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "device/KeyDefine.h"

class CKeyboardUtil;

namespace tr60 {
inline constexpr int kKeysPerLevel = 84;
inline constexpr int kSlotCount = 2 * kKeysPerLevel; // level 1 keys, then level 2 keys
inline constexpr int kLightImageSize = 252;          // three colour bytes per key, key-major

// Table index of a key on a wire level; -1 when level is not 1..2 or key not 1..84.
inline int slotOf(int level, int key)
{
    if (level < 1 || level > 2 || key < 1 || key > kKeysPerLevel) {
        return -1;
    }
    return (level - 1) * kKeysPerLevel + key - 1;
}
} // namespace tr60

class CKeyboardDefine {
public:
    explicit CKeyboardDefine(CKeyboardUtil* transport) : transport_(transport) {}
    virtual ~CKeyboardDefine() = default;
    CKeyboardDefine(const CKeyboardDefine&) = delete;
    CKeyboardDefine& operator=(const CKeyboardDefine&) = delete;

    virtual const wchar_t* productId() const = 0;
    virtual const wchar_t* vendorId() const = 0;

    CKeyboardUtil* transport() const { return transport_; }

    // Slot 0..167 (see tr60::slotOf); null when the slot holds no definition.
    const CKeyDefine* definition(int slot) const { return table_[static_cast<std::size_t>(slot)].get(); }
    void setDefinition(int slot, std::unique_ptr<CKeyDefine> definition)
    {
        table_[static_cast<std::size_t>(slot)] = std::move(definition);
    }
    void clearDefinitions();

    std::array<std::uint8_t, tr60::kLightImageSize>& lightImage() { return lightImage_; }
    const std::array<std::uint8_t, tr60::kLightImageSize>& lightImage() const { return lightImage_; }

private:
    CKeyboardUtil* transport_;
    std::array<std::unique_ptr<CKeyDefine>, tr60::kSlotCount> table_{};
    std::array<std::uint8_t, tr60::kLightImageSize> lightImage_{};
};

// The TR60's model (vendor 0483, product 5025).
class CTR51 : public CKeyboardDefine {
public:
    using CKeyboardDefine::CKeyboardDefine;
    const wchar_t* productId() const override { return L"5025"; }
    const wchar_t* vendorId() const override { return L"0483"; }
};
