// The keyboard's 84 keys: number, label and rectangle on the keyboard picture.
//
// A key number (1..84) runs row by row from "Esc" to "Right". Tables indexed
// by key number have 85 rows so the number is the index; row 0 is no key.
// Rectangles are in pixels of the main window's client area; right and
// bottom are exclusive.
#pragma once

#include <span>

#include "catalog/Rect.h"

namespace tr60 {

inline constexpr int kKeyCount = 84;
inline constexpr int kKeyRows = kKeyCount + 1; // row 0 belongs to no key

struct KeyLayout {
    int key = 0;            // 1..84
    const char* label = ""; // the same text in both languages
    Rect rect;
};

// All 84 entries in key-number order.
std::span<const KeyLayout, kKeyCount> keyLayouts();

// The entry of a key number, or null outside 1..84.
const KeyLayout* layoutOf(int key);

// The key whose rectangle holds the point (first in key-number order), or 0.
int keyAt(int x, int y);

// A key's button among the main window's elements: every element above 99
// is a key.
inline constexpr int kFirstKeyElementId = 100;
constexpr int elementIdOfKey(int key)
{
    return key + 99;
}
// The key number of an element id, or 0 when the element is not a key.
constexpr int keyOfElementId(int id)
{
    return id >= kFirstKeyElementId && id <= kKeyCount + 99 ? id - 99 : 0;
}

} // namespace tr60
