// Three-component float vector: positions, directions and colours.
// operator% is the dot product and operator^ the cross product, as in the host SDK.
#pragma once

#include <cmath>
#include <cstddef>

class Point3 {
public:
    float x = 0.0f, y = 0.0f, z = 0.0f;

    constexpr Point3() = default;
    // One float constructor, so that mixed int, float and double arguments convert without ambiguity.
    constexpr Point3(float X, float Y, float Z) : x(X), y(Y), z(Z) {}

    // Component i: 0 = x, 1 = y, 2 = z.
    float& operator[](int i) { return (&x)[i]; }
    const float& operator[](int i) const { return (&x)[i]; }

    constexpr Point3 operator-() const { return Point3(-x, -y, -z); }
    constexpr Point3 operator+(const Point3& p) const { return Point3(x + p.x, y + p.y, z + p.z); }
    constexpr Point3 operator-(const Point3& p) const { return Point3(x - p.x, y - p.y, z - p.z); }
    constexpr Point3 operator*(float f) const { return Point3(x * f, y * f, z * f); }
    constexpr Point3 operator/(float f) const { return Point3(x / f, y / f, z / f); }
    // Component by component.
    constexpr Point3 operator*(const Point3& p) const { return Point3(x * p.x, y * p.y, z * p.z); }

    Point3& operator+=(const Point3& p) { x += p.x; y += p.y; z += p.z; return *this; }
    Point3& operator-=(const Point3& p) { x -= p.x; y -= p.y; z -= p.z; return *this; }
    Point3& operator*=(float f) { x *= f; y *= f; z *= f; return *this; }
    Point3& operator/=(float f) { x /= f; y /= f; z /= f; return *this; }

    constexpr bool operator==(const Point3& p) const { return x == p.x && y == p.y && z == p.z; }
    constexpr bool operator!=(const Point3& p) const { return !(*this == p); }

    // Dot product.
    constexpr float operator%(const Point3& p) const { return x * p.x + y * p.y + z * p.z; }
    // Cross product (right-handed: X ^ Y == Z).
    constexpr Point3 operator^(const Point3& p) const {
        return Point3(y * p.z - z * p.y, z * p.x - x * p.z, x * p.y - y * p.x);
    }

    Point3& Set(float X, float Y, float Z) { x = X; y = Y; z = Z; return *this; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    float LengthSquared() const { return x * x + y * y + z * z; }

    static const Point3 Origin;
    static const Point3 XAxis;
    static const Point3 YAxis;
    static const Point3 ZAxis;
};

static_assert(sizeof(Point3) == 3 * sizeof(float) && offsetof(Point3, z) == 2 * sizeof(float),
              "Point3 is three packed floats: rows of Matrix3 and vertex arrays rely on it");

inline constexpr Point3 Point3::Origin{0.0f, 0.0f, 0.0f};
inline constexpr Point3 Point3::XAxis{1.0f, 0.0f, 0.0f};
inline constexpr Point3 Point3::YAxis{0.0f, 1.0f, 0.0f};
inline constexpr Point3 Point3::ZAxis{0.0f, 0.0f, 1.0f};

constexpr Point3 operator*(float f, const Point3& p) { return p * f; }

inline float Length(const Point3& p) { return p.Length(); }
inline float LengthSquared(const Point3& p) { return p.LengthSquared(); }
constexpr float DotProd(const Point3& a, const Point3& b) { return a % b; }
constexpr Point3 CrossProd(const Point3& a, const Point3& b) { return a ^ b; }

// Unit vector along p; the zero vector stays zero (no division by zero, no NaN).
inline Point3 Normalize(const Point3& p) {
    const float len = p.Length();
    return len > 0.0f ? p / len : p;
}

// The host's fast variant; here the same as Normalize.
inline Point3 FNormalize(const Point3& p) { return Normalize(p); }
