// Shared checks for the geometry value tests: near-equality of points and matrices, printed
// readably on failure.
#pragma once

#include <gtest/gtest.h>

#include <ostream>

#include "matrix3.h"
#include "point3.h"

// googletest prints a value through a PrintTo overload for its type, so failure messages show (x,
// y, z).
inline void PrintTo(const Point3& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ", " << p.z << ")"; }

// Prints all four rows in order inside brackets, the translation row last.
inline void PrintTo(const Matrix3& m, std::ostream* os) {
    *os << "[";
    for (int i = 0; i < 4; ++i) {
        PrintTo(m[i], os);
        *os << (i < 3 ? " " : "]");
    }
}

// The unnamed parameter is the tolerance expression, which the message leaves out. The check
// compares the distance between the points, not each coordinate, with tol.
inline ::testing::AssertionResult PointsNear(const char* aExpr, const char* bExpr, const char*,
                                             const Point3& a, const Point3& b, float tol) {
    if (Length(a - b) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << aExpr << " = " << ::testing::PrintToString(a) << " but " << bExpr
                                         << " = " << ::testing::PrintToString(b) << " (tolerance " << tol << ")";
}

inline ::testing::AssertionResult MatricesNear(const char* aExpr, const char* bExpr, const char*,
                                               const Matrix3& a, const Matrix3& b, float tol) {
    // Each row is judged by its own distance, and only the first row that is too far is named.
    for (int i = 0; i < 4; ++i)
        if (Length(a[i] - b[i]) > tol)
            return ::testing::AssertionFailure() << aExpr << " = " << ::testing::PrintToString(a) << " but "
                                                 << bExpr << " = " << ::testing::PrintToString(b) << " (row " << i
                                                 << ", tolerance " << tol << ")";
    return ::testing::AssertionSuccess();
}

#define EXPECT_POINT_NEAR(a, b, tol) EXPECT_PRED_FORMAT3(PointsNear, a, b, tol)
#define EXPECT_MATRIX_NEAR(a, b, tol) EXPECT_PRED_FORMAT3(MatricesNear, a, b, tol)

constexpr float kPi = 3.14159265f;
// Allows for float rounding, for instance in a rotation by kPi / 2.
constexpr float kGeomTolerance = 1e-5f;
