// Two-component float vector (screen and texture coordinates).
#pragma once

// Holds an x, y pair with component access, addition, subtraction, scaling and exact equality.
// operator[] returns x for index 0 and y for any other index, so index 5 reads y instead of going
// out of range.
class Point2 {
public:
    float x = 0.0f, y = 0.0f;

    constexpr Point2() = default;
    constexpr Point2(float X, float Y) : x(X), y(Y) {}

    float& operator[](int i) { return i == 0 ? x : y; }
    const float& operator[](int i) const { return i == 0 ? x : y; }

    constexpr Point2 operator+(const Point2& p) const { return Point2(x + p.x, y + p.y); }
    constexpr Point2 operator-(const Point2& p) const { return Point2(x - p.x, y - p.y); }
    constexpr Point2 operator*(float f) const { return Point2(x * f, y * f); }
    constexpr bool operator==(const Point2& p) const { return x == p.x && y == p.y; }
    constexpr bool operator!=(const Point2& p) const { return !(*this == p); }
};
