#include "decompose_matrix.h"

#include <cmath>

#include "object/axis_length.h"

namespace {

const float kSnapEps = 1e-6f;
const double kGimbalEps = 1e-6;

struct Vec {
    float x, y, z;
};

Vec Row(const float rows[9], int i)
{
    return Vec{rows[3 * i], rows[3 * i + 1], rows[3 * i + 2]};
}

float Dot(const Vec& a, const Vec& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vec Cross(const Vec& a, const Vec& b)
{
    return Vec{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

Vec Minus(const Vec& a, float s, const Vec& b)
{
    return Vec{a.x - s * b.x, a.y - s * b.y, a.z - s * b.z};
}

Vec Divided(const Vec& a, float s)
{
    return Vec{a.x / s, a.y / s, a.z / s};
}

Vec Negated(const Vec& a)
{
    return Vec{-a.x, -a.y, -a.z};
}

float Length(const Vec& a)
{
    return AxisLengthAsFloat(a.x, a.y, a.z);
}

float SnapSmall(float value)
{
    return std::fabs(value) < kSnapEps ? 0.0f : value;
}

float SnapUnit(float value)
{
    if (std::fabs(std::fabs(value) - 1.0f) < kSnapEps) return value < 0.0f ? -1.0f : 1.0f;
    return value;
}

// One Gram-Schmidt step: the residual's length and unit direction. A residual of length zero (or not finite)
// has no direction; the row then gets scale 0.
struct Axis {
    Vec dir{0.0f, 0.0f, 0.0f};
    float length = 0.0f;
    bool found = false;
};

Axis AxisOf(const Vec& residual)
{
    Axis axis;
    const float length = Length(residual);
    if (!(length > 0.0f) || !std::isfinite(length)) return axis;
    axis.dir = Divided(residual, length);
    axis.length = length;
    axis.found = true;
    return axis;
}

// A shear projection divided by its row's scale; a quotient that overflows makes the row degenerate.
void NormaliseShears(Axis& axis, float* shears[], int count)
{
    if (axis.found) {
        bool finite = true;
        for (int i = 0; i < count; ++i) finite = finite && std::isfinite(*shears[i] / axis.length);
        if (finite) {
            for (int i = 0; i < count; ++i) *shears[i] = *shears[i] / axis.length;
            return;
        }
        axis = Axis();
    }
    for (int i = 0; i < count; ++i) *shears[i] = 0.0f;
}

// Normalised so that no component exceeds 1 in magnitude, which asin relies on.
Vec UnitCross(const Vec& a, const Vec& b)
{
    const Vec c = Cross(a, b);
    return Divided(c, Length(c));
}

// Any unit vector perpendicular to the unit vector a.
Vec Perpendicular(const Vec& a)
{
    return UnitCross(a, std::fabs(a.x) < 0.9f ? Vec{1.0f, 0.0f, 0.0f} : Vec{0.0f, 1.0f, 0.0f});
}

// Gives the degenerate axes directions that complete a right-handed orthonormal basis.
void CompleteBasis(Axis& x, Axis& y, Axis& z)
{
    if (!x.found && !y.found && !z.found) {
        x.dir = Vec{1.0f, 0.0f, 0.0f};
        x.found = true;
    }
    if (x.found && !y.found && !z.found) { y.dir = Perpendicular(x.dir); y.found = true; }
    if (y.found && !z.found && !x.found) { z.dir = Perpendicular(y.dir); z.found = true; }
    if (z.found && !x.found && !y.found) { x.dir = Perpendicular(z.dir); x.found = true; }
    if (!x.found) x.dir = UnitCross(y.dir, z.dir);
    if (!y.found) y.dir = UnitCross(z.dir, x.dir);
    if (!z.found) z.dir = UnitCross(x.dir, y.dir);
}

} // namespace

void decomposeMatrix(const float rows[9], float rotation[3], float scale[3], float shear[3])
{
    const Vec r0 = Row(rows, 0);
    const Vec r1 = Row(rows, 1);
    const Vec r2 = Row(rows, 2);

    Axis x = AxisOf(r0);
    float hxy = x.found ? SnapSmall(Dot(x.dir, r1)) : 0.0f;
    Axis y = AxisOf(Minus(r1, hxy, x.dir));
    float hxz = x.found ? SnapSmall(Dot(x.dir, r2)) : 0.0f;
    const Vec r2a = Minus(r2, hxz, x.dir);
    float hyz = y.found ? SnapSmall(Dot(y.dir, r2a)) : 0.0f;
    Axis z = AxisOf(Minus(r2a, hyz, y.dir));

    float* yShears[] = {&hxy};
    NormaliseShears(y, yShears, 1);
    float* zShears[] = {&hxz, &hyz};
    NormaliseShears(z, zShears, 2);
    float sx = x.length, sy = y.length, sz = z.length;
    CompleteBasis(x, y, z);

    Vec ux = x.dir, uy = y.dir, uz = z.dir;
    if (!(Dot(ux, Cross(uy, uz)) >= 0.0f)) {
        sx = -sx; sy = -sy; sz = -sz;
        ux = Negated(ux); uy = Negated(uy); uz = Negated(uz);
    }

    // A unit row's component can still round past 1 (the square root of a subnormal square comes out short);
    // asin would give NaN there.
    float ry = std::asin(std::fmin(1.0f, std::fmax(-1.0f, -ux.z)));
    float rx = 0.0f;
    float rz = 0.0f;
    if (std::fabs(static_cast<double>(std::cos(ry))) > kGimbalEps) {
        rx = std::atan2(uy.z, uz.z);
        rz = std::atan2(ux.y, ux.x);
    } else {
        rx = std::atan2(uy.x, uy.y);
    }

    rx = SnapSmall(rx);
    sx = SnapUnit(sx);
    ry = SnapSmall(ry);
    sy = SnapUnit(sy);
    rz = SnapSmall(rz);
    sz = SnapUnit(sz);

    rotation[0] = rx; rotation[1] = ry; rotation[2] = rz;
    scale[0] = sx; scale[1] = sy; scale[2] = sz;
    shear[0] = hxy; shear[1] = hxz; shear[2] = hyz;
}
