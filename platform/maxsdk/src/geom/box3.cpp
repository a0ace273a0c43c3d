/*
 * Keeps an axis-aligned box as min and max corners. Init empties it with inverted huge extents, so
 * the first added point sets both corners. Merging, scaling, enlarging and transforming all leave
 * an empty box as it is.
 */
#include "box3.h"

#include <algorithm>

#include "matrix3.h"

namespace {
constexpr float kEmptyExtent = 1e30f;
}

void Box3::Init() {
    pmin = Point3(kEmptyExtent, kEmptyExtent, kEmptyExtent);
    pmax = Point3(-kEmptyExtent, -kEmptyExtent, -kEmptyExtent);
}

bool Box3::IsEmpty() const { return pmin.x > pmax.x || pmin.y > pmax.y || pmin.z > pmax.z; }

Box3& Box3::operator+=(const Point3& p) {
    for (int a = 0; a < 3; ++a) {
        pmin[a] = std::min(pmin[a], p[a]);
        pmax[a] = std::max(pmax[a], p[a]);
    }
    return *this;
}

Box3& Box3::operator+=(const Box3& b) {
    if (!b.IsEmpty()) {
        *this += b.pmin;
        *this += b.pmax;
    }
    return *this;
}

Point3 Box3::operator[](int i) const {
    // Bit 0 picks x, bit 1 picks y and bit 2 picks z from pmax, otherwise from pmin; for example,
    // corner 5 is (pmax.x, pmin.y, pmax.z).
    return Point3((i & 1) ? pmax.x : pmin.x, (i & 2) ? pmax.y : pmin.y, (i & 4) ? pmax.z : pmin.z);
}

bool Box3::Contains(const Point3& p) const {
    for (int a = 0; a < 3; ++a)
        if (p[a] < pmin[a] || p[a] > pmax[a]) return false;
    return true;
}

void Box3::Scale(float s) {
    if (IsEmpty()) return;
    const Point3 c = Center();
    const Point3 half = Width() * (0.5f * s);
    pmin = c - half;
    pmax = c + half;
}

void Box3::EnlargeBy(float s) {
    if (IsEmpty()) return;
    const Point3 d(s, s, s);
    pmin -= d;
    pmax += d;
}

Box3 Box3::operator*(const Matrix3& tm) const {
    Box3 out;
    if (IsEmpty()) return out;
    // All eight corners are transformed and re-bounded, so a rotated box is fully enclosed rather
    // than just having two corners moved.
    for (int i = 0; i < 8; ++i) out += (*this)[i] * tm;
    return out;
}
