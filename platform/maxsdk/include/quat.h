// Rotations as quaternion and as axis with angle.
//
// Our stand-in uses one rotation sense throughout: Quat(AngAxis(axis, a)) is
// (axis * sin(a/2), cos(a/2)), and Matrix3::SetRotate of either gives the same matrix as the
// right-handed RotateX/Y/Z (see matrix3.h). Going Matrix3 -> Quat -> AngAxis gives back the axis
// and the angle that SetRotate was given, with the angle in [0, pi] (an angle above pi comes back
// as the opposite axis with 2 pi minus the angle). The identity gives angle 0 about the X axis.
#pragma once

#include "point3.h"

class Matrix3;
class Quat;

class AngAxis {
public:
    Point3 axis;        // unit axis
    float angle = 0.0f; // radians

    AngAxis() : axis(1.0f, 0.0f, 0.0f) {}
    // The axis is normalised where a rotation is built from it; a zero axis means no rotation.
    AngAxis(const Point3& a, float ang) : axis(a), angle(ang) {}
    explicit AngAxis(const Quat& q);
    explicit AngAxis(const Matrix3& m);

    void Set(const Point3& a, float ang) { axis = a; angle = ang; }
};

class Quat {
public:
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 1.0f;

    Quat() = default;  // the identity
    Quat(float X, float Y, float Z, float W) : x(X), y(Y), z(Z), w(W) {}
    // From the 3x3 part of m, which should be a rotation; the result is normalised.
    explicit Quat(const Matrix3& m);
    explicit Quat(const AngAxis& aa);

    void Identity() { x = y = z = 0.0f; w = 1.0f; }
    bool IsIdentity() const { return x == 0.0f && y == 0.0f && z == 0.0f && w == 1.0f; }
    // Scale to unit length; a zero quaternion becomes the identity.
    Quat& Normalize();
    // The pure rotation matrix of this (normalised) quaternion.
    void MakeMatrix(Matrix3& m) const;

    bool operator==(const Quat& q) const { return x == q.x && y == q.y && z == q.z && w == q.w; }
    bool operator!=(const Quat& q) const { return !(*this == q); }
};
