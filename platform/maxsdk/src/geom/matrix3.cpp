/*
 * Implements a row-vector affine matrix. Rows 0 to 2 are the images of X, Y and Z and row 3 is the
 * translation, so a point maps as p*M and A*B applies A first. A flags word records which parts
 * are known to be identity (POS_IDENT, ROT_IDENT, SCL_IDENT). Each mutator clears or sets the bits
 * it touches, and ValidateFlags recomputes them from the values. Angle-axis rotation goes through
 * Quat. Inverse works in double and returns a default-constructed matrix when the 3x3 part is
 * singular or a result is not finite.
 */
#include "matrix3.h"

#include <cmath>

#include "quat.h"

namespace {

// Rotation about coordinate axis `axis` (0 = X, 1 = Y, 2 = Z) in the right-handed row-vector sense:
// the next axis (X -> Y -> Z -> X) turns towards the one after it.
Matrix3 axisRotation(int axis, float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    // For axis 2 (Z), u is 0 and v is 1, so X maps to (c, s, 0): at 90 degrees X turns onto Y.
    const int u = (axis + 1) % 3;
    const int v = (axis + 2) % 3;
    Matrix3 r(1);
    r[u][u] = c;
    r[u][v] = s;
    r[v][u] = -s;
    r[v][v] = c;
    r.SetIdentFlags(POS_IDENT);
    return r;
}

bool isZero(const Point3& p) { return p.x == 0.0f && p.y == 0.0f && p.z == 0.0f; }

}  // namespace

Matrix3::Matrix3(int identity) {
    if (identity) IdentityMatrix();
}

Matrix3::Matrix3(const Point3& row0, const Point3& row1, const Point3& row2, const Point3& row3)
    : m{row0, row1, row2, row3} {}

void Matrix3::SetRow(int i, const Point3& p) {
    m[i] = p;
    // Writing the translation row clears only POS_IDENT; writing rows 0 to 2 clears the rotation
    // and scale bits.
    flags &= i == 3 ? ~POS_IDENT : ~(ROT_IDENT | SCL_IDENT);
}

void Matrix3::IdentityMatrix() {
    m[0] = Point3::XAxis;
    m[1] = Point3::YAxis;
    m[2] = Point3::ZAxis;
    m[3] = Point3::Origin;
    flags = MAT_IDENT;
}

void Matrix3::Zero() { *this = Matrix3(); }

void Matrix3::SetTrans(const Point3& p) {
    m[3] = p;
    flags &= ~POS_IDENT;
}

void Matrix3::NoTrans() {
    m[3] = Point3::Origin;
    flags |= POS_IDENT;
}

void Matrix3::Translate(const Point3& p) {
    m[3] += p;
    flags &= ~POS_IDENT;
}

// Rotate* multiply on the right, so the rotation applies after the current transform; PreRotate*
// apply it before.
void Matrix3::RotateX(float angle) { *this = *this * RotateXMatrix(angle); }
void Matrix3::RotateY(float angle) { *this = *this * RotateYMatrix(angle); }
void Matrix3::RotateZ(float angle) { *this = *this * RotateZMatrix(angle); }
void Matrix3::PreRotateX(float angle) { *this = RotateXMatrix(angle) * *this; }
void Matrix3::PreRotateY(float angle) { *this = RotateYMatrix(angle) * *this; }
void Matrix3::PreRotateZ(float angle) { *this = RotateZMatrix(angle) * *this; }

void Matrix3::Scale(const Point3& s, bool scaleTrans) {
    const Point3 trans = m[3];
    *this = *this * ScaleMatrix(s);
    // Example: translation (1,2,3) with scale (2,2,2) keeps (1,2,3), unless scaleTrans is true,
    // which gives (2,4,6).
    if (!scaleTrans) m[3] = trans;
}

void Matrix3::SetRotate(const AngAxis& aa) { SetRotate(Quat(aa)); }
void Matrix3::SetRotate(const Quat& q) { q.MakeMatrix(*this); }
void Matrix3::SetScale(const Point3& s) { *this = ScaleMatrix(s); }

Matrix3 Matrix3::operator*(const Matrix3& b) const {
    Matrix3 c;
    for (int i = 0; i < 3; ++i) c.m[i] = b.VectorTransform(m[i]);
    c.m[3] = b.PointTransform(m[3]);
    // Products of identities, of translations and of positive axis scales stay so.
    c.flags = flags & b.flags;
    return c;
}

