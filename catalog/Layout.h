// Look-ups in the keyboard's key table (catalog/KeyTable.h): a key's entry by
// number or by a point on the keyboard picture.
//
// Tables indexed by key number have 85 rows so the number is the index; row 0
// is no key.
#pragma once

#include <span>

#include "catalog/KeyTable.h"

namespace tr60 {

inline constexpr int kKeyRows = kKeyCount + 1; // row 0 belongs to no key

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
