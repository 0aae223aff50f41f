#include "backlight/BacklightKeys.h"

#include <QPainter>

#include <algorithm>

#include "app/SkinRules.h"

namespace tr60 {
namespace {

constexpr int kFrameWidth = 2;
// Text elements take identifiers that no click uses.
constexpr int kFirstCaptionId = 60;

} // namespace

Rect backlightKeyRect(int key)
{
    return res::kBacklightKeys.at(static_cast<std::size_t>(key - 1));
}

void fillBacklightElements(std::vector<SkinElement>& elements, std::span<const res::Element> buttons,
                           std::span<const res::Caption> captions)
{
    std::size_t slot = placeCaptions(elements, placeButtons(elements, 0, buttons), captions, kFirstCaptionId);
    for (int key = 1; key <= kKeyCount; ++key) {
        SkinElement& item = elements.at(slot++);
        item = pictureElement(elementIdOfKey(key), backlightKeyRect(key));
        item.keyNumber = key;
    }
}

Rect backlightKeyboardArea()
{
    Rect area = backlightKeyRect(1);
    for (int key = 2; key <= kKeyCount; ++key) {
        const Rect r = backlightKeyRect(key);
        area = {std::min(area.left, r.left), std::min(area.top, r.top), std::max(area.right, r.right),
                std::max(area.bottom, r.bottom)};
    }
    return {area.left - kFrameWidth, area.top - kFrameWidth, area.right + kFrameWidth,
            area.bottom + kFrameWidth};
}

void paintKeyFrame(QPainter& painter, Rect key, const QColor& colour)
{
    const int w = key.width();
    const int h = key.height();
    painter.fillRect(key.left - kFrameWidth, key.top - kFrameWidth, kFrameWidth, h + 2 * kFrameWidth, colour);
    painter.fillRect(key.right, key.top - kFrameWidth, kFrameWidth, h + 2 * kFrameWidth, colour);
    painter.fillRect(key.left, key.top - kFrameWidth, w, kFrameWidth, colour);
    painter.fillRect(key.left, key.bottom, w, kFrameWidth, colour);
}

QColor toQColor(const KeyColour& colour)
{
    return QColor(colour.red & 0xFF, colour.green & 0xFF, colour.blue & 0xFF);
}

KeyColour toKeyColour(const QColor& colour)
{
    const QColor rgb = colour.toRgb();
    return {rgb.red(), rgb.green(), rgb.blue()};
}

} // namespace tr60
