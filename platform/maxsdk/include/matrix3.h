// Affine transform with the host's row-vector convention: four rows of three floats, a point
// maps as p * M = p.x * row0 + p.y * row1 + p.z * row2 + row3, so row 3 is the translation and
// (p * A) * B == p * (A * B). Rotations are right-handed: a positive angle about an axis turns
// counterclockwise when looking down the axis towards the origin, e.g. X * RotateZMatrix(pi/2) == Y.
//
// The identity flags are a promise, not a description: a set flag guarantees that part of the
// matrix is the identity, a clear flag promises nothing. Row setters therefore clear flags and
// never set them; ValidateFlags recomputes them from the values.
#pragma once

#include <cstdint>

#include "point3.h"

class AngAxis;
class Quat;

constexpr uint32_t POS_IDENT = 1;  // row 3 is zero
constexpr uint32_t ROT_IDENT = 2;  // the 3x3 part has no rotation or shear (only a positive axis scale)
constexpr uint32_t SCL_IDENT = 4;  // the 3x3 part has no scale; only set together with ROT_IDENT
constexpr uint32_t MAT_IDENT = POS_IDENT | ROT_IDENT | SCL_IDENT;

class Matrix3 {
public:
    // All rows zero, flags 0.
    Matrix3() = default;
    // Non-zero: the identity; zero: all rows zero with flags 0.
    explicit Matrix3(int identity);
    Matrix3(const Point3& row0, const Point3& row1, const Point3& row2, const Point3& row3);

    Point3& operator[](int i) { return m[i]; }
    const Point3& operator[](int i) const { return m[i]; }
    Point3 GetRow(int i) const { return m[i]; }
    // Rows 0-2 clear ROT_IDENT and SCL_IDENT, row 3 clears POS_IDENT.
    void SetRow(int i, const Point3& p);

    void IdentityMatrix();
    void Zero();

    Point3 GetTrans() const { return m[3]; }
    void SetTrans(const Point3& p);
    void NoTrans();
    // Post-multiplies by a translation: adds p to row 3.
    void Translate(const Point3& p);

    // Post-multiply (M = M * R): the rotation applies after what M already does, translation included.
    void RotateX(float angle);
    void RotateY(float angle);
    void RotateZ(float angle);
    // Pre-multiply (M = R * M): the rotation applies before what M does.
    void PreRotateX(float angle);
    void PreRotateY(float angle);
    void PreRotateZ(float angle);
    // Post-multiply by the axis scale s; row 3 is scaled too only when scaleTrans is set.
    void Scale(const Point3& s, bool scaleTrans = false);

    // Replace the whole matrix by the pure rotation (translation zero), same sense as RotateX/Y/Z:
    // SetRotate(AngAxis(Z, a)) == RotateZMatrix(a).
    void SetRotate(const AngAxis& aa);
    void SetRotate(const Quat& q);
    // Replace the whole matrix by the pure axis scale s.
    void SetScale(const Point3& s);

    Matrix3 operator*(const Matrix3& b) const;
    Matrix3& operator*=(const Matrix3& b);
    bool operator==(const Matrix3& b) const;
    bool operator!=(const Matrix3& b) const { return !(*this == b); }

    // p * M: rotation, scale and translation. Inline: a viewport redraw transforms every point it draws.
    Point3 PointTransform(const Point3& p) const { return VectorTransform(p) + m[3]; }
    // p * M without the translation, for directions.
    Point3 VectorTransform(const Point3& v) const { return m[0] * v.x + m[1] * v.y + m[2] * v.z; }

    void ValidateFlags();
    uint32_t GetIdentFlags() const { return flags; }
    void SetIdentFlags(uint32_t f) { flags = f & MAT_IDENT; }
    void ClearIdentFlag(uint32_t f) { flags &= ~f; }
    bool IsIdentity() const { return (flags & MAT_IDENT) == MAT_IDENT; }

private:
    Point3 m[4];
    uint32_t flags = 0;
};

static_assert(sizeof(Matrix3) == 4 * sizeof(Point3) + sizeof(uint32_t),
              "Matrix3 is four rows followed by the 32-bit flags word");

// The affine inverse: p * M * Inverse(M) == p. A matrix whose 3x3 part cannot be inverted in
// float (determinant zero, or an entry of the inverse that is not finite) gives the all-zero
// matrix, which maps every point to the origin and every direction to zero, so that callers
// receive finite values instead of NaN or infinity.
Matrix3 Inverse(const Matrix3& m);

Matrix3 RotateXMatrix(float angle);
Matrix3 RotateYMatrix(float angle);
Matrix3 RotateZMatrix(float angle);
Matrix3 ScaleMatrix(const Point3& s);
Matrix3 TransMatrix(const Point3& p);

inline Point3 operator*(const Point3& p, const Matrix3& m) { return m.PointTransform(p); }
inline Point3 VectorTransform(const Matrix3& m, const Point3& v) { return m.VectorTransform(v); }
inline Point3 VectorTransform(const Point3& v, const Matrix3& m) { return m.VectorTransform(v); }
