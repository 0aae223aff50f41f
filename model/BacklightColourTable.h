// One colour per key (Esc is 1 ... Right is 84); entry 0 is a spare that is
// never drawn, sent or saved. Components are stored as given (a profile may
// hold 300); every consumer uses only their low 8 bits.
#pragma once

#include <array>
#include <cstdint>

#include "catalog/Layout.h"

namespace tr60 {

struct KeyColour {
    std::int32_t red = 0;
    std::int32_t green = 0;
    std::int32_t blue = 0;

    // The screen's colour value: red in the lowest byte, then green, blue.
    std::uint32_t colourValue() const;
    friend bool operator==(const KeyColour&, const KeyColour&) = default;
};

// The array the device library takes and gives: key 1..84 in turn, red,
// green, blue; position 3(k-1)+c.
inline constexpr int kLightArraySize = 3 * kKeyCount; // 252
// Room the caller gives getKeyboardLightArea.
inline constexpr int kLightReadBufferSize = 256;

struct BacklightColourTable {
    std::array<KeyColour, kKeyRows> entries{};

    KeyColour& operator[](int key) { return entries[static_cast<std::size_t>(key)]; }
    const KeyColour& operator[](int key) const { return entries[static_cast<std::size_t>(key)]; }

    // Set one key (1..84); true when the entry changed.
    bool setKey(int key, KeyColour colour);
    // All 85 entries.
    void setAll(KeyColour colour);
    // Every key dark (all 85 entries).
    void setDefault();
    // Every entry whose selection flag is set (flags indexed 0..84).
    void setSelected(const std::array<bool, kKeyRows>& selected, KeyColour colour);

    // Entries 1..84 as the device library's 252-int array.
    std::array<int, kLightArraySize> toDeviceArray() const;
    // Entries 1..84 from the first 252 ints of `colours`; entry 0 untouched.
    void fromDeviceArray(const int* colours);

    friend bool operator==(const BacklightColourTable&, const BacklightColourTable&) = default;
};

static_assert(sizeof(BacklightColourTable) == sizeof(std::int32_t) * 3 * kKeyRows,
              "the table is copied as one block of 255 ints");

} // namespace tr60
