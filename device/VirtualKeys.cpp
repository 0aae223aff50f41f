#include "device/VirtualKeys.h"

#include <linux/input-event-codes.h>

#include <array>

namespace tr60 {
namespace {

constexpr VirtualKey plain(int vk)
{
    return VirtualKey{static_cast<std::uint8_t>(vk), false};
}
constexpr VirtualKey extended(int vk)
{
    return VirtualKey{static_cast<std::uint8_t>(vk), true};
}

// One key a line, ascending by Linux code.
// clang-format off
constexpr std::array kMappings{
    LinuxKeyMapping{KEY_ESC, plain(0x1B)},
    LinuxKeyMapping{KEY_1, plain('1')},
    LinuxKeyMapping{KEY_2, plain('2')},
    LinuxKeyMapping{KEY_3, plain('3')},
    LinuxKeyMapping{KEY_4, plain('4')},
    LinuxKeyMapping{KEY_5, plain('5')},
    LinuxKeyMapping{KEY_6, plain('6')},
    LinuxKeyMapping{KEY_7, plain('7')},
    LinuxKeyMapping{KEY_8, plain('8')},
    LinuxKeyMapping{KEY_9, plain('9')},
    LinuxKeyMapping{KEY_0, plain('0')},
    LinuxKeyMapping{KEY_MINUS, plain(0xBD)},
    LinuxKeyMapping{KEY_EQUAL, plain(0xBB)},
    LinuxKeyMapping{KEY_BACKSPACE, plain(0x08)},
    LinuxKeyMapping{KEY_TAB, plain(0x09)},
    LinuxKeyMapping{KEY_Q, plain('Q')},
    LinuxKeyMapping{KEY_W, plain('W')},
    LinuxKeyMapping{KEY_E, plain('E')},
    LinuxKeyMapping{KEY_R, plain('R')},
    LinuxKeyMapping{KEY_T, plain('T')},
    LinuxKeyMapping{KEY_Y, plain('Y')},
    LinuxKeyMapping{KEY_U, plain('U')},
    LinuxKeyMapping{KEY_I, plain('I')},
    LinuxKeyMapping{KEY_O, plain('O')},
    LinuxKeyMapping{KEY_P, plain('P')},
    LinuxKeyMapping{KEY_LEFTBRACE, plain(0xDB)},
    LinuxKeyMapping{KEY_RIGHTBRACE, plain(0xDD)},
    LinuxKeyMapping{KEY_ENTER, plain(0x0D)},
    LinuxKeyMapping{KEY_LEFTCTRL, plain(kVkControl)},
    LinuxKeyMapping{KEY_A, plain('A')},
    LinuxKeyMapping{KEY_S, plain('S')},
    LinuxKeyMapping{KEY_D, plain('D')},
    LinuxKeyMapping{KEY_F, plain('F')},
    LinuxKeyMapping{KEY_G, plain('G')},
    LinuxKeyMapping{KEY_H, plain('H')},
    LinuxKeyMapping{KEY_J, plain('J')},
    LinuxKeyMapping{KEY_K, plain('K')},
    LinuxKeyMapping{KEY_L, plain('L')},
    LinuxKeyMapping{KEY_SEMICOLON, plain(0xBA)},
    LinuxKeyMapping{KEY_APOSTROPHE, plain(0xDE)},
    LinuxKeyMapping{KEY_GRAVE, plain(0xC0)},
    LinuxKeyMapping{KEY_LEFTSHIFT, plain(kVkLeftShift)},
    LinuxKeyMapping{KEY_BACKSLASH, plain(0xDC)},
    LinuxKeyMapping{KEY_Z, plain('Z')},
    LinuxKeyMapping{KEY_X, plain('X')},
    LinuxKeyMapping{KEY_C, plain('C')},
    LinuxKeyMapping{KEY_V, plain('V')},
    LinuxKeyMapping{KEY_B, plain('B')},
    LinuxKeyMapping{KEY_N, plain('N')},
    LinuxKeyMapping{KEY_M, plain('M')},
    LinuxKeyMapping{KEY_COMMA, plain(0xBC)},
    LinuxKeyMapping{KEY_DOT, plain(0xBE)},
    LinuxKeyMapping{KEY_SLASH, plain(0xBF)},
    LinuxKeyMapping{KEY_RIGHTSHIFT, plain(kVkRightShift)},
    LinuxKeyMapping{KEY_KPASTERISK, plain(0x6A)},
    LinuxKeyMapping{KEY_LEFTALT, plain(kVkMenu)},
    LinuxKeyMapping{KEY_SPACE, plain(0x20)},
    LinuxKeyMapping{KEY_CAPSLOCK, plain(0x14)},
    LinuxKeyMapping{KEY_F1, plain(0x70)},
    LinuxKeyMapping{KEY_F2, plain(0x71)},
    LinuxKeyMapping{KEY_F3, plain(0x72)},
    LinuxKeyMapping{KEY_F4, plain(0x73)},
    LinuxKeyMapping{KEY_F5, plain(0x74)},
    LinuxKeyMapping{KEY_F6, plain(0x75)},
    LinuxKeyMapping{KEY_F7, plain(0x76)},
    LinuxKeyMapping{KEY_F8, plain(0x77)},
    LinuxKeyMapping{KEY_F9, plain(0x78)},
    LinuxKeyMapping{KEY_F10, plain(kVkF10)},
    LinuxKeyMapping{KEY_NUMLOCK, extended(0x90)},
    LinuxKeyMapping{KEY_SCROLLLOCK, plain(0x91)},
    LinuxKeyMapping{KEY_KP7, plain(0x67)},
    LinuxKeyMapping{KEY_KP8, plain(0x68)},
    LinuxKeyMapping{KEY_KP9, plain(0x69)},
    LinuxKeyMapping{KEY_KPMINUS, plain(0x6D)},
    LinuxKeyMapping{KEY_KP4, plain(0x64)},
    LinuxKeyMapping{KEY_KP5, plain(0x65)},
    LinuxKeyMapping{KEY_KP6, plain(0x66)},
    LinuxKeyMapping{KEY_KPPLUS, plain(0x6B)},
    LinuxKeyMapping{KEY_KP1, plain(0x61)},
    LinuxKeyMapping{KEY_KP2, plain(0x62)},
    LinuxKeyMapping{KEY_KP3, plain(0x63)},
    LinuxKeyMapping{KEY_KP0, plain(0x60)},
    LinuxKeyMapping{KEY_KPDOT, plain(0x6E)},
    LinuxKeyMapping{KEY_102ND, plain(0xE2)},
    LinuxKeyMapping{KEY_F11, plain(0x7A)},
    LinuxKeyMapping{KEY_F12, plain(0x7B)},
    LinuxKeyMapping{KEY_KPENTER, extended(0x0D)},
    LinuxKeyMapping{KEY_RIGHTCTRL, extended(kVkControl)},
    LinuxKeyMapping{KEY_KPSLASH, extended(0x6F)},
    LinuxKeyMapping{KEY_SYSRQ, extended(0x2C)},
    LinuxKeyMapping{KEY_RIGHTALT, extended(kVkMenu)},
    LinuxKeyMapping{KEY_HOME, extended(0x24)},
    LinuxKeyMapping{KEY_UP, extended(0x26)},
    LinuxKeyMapping{KEY_PAGEUP, extended(0x21)},
    LinuxKeyMapping{KEY_LEFT, extended(0x25)},
    LinuxKeyMapping{KEY_RIGHT, extended(0x27)},
    LinuxKeyMapping{KEY_END, extended(0x23)},
    LinuxKeyMapping{KEY_DOWN, extended(0x28)},
    LinuxKeyMapping{KEY_PAGEDOWN, extended(0x22)},
    LinuxKeyMapping{KEY_INSERT, extended(0x2D)},
    LinuxKeyMapping{KEY_DELETE, extended(0x2E)},
    LinuxKeyMapping{KEY_MUTE, extended(0xAD)},
    LinuxKeyMapping{KEY_VOLUMEDOWN, extended(0xAE)},
    LinuxKeyMapping{KEY_VOLUMEUP, extended(0xAF)},
    LinuxKeyMapping{KEY_PAUSE, plain(0x13)},
    LinuxKeyMapping{KEY_KPCOMMA, plain(0x6C)},
    LinuxKeyMapping{KEY_LEFTMETA, extended(0x5B)},
    LinuxKeyMapping{KEY_RIGHTMETA, extended(0x5C)},
    LinuxKeyMapping{KEY_COMPOSE, extended(0x5D)},
    LinuxKeyMapping{KEY_STOP, extended(0xA9)},
    LinuxKeyMapping{KEY_HELP, plain(0x2F)},
    LinuxKeyMapping{KEY_CALC, extended(0xB7)},
    LinuxKeyMapping{KEY_SLEEP, extended(0x5F)},
    LinuxKeyMapping{KEY_MAIL, extended(0xB4)},
    LinuxKeyMapping{KEY_BOOKMARKS, extended(0xAB)},
    LinuxKeyMapping{KEY_COMPUTER, extended(0xB6)},
    LinuxKeyMapping{KEY_BACK, extended(0xA6)},
    LinuxKeyMapping{KEY_FORWARD, extended(0xA7)},
    LinuxKeyMapping{KEY_NEXTSONG, extended(0xB0)},
    LinuxKeyMapping{KEY_PLAYPAUSE, extended(0xB3)},
    LinuxKeyMapping{KEY_PREVIOUSSONG, extended(0xB1)},
    LinuxKeyMapping{KEY_STOPCD, extended(0xB2)},
    LinuxKeyMapping{KEY_HOMEPAGE, extended(0xAC)},
    LinuxKeyMapping{KEY_REFRESH, extended(0xA8)},
    LinuxKeyMapping{KEY_F13, plain(0x7C)},
    LinuxKeyMapping{KEY_F14, plain(0x7D)},
    LinuxKeyMapping{KEY_F15, plain(0x7E)},
    LinuxKeyMapping{KEY_F16, plain(0x7F)},
    LinuxKeyMapping{KEY_F17, plain(0x80)},
    LinuxKeyMapping{KEY_F18, plain(0x81)},
    LinuxKeyMapping{KEY_F19, plain(0x82)},
    LinuxKeyMapping{KEY_F20, plain(0x83)},
    LinuxKeyMapping{KEY_F21, plain(0x84)},
    LinuxKeyMapping{KEY_F22, plain(0x85)},
    LinuxKeyMapping{KEY_F23, plain(0x86)},
    LinuxKeyMapping{KEY_F24, plain(0x87)},
    LinuxKeyMapping{KEY_PLAY, plain(0xFA)},
    LinuxKeyMapping{KEY_SEARCH, extended(0xAA)},
    LinuxKeyMapping{KEY_MEDIA, extended(0xB5)},
};
// clang-format on

constexpr bool ascending()
{
    for (std::size_t i = 1; i < kMappings.size(); ++i) {
        if (kMappings[i - 1].linuxCode >= kMappings[i].linuxCode)
            return false;
    }
    return kMappings.back().linuxCode < kLinuxKeyCodeCount;
}
static_assert(ascending(), "one entry per code, in ascending order");

// Index by code; vk 0 marks "no entry" (no key has virtual-key code 0).
constexpr std::array<VirtualKey, kLinuxKeyCodeCount> kByCode = [] {
    std::array<VirtualKey, kLinuxKeyCodeCount> table{};
    for (const LinuxKeyMapping& m : kMappings)
        table[m.linuxCode] = m.key;
    return table;
}();

} // namespace

std::span<const LinuxKeyMapping> linuxKeyMappings()
{
    return kMappings;
}

std::optional<VirtualKey> virtualKeyOf(int linuxCode)
{
    if (linuxCode < 0 || linuxCode >= kLinuxKeyCodeCount)
        return std::nullopt;
    const VirtualKey key = kByCode[static_cast<std::size_t>(linuxCode)];
    if (key.vk == 0)
        return std::nullopt;
    return key;
}

std::uint8_t sidedModifierOf(int linuxCode)
{
    switch (linuxCode) {
    case KEY_LEFTSHIFT:
        return kVkLeftShift;
    case KEY_RIGHTSHIFT:
        return kVkRightShift;
    case KEY_LEFTCTRL:
        return kVkLeftControl;
    case KEY_RIGHTCTRL:
        return kVkRightControl;
    case KEY_LEFTALT:
        return kVkLeftMenu;
    case KEY_RIGHTALT:
        return kVkRightMenu;
    default:
        return 0;
    }
}

} // namespace tr60
