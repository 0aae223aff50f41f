// Every key a keyboard sends the host: the TR60's 84-key layout (all but Fn,
// which the keyboard keeps to itself), the rest of a full keyboard, the
// keypad and the media keys. For each: the Linux key code, the word its
// press alone is posted as (virtual-key code, system flag), whether it is
// extended, and the virtual-key value the recording makes of it.
#pragma once

#include <linux/input-event-codes.h>

#include <array>
#include <cstdint>

namespace tr60::test {

struct HostKey {
    const char* name;    // test name: letters, digits and '_' only
    int layoutKey;       // 1..84, or 0 for a key the TR60 does not have
    int linuxCode;       // KEY_*
    std::uint32_t press; // posted wParam of a press with nothing else held
    bool extended;       // posted lParam 0x01000000
    int recordedVk;      // key event value of the press in a recording
};

inline constexpr std::uint32_t kSys = 0x40000000u;

// clang-format off
inline constexpr std::array kHostKeys{
    HostKey{"Esc", 1, KEY_ESC, 0x1B, false, 0x1B},
    HostKey{"F1", 2, KEY_F1, 0x70, false, 0x70},
    HostKey{"F2", 3, KEY_F2, 0x71, false, 0x71},
    HostKey{"F3", 4, KEY_F3, 0x72, false, 0x72},
    HostKey{"F4", 5, KEY_F4, 0x73, false, 0x73},
    HostKey{"F5", 6, KEY_F5, 0x74, false, 0x74},
    HostKey{"F6", 7, KEY_F6, 0x75, false, 0x75},
    HostKey{"F7", 8, KEY_F7, 0x76, false, 0x76},
    HostKey{"F8", 9, KEY_F8, 0x77, false, 0x77},
    HostKey{"F9", 10, KEY_F9, 0x78, false, 0x78},
    HostKey{"F10", 11, KEY_F10, kSys | 0x79, false, 0x79},
    HostKey{"F11", 12, KEY_F11, 0x7A, false, 0x7A},
    HostKey{"F12", 13, KEY_F12, 0x7B, false, 0x7B},
    HostKey{"PrtScreen", 14, KEY_SYSRQ, 0x2C, true, 0x2C},
    HostKey{"Pause", 15, KEY_PAUSE, 0x13, false, 0x13},
    HostKey{"Delete", 16, KEY_DELETE, 0x2E, true, 0x2E},
    HostKey{"Grave", 17, KEY_GRAVE, 0xC0, false, 0xC0},
    HostKey{"Digit1", 18, KEY_1, '1', false, '1'},
    HostKey{"Digit2", 19, KEY_2, '2', false, '2'},
    HostKey{"Digit3", 20, KEY_3, '3', false, '3'},
    HostKey{"Digit4", 21, KEY_4, '4', false, '4'},
    HostKey{"Digit5", 22, KEY_5, '5', false, '5'},
    HostKey{"Digit6", 23, KEY_6, '6', false, '6'},
    HostKey{"Digit7", 24, KEY_7, '7', false, '7'},
    HostKey{"Digit8", 25, KEY_8, '8', false, '8'},
    HostKey{"Digit9", 26, KEY_9, '9', false, '9'},
    HostKey{"Digit0", 27, KEY_0, '0', false, '0'},
    HostKey{"Minus", 28, KEY_MINUS, 0xBD, false, 0xBD},
    HostKey{"Equal", 29, KEY_EQUAL, 0xBB, false, 0xBB},
    HostKey{"BackSpace", 30, KEY_BACKSPACE, 0x08, false, 0x08},
    HostKey{"Home", 31, KEY_HOME, 0x24, true, 0x24},
    HostKey{"Tab", 32, KEY_TAB, 0x09, false, 0x09},
    HostKey{"Q", 33, KEY_Q, 'Q', false, 'Q'},
    HostKey{"W", 34, KEY_W, 'W', false, 'W'},
    HostKey{"E", 35, KEY_E, 'E', false, 'E'},
    HostKey{"R", 36, KEY_R, 'R', false, 'R'},
    HostKey{"T", 37, KEY_T, 'T', false, 'T'},
    HostKey{"Y", 38, KEY_Y, 'Y', false, 'Y'},
    HostKey{"U", 39, KEY_U, 'U', false, 'U'},
    HostKey{"I", 40, KEY_I, 'I', false, 'I'},
    HostKey{"O", 41, KEY_O, 'O', false, 'O'},
    HostKey{"P", 42, KEY_P, 'P', false, 'P'},
    HostKey{"LeftBracket", 43, KEY_LEFTBRACE, 0xDB, false, 0xDB},
    HostKey{"RightBracket", 44, KEY_RIGHTBRACE, 0xDD, false, 0xDD},
    HostKey{"Backslash", 45, KEY_BACKSLASH, 0xDC, false, 0xDC},
    HostKey{"PgUp", 46, KEY_PAGEUP, 0x21, true, 0x21},
    HostKey{"CapsLock", 47, KEY_CAPSLOCK, 0x14, false, 0x14},
    HostKey{"A", 48, KEY_A, 'A', false, 'A'},
    HostKey{"S", 49, KEY_S, 'S', false, 'S'},
    HostKey{"D", 50, KEY_D, 'D', false, 'D'},
    HostKey{"F", 51, KEY_F, 'F', false, 'F'},
    HostKey{"G", 52, KEY_G, 'G', false, 'G'},
    HostKey{"H", 53, KEY_H, 'H', false, 'H'},
    HostKey{"J", 54, KEY_J, 'J', false, 'J'},
    HostKey{"K", 55, KEY_K, 'K', false, 'K'},
    HostKey{"L", 56, KEY_L, 'L', false, 'L'},
    HostKey{"Semicolon", 57, KEY_SEMICOLON, 0xBA, false, 0xBA},
    HostKey{"Apostrophe", 58, KEY_APOSTROPHE, 0xDE, false, 0xDE},
    HostKey{"Enter", 59, KEY_ENTER, 0x0D, false, 0x0D},
    HostKey{"PgDown", 60, KEY_PAGEDOWN, 0x22, true, 0x22},
    HostKey{"LeftShift", 61, KEY_LEFTSHIFT, 0xA0, false, 160},
    HostKey{"Z", 62, KEY_Z, 'Z', false, 'Z'},
    HostKey{"X", 63, KEY_X, 'X', false, 'X'},
    HostKey{"C", 64, KEY_C, 'C', false, 'C'},
    HostKey{"V", 65, KEY_V, 'V', false, 'V'},
    HostKey{"B", 66, KEY_B, 'B', false, 'B'},
    HostKey{"N", 67, KEY_N, 'N', false, 'N'},
    HostKey{"M", 68, KEY_M, 'M', false, 'M'},
    HostKey{"Comma", 69, KEY_COMMA, 0xBC, false, 0xBC},
    HostKey{"Dot", 70, KEY_DOT, 0xBE, false, 0xBE},
    HostKey{"Slash", 71, KEY_SLASH, 0xBF, false, 0xBF},
    HostKey{"RightShift", 72, KEY_RIGHTSHIFT, 0xA1, false, 161},
    HostKey{"Up", 73, KEY_UP, 0x26, true, 0x26},
    HostKey{"End", 74, KEY_END, 0x23, true, 0x23},
    HostKey{"LeftCtrl", 75, KEY_LEFTCTRL, 0x11, false, 162},
    HostKey{"LeftWin", 76, KEY_LEFTMETA, 0x5B, true, 0x5B},
    HostKey{"LeftAlt", 77, KEY_LEFTALT, kSys | 0x12, false, 164},
    HostKey{"Space", 78, KEY_SPACE, 0x20, false, 0x20},
    HostKey{"RightAlt", 79, KEY_RIGHTALT, kSys | 0x12, true, 165},
    HostKey{"RightCtrl", 81, KEY_RIGHTCTRL, 0x11, true, 163},
    HostKey{"Left", 82, KEY_LEFT, 0x25, true, 0x25},
    HostKey{"Down", 83, KEY_DOWN, 0x28, true, 0x28},
    HostKey{"Right", 84, KEY_RIGHT, 0x27, true, 0x27},
    // The rest of a full keyboard.
    HostKey{"Insert", 0, KEY_INSERT, 0x2D, true, 0x2D},
    HostKey{"RightWin", 0, KEY_RIGHTMETA, 0x5C, true, 0x5C},
    HostKey{"Menu", 0, KEY_COMPOSE, 0x5D, true, 0x5D},
    HostKey{"ScrollLock", 0, KEY_SCROLLLOCK, 0x91, false, 0x91},
    HostKey{"Iso102", 0, KEY_102ND, 0xE2, false, 0xE2},
    // The keypad.
    HostKey{"NumLock", 0, KEY_NUMLOCK, 0x90, true, 0x90},
    HostKey{"KpSlash", 0, KEY_KPSLASH, 0x6F, true, 0x6F},
    HostKey{"KpAsterisk", 0, KEY_KPASTERISK, 0x6A, false, 0x6A},
    HostKey{"KpMinus", 0, KEY_KPMINUS, 0x6D, false, 0x6D},
    HostKey{"KpPlus", 0, KEY_KPPLUS, 0x6B, false, 0x6B},
    HostKey{"KpEnter", 0, KEY_KPENTER, 0x0D, true, 269},
    HostKey{"KpDot", 0, KEY_KPDOT, 0x6E, false, 0x6E},
    HostKey{"Kp0", 0, KEY_KP0, 0x60, false, 0x60},
    HostKey{"Kp1", 0, KEY_KP1, 0x61, false, 0x61},
    HostKey{"Kp2", 0, KEY_KP2, 0x62, false, 0x62},
    HostKey{"Kp3", 0, KEY_KP3, 0x63, false, 0x63},
    HostKey{"Kp4", 0, KEY_KP4, 0x64, false, 0x64},
    HostKey{"Kp5", 0, KEY_KP5, 0x65, false, 0x65},
    HostKey{"Kp6", 0, KEY_KP6, 0x66, false, 0x66},
    HostKey{"Kp7", 0, KEY_KP7, 0x67, false, 0x67},
    HostKey{"Kp8", 0, KEY_KP8, 0x68, false, 0x68},
    HostKey{"Kp9", 0, KEY_KP9, 0x69, false, 0x69},
    // Media and application keys.
    HostKey{"Mute", 0, KEY_MUTE, 0xAD, true, 0xAD},
    HostKey{"VolumeDown", 0, KEY_VOLUMEDOWN, 0xAE, true, 0xAE},
    HostKey{"VolumeUp", 0, KEY_VOLUMEUP, 0xAF, true, 0xAF},
    HostKey{"NextTrack", 0, KEY_NEXTSONG, 0xB0, true, 0xB0},
    HostKey{"PreviousTrack", 0, KEY_PREVIOUSSONG, 0xB1, true, 0xB1},
    HostKey{"MediaStop", 0, KEY_STOPCD, 0xB2, true, 0xB2},
    HostKey{"PlayPause", 0, KEY_PLAYPAUSE, 0xB3, true, 0xB3},
    HostKey{"MediaSelect", 0, KEY_MEDIA, 0xB5, true, 0xB5},
    HostKey{"Mail", 0, KEY_MAIL, 0xB4, true, 0xB4},
    HostKey{"MyComputer", 0, KEY_COMPUTER, 0xB6, true, 0xB6},
    HostKey{"Calculator", 0, KEY_CALC, 0xB7, true, 0xB7},
    HostKey{"WwwBack", 0, KEY_BACK, 0xA6, true, 0xA6},
    HostKey{"WwwForward", 0, KEY_FORWARD, 0xA7, true, 0xA7},
    HostKey{"WwwRefresh", 0, KEY_REFRESH, 0xA8, true, 0xA8},
    HostKey{"WwwStop", 0, KEY_STOP, 0xA9, true, 0xA9},
    HostKey{"WwwSearch", 0, KEY_SEARCH, 0xAA, true, 0xAA},
    HostKey{"WwwFavorites", 0, KEY_BOOKMARKS, 0xAB, true, 0xAB},
    HostKey{"WwwHome", 0, KEY_HOMEPAGE, 0xAC, true, 0xAC},
    HostKey{"Sleep", 0, KEY_SLEEP, 0x5F, true, 0x5F},
    HostKey{"Play", 0, KEY_PLAY, 0xFA, false, 0xFA},
};
// clang-format on

} // namespace tr60::test
