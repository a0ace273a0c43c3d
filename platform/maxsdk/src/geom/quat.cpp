#include "quat.h"

#include <cmath>

#include "matrix3.h"

Quat::Quat(const AngAxis& aa) {
    const Point3 axis = ::Normalize(aa.axis);
    const float half = 0.5f * aa.angle;
    const float s = std::sin(half);
    x = axis.x * s;
    y = axis.y * s;
    z = axis.z * s;
    w = axis == Point3::Origin ? 1.0f : std::cos(half);
}

Quat::Quat(const Matrix3& m) {
    // r[i][j] is the column-vector rotation, the transpose of the host's row-vector matrix.
    double r[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r[i][j] = m[j][i];
    const double trace = r[0][0] + r[1][1] + r[2][2];
    double q[4];  // x, y, z, w
    // Divide by the largest of the four candidate components to stay accurate near half turns.
    if (trace > 0.0) {
        const double s = 2.0 * std::sqrt(trace + 1.0);
        q[3] = 0.25 * s;
        q[0] = (r[2][1] - r[1][2]) / s;
        q[1] = (r[0][2] - r[2][0]) / s;
        q[2] = (r[1][0] - r[0][1]) / s;
    } else {
        int i = 0;
        if (r[1][1] > r[i][i]) i = 1;
        if (r[2][2] > r[i][i]) i = 2;
        const int j = (i + 1) % 3;
        const int k = (i + 2) % 3;
        const double s = 2.0 * std::sqrt(std::fmax(0.0, 1.0 + r[i][i] - r[j][j] - r[k][k]));
        if (s == 0.0) {
            Identity();
            return;
        }
        q[i] = 0.25 * s;
        q[j] = (r[j][i] + r[i][j]) / s;
        q[k] = (r[k][i] + r[i][k]) / s;
        q[3] = (r[k][j] - r[j][k]) / s;
    }
    x = static_cast<float>(q[0]);
    y = static_cast<float>(q[1]);
    z = static_cast<float>(q[2]);
    w = static_cast<float>(q[3]);
    Normalize();
}

Quat& Quat::Normalize() {
    const float len = std::sqrt(x * x + y * y + z * z + w * w);
    if (len > 0.0f && std::isfinite(len)) {
        x /= len;
        y /= len;
        z /= len;
        w /= len;
    } else {
        Identity();
    }
    return *this;
}

void Quat::MakeMatrix(Matrix3& m) const {
    Quat q = *this;
    q.Normalize();
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    // Rows are the images of X, Y and Z (the transpose of the column-vector form).
    m = Matrix3(Point3(1.0f - 2.0f * (yy + zz), 2.0f * (xy + wz), 2.0f * (xz - wy)),
                Point3(2.0f * (xy - wz), 1.0f - 2.0f * (xx + zz), 2.0f * (yz + wx)),
                Point3(2.0f * (xz + wy), 2.0f * (yz - wx), 1.0f - 2.0f * (xx + yy)), Point3::Origin);
    m.ValidateFlags();
}

AngAxis::AngAxis(const Quat& quat) {
    Quat q = quat;
    q.Normalize();
    // q and -q are the same rotation; taking w >= 0 keeps the angle in [0, pi].
    const float sign = q.w < 0.0f ? -1.0f : 1.0f;
    const Point3 v(q.x * sign, q.y * sign, q.z * sign);
    const float s = v.Length();
    if (s == 0.0f) {
        axis = Point3::XAxis;
        angle = 0.0f;
        return;
    }
    axis = v / s;
    angle = 2.0f * std::atan2(s, q.w * sign);
}

AngAxis::AngAxis(const Matrix3& m) : AngAxis(Quat(m)) {}
