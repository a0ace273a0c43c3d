#include <cmath>
#include <gtest/gtest.h>
#include <random>

#include "vray/decompose_matrix.h"

namespace {

struct Decomposition {
    float rotation[3], scale[3], shear[3];
};

Decomposition Decompose(const float rows[9])
{
    Decomposition d{};
    decomposeMatrix(rows, d.rotation, d.scale, d.shear);
    return d;
}

// L x R with L lower-triangular from scale and shear and R the orthonormal rows rebuilt from the angles
// (R = Rx(rx) Ry(ry) Rz(rz) in the row-vector sense, so row 0 = (cy cz, cy sz, -sy)).
void Rebuild(const Decomposition& d, float out[9])
{
    const double rx = d.rotation[0], ry = d.rotation[1], rz = d.rotation[2];
    const double cx = std::cos(rx), sx = std::sin(rx), cy = std::cos(ry), sy = std::sin(ry), cz = std::cos(rz),
                 sz = std::sin(rz);
    const double r[3][3] = {{cy * cz, cy * sz, -sy},
                            {sx * sy * cz - cx * sz, sx * sy * sz + cx * cz, sx * cy},
                            {cx * sy * cz + sx * sz, cx * sy * sz - sx * cz, cx * cy}};
    const double l[3][3] = {{d.scale[0], 0, 0},
                            {d.scale[1] * d.shear[0], d.scale[1], 0},
                            {d.scale[2] * d.shear[1], d.scale[2] * d.shear[2], d.scale[2]}};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            double sum = 0;
            for (int k = 0; k < 3; ++k) sum += l[i][k] * r[k][j];
            out[3 * i + j] = static_cast<float>(sum);
        }
    }
}

void ExpectRebuilds(const float rows[9], float tolerance)
{
    const Decomposition d = Decompose(rows);
    float rebuilt[9];
    Rebuild(d, rebuilt);
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(rebuilt[i], rows[i], tolerance) << "entry " << i;
}

struct DecomposeCase {
    const char* name;
    float rows[9];
    float scale[3];
    float shear[3];
};

const float kHalfSqrt2 = 0.70710678f;

const DecomposeCase kCases[] = {
    {"identity", {1, 0, 0, 0, 1, 0, 0, 0, 1}, {1, 1, 1}, {0, 0, 0}},
    {"uniform 2 rotated about z", {2 * kHalfSqrt2, 2 * kHalfSqrt2, 0, -2 * kHalfSqrt2, 2 * kHalfSqrt2, 0, 0, 0, 2},
     {2, 2, 2}, {0, 0, 0}},
    {"rows of length 1.0000005", {1.0000005f, 0, 0, 0, 1.0000005f, 0, 0, 0, 1.0000005f}, {1, 1, 1}, {0, 0, 0}},
    {"mirror", {-1, 0, 0, 0, 1, 0, 0, 0, 1}, {-1, -1, -1}, {0, 0, 0}},
    {"shear of y over x", {1, 0, 0, 0.5f, 1, 0, 0, 0, 1}, {1, 1, 1}, {0.5f, 0, 0}},
    {"shear below the snap", {1, 0, 0, 5e-7f, 1, 0, 0, 0, 1}, {1, 1, 1}, {0, 0, 0}},
};

TEST(DecomposeMatrix, KnownCases)
{
    for (const DecomposeCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const Decomposition d = Decompose(c.rows);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(d.scale[i], c.scale[i], 1e-6f) << "scale " << i;
            EXPECT_NEAR(d.shear[i], c.shear[i], 1e-6f) << "shear " << i;
        }
        ExpectRebuilds(c.rows, 1e-5f);
    }
}

TEST(DecomposeMatrix, IdentityHasNoRotationAndExactValues)
{
    const float rows[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const Decomposition d = Decompose(rows);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(d.rotation[i], 0.0f);
        EXPECT_EQ(d.scale[i], 1.0f);
        EXPECT_EQ(d.shear[i], 0.0f);
    }
}

TEST(DecomposeMatrix, SnapsNearUnitScaleExactlyButNotTwo)
{
    const float nearUnit[9] = {1.0000005f, 0, 0, 0, 1, 0, 0, 0, 1};
    EXPECT_EQ(Decompose(nearUnit).scale[0], 1.0f);
    const float two[9] = {2, 0, 0, 0, 2, 0, 0, 0, 2};
    EXPECT_EQ(Decompose(two).scale[0], 2.0f);
}

TEST(DecomposeMatrix, RebuildsSeededRandomMatrices)
{
    const unsigned seed = 20260505;
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> entry(-3.0f, 3.0f);
    for (int trial = 0; trial < 2000; ++trial) {
        float rows[9];
        for (float& v : rows) v = entry(rng);
        const double det = rows[0] * (rows[4] * rows[8] - rows[5] * rows[7]) -
                           rows[1] * (rows[3] * rows[8] - rows[5] * rows[6]) +
                           rows[2] * (rows[3] * rows[7] - rows[4] * rows[6]);
        if (std::fabs(det) < 0.05) continue;  // nearly singular: float rounding dominates
        SCOPED_TRACE(testing::Message() << "seed " << seed << " trial " << trial << " rows " << rows[0] << ","
                                        << rows[1] << "," << rows[2] << " / " << rows[3] << "," << rows[4] << ","
                                        << rows[5] << " / " << rows[6] << "," << rows[7] << "," << rows[8]);
        ExpectRebuilds(rows, 2e-3f);
    }
}

struct DegenerateCase {
    const char* name;
    float rows[9];
    int zeroAxis;
    bool rebuilds;  // a zero row is rebuilt exactly; a non-zero dependent row cannot be
};

const DegenerateCase kDegenerate[] = {
    {"x scaled to 0", {0, 0, 0, 0, 1, 0, 0, 0, 1}, 0, true},
    {"y scaled to 0", {1, 0, 0, 0, 0, 0, 0, 0, 1}, 1, true},
    {"z scaled to 0 with a rotation", {0, 1, 0, -1, 0, 0, 0, 0, 0}, 2, true},
    {"y and z scaled to 0", {2, 0, 0, 0, 0, 0, 0, 0, 0}, 1, true},
    {"all zero", {0, 0, 0, 0, 0, 0, 0, 0, 0}, 0, true},
    {"y parallel to x", {1, 2, 0, 2, 4, 0, 0, 0, 1}, 1, false},
    {"z in the xy plane", {1, 0, 0, 0, 1, 0, 3, 4, 0}, 2, false},
};

TEST(DecomposeMatrix, DegenerateRowsGiveFiniteZeroScale)
{
    for (const DegenerateCase& c : kDegenerate) {
        SCOPED_TRACE(c.name);
        const Decomposition d = Decompose(c.rows);
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(std::isfinite(d.rotation[i])) << "rotation " << i;
            EXPECT_TRUE(std::isfinite(d.scale[i])) << "scale " << i;
            EXPECT_TRUE(std::isfinite(d.shear[i])) << "shear " << i;
        }
        EXPECT_EQ(d.scale[c.zeroAxis], 0.0f);
        if (c.rebuilds) ExpectRebuilds(c.rows, 1e-5f);
    }
}

} // namespace
