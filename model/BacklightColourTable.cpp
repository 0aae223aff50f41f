#include "model/BacklightColourTable.h"

namespace tr60 {

std::uint32_t KeyColour::colourValue() const
{
    const auto low = [](std::int32_t component) { return static_cast<std::uint32_t>(component) & 0xFFu; };
    return low(red) | (low(green) << 8) | (low(blue) << 16);
}

bool BacklightColourTable::setKey(int key, KeyColour colour)
{
    if (key < 1 || key > kKeyCount || (*this)[key] == colour)
        return false;
    (*this)[key] = colour;
    return true;
}

void BacklightColourTable::setAll(KeyColour colour)
{
    entries.fill(colour);
}

void BacklightColourTable::setDefault()
{
    entries.fill(KeyColour{});
}

void BacklightColourTable::setSelected(const std::array<bool, kKeyRows>& selected, KeyColour colour)
{
    for (std::size_t k = 0; k < entries.size(); ++k) {
        if (selected[k])
            entries[k] = colour;
    }
}

std::array<int, kLightArraySize> BacklightColourTable::toDeviceArray() const
{
    std::array<int, kLightArraySize> colours{};
    for (int key = 1; key <= kKeyCount; ++key) {
        const auto base = static_cast<std::size_t>(3 * (key - 1));
        colours[base] = (*this)[key].red;
        colours[base + 1] = (*this)[key].green;
        colours[base + 2] = (*this)[key].blue;
    }
    return colours;
}

void BacklightColourTable::fromDeviceArray(const int* colours)
{
    for (int key = 1; key <= kKeyCount; ++key) {
        const auto base = static_cast<std::size_t>(3 * (key - 1));
        (*this)[key] = KeyColour{colours[base], colours[base + 1], colours[base + 2]};
    }
}

} // namespace tr60
