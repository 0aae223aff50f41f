// A rectangle in client pixels, the one shape every table and window uses
// for a place on a picture: left and top inclusive, right and bottom
// exclusive. Plain C++, so the catalogues, the picture tables and the
// windows share it.
#pragma once

namespace tr60 {

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;  // exclusive
    int bottom = 0; // exclusive

    constexpr int width() const { return right - left; }
    constexpr int height() const { return bottom - top; }
    constexpr bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

} // namespace tr60
