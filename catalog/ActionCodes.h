// Action codes: the keyboard's own numbers for keys and functions.
//
// Codes 1..159 and 199 name something; 0, 160..198 and above 199 name
// nothing. The program meets keys as virtual-key values (Windows codes plus
// the program's values above 255); the code table pairs the two.
#pragma once

#include <span>

namespace tr60 {

inline constexpr int kCodeTableSize = 1024; // vkToCode / codeToVk entries

inline constexpr int kPowerCodeFirst = 75; // "Wake Up", "Sleep", "Power"
inline constexpr int kPowerCodeLast = 77;
inline constexpr int kMultimediaCodeFirst = 108;
inline constexpr int kMultimediaCodeLast = 125;
inline constexpr int kMouseCodeFirst = 126;
inline constexpr int kMouseCodeLast = 134;
inline constexpr int kFunctionCodeFirst = 135;
inline constexpr int kFunctionCodeLast = 159;
inline constexpr int kMouseKeyLeftCode = 130;
inline constexpr int kFnCode = 156;
// Not a code the keyboard takes: sent as two "Mouse Key Left" (0x82) codes.
inline constexpr int kDoubleClickCode = 199;

// Assignment modes of a key cell.
enum AssignmentMode : int {
    kModeNone = 0,
    kModeSingle = 1,
    kModeCombo = 2,
    kModeMacro = 3,
    kModeEmulation = 4,
    kModeMultimedia = 5,
    kModeMouse = 6,
    kModeFunction = 7,
    kModePower = 8,
};
inline constexpr int kModeCount = 9;

// The mode an action code falls in. Code 0 (and every unlisted code) is a
// single key, so callers check for 0 first.
constexpr int category(int code)
{
    if (code >= kMultimediaCodeFirst && code <= kMultimediaCodeLast)
        return kModeMultimedia;
    if (code >= kMouseCodeFirst && code <= kMouseCodeLast)
        return kModeMouse;
    if (code >= kFunctionCodeFirst && code <= kFunctionCodeLast)
        return kModeFunction;
    if (code >= kPowerCodeFirst && code <= kPowerCodeLast)
        return kModePower;
    if (code == kDoubleClickCode)
        return kModeMouse;
    return kModeSingle;
}

struct CodePair {
    int code = 0;
    int vk = 0;
};

// Every (action code, virtual-key value) pair, in code order.
std::span<const CodePair> actionCodePairs();

} // namespace tr60
