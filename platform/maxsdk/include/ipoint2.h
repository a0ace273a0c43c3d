// Two-component integer point: window and viewport pixel positions.
#pragma once

class IPoint2 {
public:
    // Both components start at zero, so a default IPoint2 is the window's top left pixel.
    int x = 0, y = 0;

    constexpr IPoint2() = default;
    constexpr IPoint2(int X, int Y) : x(X), y(Y) {}

    constexpr IPoint2 operator+(const IPoint2& p) const { return IPoint2(x + p.x, y + p.y); }
    // Component by component, e.g. (5,7) - (2,3) gives (3,4), the offset between two pixels.
    constexpr IPoint2 operator-(const IPoint2& p) const { return IPoint2(x - p.x, y - p.y); }
    constexpr bool operator==(const IPoint2& p) const { return x == p.x && y == p.y; }
    constexpr bool operator!=(const IPoint2& p) const { return !(*this == p); }
};
