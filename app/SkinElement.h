// SkinElement: one drawable, possibly clickable element of a skinned window.
//
// Every skinned window holds a fixed array of these. A slot whose identifier
// is 0 or less is empty: it is neither drawn, hit-tested nor clicked.
// Picture elements take their look from the window's hover and active
// pictures at their rectangle; text elements draw their label and never take
// the pointer.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "catalog/Layout.h"

namespace tr60 {

// A colour as the keyboard's tables write it: red in the lowest byte.
constexpr std::uint32_t rgb(int red, int green, int blue)
{
    return static_cast<std::uint32_t>(red & 0xFF) | (static_cast<std::uint32_t>(green & 0xFF) << 8) |
           (static_cast<std::uint32_t>(blue & 0xFF) << 16);
}

inline constexpr std::uint32_t kDefaultTextColour = rgb(200, 200, 200);
inline constexpr int kDefaultFontIndex = 13;

using LanguageTexts = std::map<std::string, std::string>;

// The text for `language`, "" when the map has none.
const std::string& textFor(const LanguageTexts& texts, const std::string& language);

struct SkinElement {
    int identifier = -1;
    LanguageTexts label{{"en", "Unused"}};
    LanguageTexts tip{{"en", "Unused"}};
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
// A text element with its Chinese and English label.
SkinElement textElement(int identifier, Rect rectangle, std::string zh, std::string en);

} // namespace tr60
