#include "app/SkinRules.h"

#include "model/ConfigContext.h"

namespace tr60 {

const std::string& textFor(const LanguageTexts& texts, const std::string& language)
{
    static const std::string empty;
    const auto found = texts.find(language);
    return found == texts.end() ? empty : found->second;
}

SkinElement pictureElement(int identifier, Rect rectangle)
{
    SkinElement element;
    element.identifier = identifier;
    element.rectangle = rectangle;
    return element;
}

SkinElement textElement(int identifier, Rect rectangle, std::string zh, std::string en)
{
    SkinElement element;
    element.identifier = identifier;
    element.rectangle = rectangle;
    element.textOnly = true;
    element.label = {{kLanguageChinese, std::move(zh)}, {kLanguageEnglish, std::move(en)}};
    return element;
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
