// Linux key codes (the kernel's KEY_* numbers, as evdev reports them and as
// X keycode - 8) and the Windows virtual-key codes the recording works in.
//
// Each code with an entry gives one virtual-key code and whether the key is
// an extended key (right Ctrl, right Alt, the arrows and the block above
// them, the keypad's Enter and "/", Print Screen, Num Lock, the Windows and
// menu keys, the media keys). The two Shifts give their own codes 0xA0 and
// 0xA1, so that the side travels with each event; Ctrl and Alt give the
// generic 0x11 and 0x12, the right-hand ones told apart by the extended
// flag. The keypad gives its digit codes, as with Num Lock on. A code
// without an entry (power buttons, unusual keys) has no virtual-key code
// and is not posted.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "platform/Export.h"

namespace tr60 {

inline constexpr int kLinuxKeyCodeCount = 0x300; // KEY_MAX + 1

inline constexpr std::uint8_t kVkControl = 0x11;
inline constexpr std::uint8_t kVkMenu = 0x12; // Alt
inline constexpr std::uint8_t kVkF10 = 0x79;
inline constexpr std::uint8_t kVkLeftShift = 0xA0;
inline constexpr std::uint8_t kVkRightShift = 0xA1;
inline constexpr std::uint8_t kVkLeftControl = 0xA2;
inline constexpr std::uint8_t kVkRightControl = 0xA3;
inline constexpr std::uint8_t kVkLeftMenu = 0xA4;
inline constexpr std::uint8_t kVkRightMenu = 0xA5;

struct VirtualKey {
    std::uint8_t vk = 0;
    bool extended = false;
    friend bool operator==(VirtualKey, VirtualKey) = default;
};

struct LinuxKeyMapping {
    std::uint16_t linuxCode = 0;
    VirtualKey key;
};

// Every entry, in ascending Linux code order.
TR60HWI_EXPORT std::span<const LinuxKeyMapping> linuxKeyMappings();

// The virtual key of a Linux key code, or nothing (also for codes out of range).
TR60HWI_EXPORT std::optional<VirtualKey> virtualKeyOf(int linuxCode);

// The side-specific code of a modifier key (0xA0..0xA5), or 0 for any other key.
TR60HWI_EXPORT std::uint8_t sidedModifierOf(int linuxCode);

} // namespace tr60
