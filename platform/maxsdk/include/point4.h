// Four-component float vector (colours with alpha, homogeneous points).
#pragma once

#include "point3.h"

// Four floats with exact component-wise equality; the Point3 constructor copies x, y and z and
// takes w separately, so Point4(p, 1.0f) is (p.x, p.y, p.z, 1).
class Point4 {
public:
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;

    constexpr Point4() = default;
    constexpr Point4(float X, float Y, float Z, float W) : x(X), y(Y), z(Z), w(W) {}
    constexpr Point4(const Point3& p, float W) : x(p.x), y(p.y), z(p.z), w(W) {}

    constexpr bool operator==(const Point4& p) const { return x == p.x && y == p.y && z == p.z && w == p.w; }
    constexpr bool operator!=(const Point4& p) const { return !(*this == p); }
};
