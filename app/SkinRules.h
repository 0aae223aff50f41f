// The rules every skinned window shares for its place and the pointer:
// where it opens, which element a point belongs to, what the window answers
// to the hit test, and which hover flags change. Plain data in, plain data
// out, so the rules can be checked without a window.
#pragma once

#include <functional>
#include <span>
#include <vector>

#include "app/SkinElement.h"

namespace tr60 {

// The hit-test answers of a skinned window.
enum class HitCode : int {
    client = 1,       // over a picture element
    caption = 2,      // the body: a press drags the window
    right = 11,       // the 6-pixel band at the right edge
    bottom = 15,      // the 6-pixel band at the bottom edge
    bottomRight = 17, // where both bands meet
};

inline constexpr int kSizingBand = 6;

// Where a window of the size given opens on the screen: centred, halved
// toward zero; a window larger than the screen keeps its top left corner on
// it, so its commands and its edges stay where the user can reach them.
Rect openingPlace(Rect screen, int width, int height);

// Which elements take part in hit testing. Windows with pages keep only the
// current page's items (identifier / 100 == page) and everything below 100.
using ElementFilter = std::function<bool(const SkinElement&)>;

// True for every element (windows without pages).
bool everyElement(const SkinElement&);
// The filter of a window with pages.
ElementFilter pageFilter(int currentPage);

// True when the element takes part in hit testing and clicks at all.
bool isLivePicture(const SkinElement& element, const ElementFilter& live);

struct HitResult {
    HitCode code = HitCode::caption;
    std::vector<Rect> invalidated; // rectangles whose hover flag changed
};

// The hit test: updates every live picture element's hover flag for the
// point (client coordinates) and answers for a client area of the size given.
HitResult hitTest(std::span<SkinElement> elements, int x, int y, int clientWidth, int clientHeight,
                  const ElementFilter& live = everyElement);

// The band rule for a point outside every element.
HitCode bandAt(int x, int y, int clientWidth, int clientHeight);

// The element a button release at the point acts on: the first live picture
// element in array order whose rectangle holds it; null for none.
const SkinElement* clickTarget(std::span<const SkinElement> elements, int x, int y,
                               const ElementFilter& live = everyElement);

} // namespace tr60