Matrix3& Matrix3::operator*=(const Matrix3& b) { return *this = *this * b; }

// Compares the four rows only; flags play no part.
bool Matrix3::operator==(const Matrix3& b) const {
    return m[0] == b.m[0] && m[1] == b.m[1] && m[2] == b.m[2] && m[3] == b.m[3];
}

void Matrix3::ValidateFlags() {
    flags = 0;
    if (isZero(m[3])) flags |= POS_IDENT;
    const bool diagonal = m[0].y == 0.0f && m[0].z == 0.0f && m[1].x == 0.0f && m[1].z == 0.0f &&
                          m[2].x == 0.0f && m[2].y == 0.0f;
    // Any positive diagonal counts as rotation-free, so diag(2,3,4) gets ROT_IDENT but not
    // SCL_IDENT, and a negative or zero entry gets neither bit.
    if (diagonal && m[0].x > 0.0f && m[1].y > 0.0f && m[2].z > 0.0f) {
        flags |= ROT_IDENT;
        if (m[0].x == 1.0f && m[1].y == 1.0f && m[2].z == 1.0f) flags |= SCL_IDENT;
    }
}

Matrix3 Inverse(const Matrix3& a) {
    double r[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r[i][j] = a[i][j];
    // Cofactor inverse of the 3x3 part, in double so that well-scaled matrices lose nothing.
    const double c00 = r[1][1] * r[2][2] - r[1][2] * r[2][1];
    const double c01 = r[1][2] * r[2][0] - r[1][0] * r[2][2];
    const double c02 = r[1][0] * r[2][1] - r[1][1] * r[2][0];
    const double det = r[0][0] * c00 + r[0][1] * c01 + r[0][2] * c02;
    // A singular or overflowing 3x3 part yields a default-constructed Matrix3, the same value
    // Zero() assigns.
    if (det == 0.0 || !std::isfinite(det)) return Matrix3();
    const double inv[3][3] = {
        {c00 / det, (r[0][2] * r[2][1] - r[0][1] * r[2][2]) / det, (r[0][1] * r[1][2] - r[0][2] * r[1][1]) / det},
        {c01 / det, (r[0][0] * r[2][2] - r[0][2] * r[2][0]) / det, (r[0][2] * r[1][0] - r[0][0] * r[1][2]) / det},
        {c02 / det, (r[0][1] * r[2][0] - r[0][0] * r[2][1]) / det, (r[0][0] * r[1][1] - r[0][1] * r[1][0]) / det},
    };
    Matrix3 out;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const float v = static_cast<float>(inv[i][j]);
            // A finite double can still overflow a float, so each entry is checked again after
            // narrowing.
            if (!std::isfinite(v)) return Matrix3();
            out[i][j] = v;
        }
    const Point3 t = a.GetTrans();
    for (int j = 0; j < 3; ++j) {
        // For p' = p*M + t the inverse translation is -t*inverse(M). Example: scale (2,4,8) with
        // translation (2,0,0) inverts to diag(0.5, 0.25, 0.125) with translation (-1,0,0).
        const float v = static_cast<float>(-(t.x * inv[0][j] + t.y * inv[1][j] + t.z * inv[2][j]));
        if (!std::isfinite(v)) return Matrix3();
        out[3][j] = v;
    }
    // The inverse of an identity part, of a translation-free matrix or of a positive axis scale is so too.
    out.SetIdentFlags(a.GetIdentFlags());
    return out;
}

Matrix3 RotateXMatrix(float angle) { return axisRotation(0, angle); }
Matrix3 RotateYMatrix(float angle) { return axisRotation(1, angle); }
Matrix3 RotateZMatrix(float angle) { return axisRotation(2, angle); }

Matrix3 ScaleMatrix(const Point3& s) {
    Matrix3 r(Point3(s.x, 0.0f, 0.0f), Point3(0.0f, s.y, 0.0f), Point3(0.0f, 0.0f, s.z), Point3::Origin);
    // ValidateFlags makes a unit scale fully identity and any positive scale rotation-free.
    r.ValidateFlags();
    return r;
}

Matrix3 TransMatrix(const Point3& p) {
    Matrix3 r(1);
    r.SetTrans(p);
    return r;
}
