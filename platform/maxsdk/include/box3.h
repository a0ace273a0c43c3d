// Axis-aligned box. The empty box has pmin at +1e30 and pmax at -1e30 on every axis, so that
// the first point added becomes both corners.
#pragma once

#include "point3.h"

class Matrix3;

class Box3 {
public:
    Point3 pmin;
    Point3 pmax;

    Box3() { Init(); }
    Box3(const Point3& p, const Point3& q) : pmin(p), pmax(q) {}

    void Init();
    // Empty when any axis has pmin > pmax.
    bool IsEmpty() const;

    // Grow to contain the point / the other box (an empty box adds nothing).
    Box3& operator+=(const Point3& p);
    Box3& operator+=(const Box3& b);

    Point3 Min() const { return pmin; }
    Point3 Max() const { return pmax; }
    Point3 Center() const { return (pmin + pmax) * 0.5f; }
    Point3 Width() const { return pmax - pmin; }
    // Corner i: bit 0 picks x of pmax, bit 1 picks y of pmax, bit 2 picks z of pmax.
    Point3 operator[](int i) const;
    // Inclusive of the faces; an empty box contains nothing.
    bool Contains(const Point3& p) const;

    // Scale about the centre by s (each extent becomes s times as long); empty stays empty.
    void Scale(float s);
    // Move every face outwards by s; empty stays empty.
    void EnlargeBy(float s);

    // The box around the eight corners transformed as points by tm; empty stays empty.
    Box3 operator*(const Matrix3& tm) const;
};
