// What the two backlight dialogs share: the 84 key elements at their places
// on the backlight pictures, the colour frame drawn just outside a key, and
// the conversions between a key's colour and the screen's.
#pragma once

#include <QColor>

#include <span>
#include <vector>

#include "app/SkinElement.h"
#include "model/BacklightColourTable.h"
#include "resources/PictureLayout.h"

class QPainter;

namespace tr60 {

// Fills a backlight window's element array in its order: the buttons, the
// captions as text elements, then the 84 keys (identifier 99 + key number,
// the key number, the key's rectangle on the backlight pictures).
void fillBacklightElements(std::vector<SkinElement>& elements, std::span<const res::Element> buttons,
                           std::span<const res::Caption> captions);

// The rectangle of key `key` (1..84) on the backlight pictures.
Rect backlightKeyRect(int key);

// The part of the picture the keys (with their frames) cover.
Rect backlightKeyboardArea();

// The 2-pixel frame just outside `key`: strips left and right reaching 2
// pixels above and below, strips above and below as wide as the key.
void paintKeyFrame(QPainter& painter, Rect key, const QColor& colour);

QColor toQColor(const KeyColour& colour);
KeyColour toKeyColour(const QColor& colour);

} // namespace tr60
