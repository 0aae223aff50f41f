#include "app/SkinRules.h"

#include <algorithm>

namespace tr60 {

SkinElement pictureElement(int identifier, Rect rectangle)
{
    SkinElement element;
    element.identifier = identifier;
    element.rectangle = rectangle;
    return element;
}

SkinElement textElement(int identifier, Rect rectangle, Bilingual label)
{
    SkinElement element;
    element.identifier = identifier;
    element.rectangle = rectangle;
    element.textOnly = true;
    element.label = label;
    return element;
}

std::size_t placeButtons(std::span<SkinElement> table, std::size_t at, std::span<const res::Element> buttons)
{
    for (const res::Element& button : buttons)
        table[at++] = pictureElement(button.id, button.rect);
    return at;
}

std::size_t placeCaptions(std::span<SkinElement> table, std::size_t at,
                          std::span<const res::Caption> captions, int firstOwnId)
{
    for (const res::Caption& caption : captions) {
        const auto labelled =
            std::find_if(table.begin(), table.begin() + static_cast<std::ptrdiff_t>(at),
                         [&caption](const SkinElement& element) {
                             return caption.id > 0 && element.identifier == caption.id && element.isPicture();
                         });
        if (labelled != table.begin() + static_cast<std::ptrdiff_t>(at))
            labelled->label = caption.text;
        else if (caption.id <= 0 && firstOwnId > 0)
            table[at++] = textElement(firstOwnId++, caption.rect, caption.text);
        else
            table[at++] = textElement(caption.id, caption.rect, caption.text);
    }
    return at;
}

bool everyElement(const SkinElement&)
{
    return true;
}

ElementFilter pageFilter(int currentPage)
{
    return [currentPage](const SkinElement& element) {
        return element.identifier < 100 || element.identifier / 100 == currentPage;
    };
}

bool isLivePicture(const SkinElement& element, const ElementFilter& live)
{
    return element.inUse() && element.isPicture() && live(element);
}

HitCode bandAt(int x, int y, int clientWidth, int clientHeight)
{
    const bool inRightBand = x > clientWidth - kSizingBand;
    const bool inBottomBand = y > clientHeight - kSizingBand;
    if (inRightBand)
        return inBottomBand ? HitCode::bottomRight : HitCode::right;
    if (inBottomBand)
        return HitCode::bottom;
    return HitCode::caption;
}

Rect openingPlace(Rect screen, int width, int height)
{
    const int left = std::max(screen.left, screen.left + (screen.width() - width) / 2);
    const int top = std::max(screen.top, screen.top + (screen.height() - height) / 2);
    return {left, top, left + width, top + height};
}

HitResult hitTest(std::span<SkinElement> elements, int x, int y, int clientWidth, int clientHeight,
                  const ElementFilter& live)
{
    HitResult result;
    bool overElement = false;
    for (SkinElement& element : elements) {
        if (!isLivePicture(element, live))
            continue;
        const bool inside = element.rectangle.contains(x, y);
        overElement = overElement || inside;
        if (inside != element.hover) {
            element.hover = inside;
            result.invalidated.push_back(element.rectangle);
        }
    }
    result.code = overElement ? HitCode::client : bandAt(x, y, clientWidth, clientHeight);
    return result;
}

const SkinElement* clickTarget(std::span<const SkinElement> elements, int x, int y, const ElementFilter& live)
{
    for (const SkinElement& element : elements) {
        if (isLivePicture(element, live) && element.rectangle.contains(x, y))
            return &element;
    }
    return nullptr;
}

} // namespace tr60
