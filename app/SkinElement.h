// SkinElement: one drawable, possibly clickable element of a skinned window.
//
// Every skinned window holds a fixed array of these. A slot whose identifier
// is 0 or less is empty: it is neither drawn, hit-tested nor clicked.
// Picture elements take their look from the window's hover and active
// pictures at their rectangle; text elements draw their label and never take
// the pointer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "catalog/Rect.h"
#include "platform/Bilingual.h"
#include "resources/PictureLayout.h"

namespace tr60 {

// A colour as the keyboard's tables write it: red in the lowest byte.
constexpr std::uint32_t rgb(int red, int green, int blue)
{
    return static_cast<std::uint32_t>(red & 0xFF) | (static_cast<std::uint32_t>(green & 0xFF) << 8) |
           (static_cast<std::uint32_t>(blue & 0xFF) << 16);
}

// A colour of the picture tables (a colour key) as such a value.
constexpr std::uint32_t rgb(res::Rgb colour)
{
    return rgb(colour.red, colour.green, colour.blue);
}

inline constexpr std::uint32_t kDefaultTextColour = rgb(200, 200, 200);
inline constexpr int kDefaultFontIndex = 13;

// An element without a text: empty in both languages.
inline constexpr Bilingual kNoText{"", ""};

struct SkinElement {
    int identifier = -1;
    Bilingual label = kNoText;
    Bilingual tip = kNoText; // for windows that show tooltips
    Rect rectangle{-1, -1, -1, -1};
    std::uint32_t textColour = kDefaultTextColour;
    std::uint32_t activeTextColour = kDefaultTextColour;
    int keyNumber = -1;
    int value = -1;
    bool active = false;
    bool textOnly = false;
    bool windowFlag = true;
    bool hover = false;
    int fontIndex = kDefaultFontIndex;

    bool inUse() const { return identifier > 0; }
    bool isPicture() const { return !textOnly; }
};

// A picture element with the given identifier and rectangle.
SkinElement pictureElement(int identifier, Rect rectangle);
// A text element with its label.
SkinElement textElement(int identifier, Rect rectangle, Bilingual label);

// Windows build their tables from the picture layout: these fill `table`
// from slot `at` on and give the next free slot. A caption whose
// identifier names a picture element already in the table becomes that
// element's label (the window draws it); every other caption becomes a
// text element. Captions the layout leaves unnumbered (id 0) are numbered
// from `firstOwnId` on when it is positive, so that they are drawn.
std::size_t placeButtons(std::span<SkinElement> table, std::size_t at, std::span<const res::Element> buttons);
std::size_t placeCaptions(std::span<SkinElement> table, std::size_t at,
                          std::span<const res::Caption> captions, int firstOwnId = 0);

} // namespace tr60
