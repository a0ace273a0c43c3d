// Three-component integer point: a window position with a depth, as the graphics window's window-coordinate
// calls take it.
#pragma once

class IPoint3 {
public:
    int x = 0, y = 0, z = 0;

    constexpr IPoint3() = default;
    constexpr IPoint3(int X, int Y, int Z) : x(X), y(Y), z(Z) {}

    constexpr bool operator==(const IPoint3& p) const { return x == p.x && y == p.y && z == p.z; }
    constexpr bool operator!=(const IPoint3& p) const { return !(*this == p); }
};
