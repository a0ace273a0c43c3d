/*
 * Converts between the host Matrix3, the four-row RowMatrix and the renderer's transform by
 * copying rows, without arithmetic.
 */
#include "render_records.h"

Matrix3 ToMatrix3(const RowMatrix& rows)
{
    Matrix3 tm;
    // All four rows are copied, the translation row included.
    for (int i = 0; i < 4; ++i) tm.SetRow(i, Point3(rows.m[i][0], rows.m[i][1], rows.m[i][2]));
    return tm;
}

RowMatrix ToRowMatrix(const Matrix3& tm)
{
    RowMatrix rows;
    for (int i = 0; i < 4; ++i) {
        const Point3 row = tm.GetRow(i);
        rows.m[i][0] = row.x;
        rows.m[i][1] = row.y;
        rows.m[i][2] = row.z;
    }
    return rows;
}

VUtils::Vector4f ToVector4(const Point3& p)
{
    return VUtils::Vector4f{p.x, p.y, p.z, p.z};
}

VUtils::VRayTransform ToVRayTransform(const RowMatrix& rows)
{
    VUtils::VRayTransform tm;
    for (int i = 0; i < 3; ++i) tm.axes[i] = ToVector4(Point3(rows.m[i][0], rows.m[i][1], rows.m[i][2]));
    tm.offs = ToVector4(Point3(rows.m[3][0], rows.m[3][1], rows.m[3][2]));
    return tm;
}
