/*
 * Tests decomposeMatrix, which splits a 3x3 row matrix into three rotation angles, three per-row
 * scales and three shears. Known cases check the scales and shears directly, and random matrices
 * are checked by rebuilding them through Rebuild and comparing entry by entry. ReferenceSteps
 * restates the Gram-Schmidt steps in plain float. ExpectStepsOrFiniteGuard demands that the
 * routine match those steps bit for bit wherever they are all finite. Elsewhere it demands only
 * finite output, plus an exact rebuild for zero rows.
 */
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iomanip>
#include <limits>
#include <gtest/gtest.h>
#include <random>

#include "vray/decompose_matrix.h"

namespace {

struct Decomposition {
    float rotation[3], scale[3], shear[3];
};

Decomposition Decompose(const float rows[9])
{
    // Zero-initialised, so the three output arrays start at 0 before the call.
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
    // Row 1 of L gives sy*(hxy*R0 + R1), and the input row 1 was split in the same way: hxy*sy*ux
    // + sy*uy. This holds because ReferenceSteps divides the raw dot product by sy. Row 2 likewise
    // gives sz*(hxz*R0 + hyz*R1 + R2).
    const double l[3][3] = {{d.scale[0], 0, 0},
                            {d.scale[1] * d.shear[0], d.scale[1], 0},
                            {d.scale[2] * d.shear[1], d.scale[2] * d.shear[2], d.scale[2]}};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            double sum = 0;
            for (int k = 0; k < 3; ++k) sum += l[i][k] * r[k][j];
            // Each entry is summed in double and rounded to float only once.
            out[3 * i + j] = static_cast<float>(sum);
        }
    }
}

void ExpectRebuilds(const float rows[9], float tolerance)
{
    // The matrix is rebuilt from the routine's own output, so this checks the angles, scales and
    // shears together rather than any one value.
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

// Rotation is checked only through the rebuild. The mirror flips one axis, yet all three scales
// come out -1. This happens because a negative triple product negates every scale and every unit
// row, which leaves L times R unchanged. The 5e-7 shear lies below the 1e-6 snap and comes out
// exactly 0.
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
    // 1.0000005 lies within 1e-6 of 1 and snaps to exactly 1; 2 is far from 1 and is kept.
    const float nearUnit[9] = {1.0000005f, 0, 0, 0, 1, 0, 0, 0, 1};
    EXPECT_EQ(Decompose(nearUnit).scale[0], 1.0f);
    const float two[9] = {2, 0, 0, 0, 2, 0, 0, 0, 2};
    EXPECT_EQ(Decompose(two).scale[0], 2.0f);
}

TEST(DecomposeMatrix, RebuildsSeededRandomMatrices)
{
    // A fixed seed draws the same 2000 matrices on every run, and the trace prints the seed, the
    // trial and the rows, so a failure can be reproduced.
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
        // The tolerance is looser than the 1e-5 used for known cases because these entries reach
        // magnitude 3.
        ExpectRebuilds(rows, 2e-3f);
    }
}

// The decomposition steps written out once more in plain single precision, step by step, with no guard:
// the routine must give exactly these bits wherever they are all finite.
Decomposition ReferenceSteps(const float m[9])
{
    float r0x = m[0], r0y = m[1], r0z = m[2], r1x = m[3], r1y = m[4], r1z = m[5], r2x = m[6], r2y = m[7], r2z = m[8];
    const float eps = 1e-6f;
    // A zero row 0 makes sx 0 and ux 0/0, which is NaN; that NaN is what makes AllFinite reject
    // the reference for a degenerate x.
    float sx = std::sqrt(r0x * r0x + r0y * r0y + r0z * r0z);
    float uxx = r0x / sx, uxy = r0y / sx, uxz = r0z / sx;
    // The raw projection of row 1 on ux is snapped before it is subtracted. It is divided by sy
    // only once all three rows are done.
    float hxy = uxx * r1x + uxy * r1y + uxz * r1z;
    if (std::fabs(hxy) < eps) hxy = 0.0f;
    float ax = r1x - hxy * uxx, ay = r1y - hxy * uxy, az = r1z - hxy * uxz;
    float sy = std::sqrt(ax * ax + ay * ay + az * az);
    float uyx = ax / sy, uyy = ay / sy, uyz = az / sy;
    float hxz = uxx * r2x + uxy * r2y + uxz * r2z;
    if (std::fabs(hxz) < eps) hxz = 0.0f;
    // Row 2 first loses its part along ux and then, taking the already reduced b, its part along
    // uy, in modified Gram-Schmidt order.
    float bx = r2x - hxz * uxx, by = r2y - hxz * uxy, bz = r2z - hxz * uxz;
    float hyz = uyx * bx + uyy * by + uyz * bz;
    if (std::fabs(hyz) < eps) hyz = 0.0f;
    float cx = bx - hyz * uyx, cy = by - hyz * uyy, cz = bz - hyz * uyz;
    float sz = std::sqrt(cx * cx + cy * cy + cz * cz);
    float uzx = cx / sz, uzy = cy / sz, uzz = cz / sz;
    // Shears become ratios to the scale of their own row. The snap tested the raw dot products, so
    // a raw 2e-6 is kept and then divided.
    hxy = hxy / sy;
    hxz = hxz / sz;
    hyz = hyz / sz;
    // This triple product of the unit rows gives the sign of the determinant. The test !(triple >=
    // 0) also takes the flip when the triple is NaN.
    const float triple = uxx * (uyy * uzz - uyz * uzy) + uxy * (uyz * uzx - uyx * uzz) + uxz * (uyx * uzy - uyy * uzx);
    if (!(triple >= 0.0f)) {
        sx = -sx, sy = -sy, sz = -sz;
        uxx = -uxx, uxy = -uxy, uxz = -uxz, uyx = -uyx, uyy = -uyy, uyz = -uyz, uzx = -uzx, uzy = -uzy, uzz = -uzz;
    }
    // Row 0 is (cy cz, cy sz, -sy) as in Rebuild. When cos ry is near 0 (gimbal lock), rz is fixed
    // at 0 and rx takes the whole turn from row 1.
    float ry = std::asin(-uxz);
    float rx, rz;
    if (std::fabs(static_cast<double>(std::cos(ry))) > 1e-6) {
        rx = std::atan2(uyz, uzz);
        rz = std::atan2(uxy, uxx);
    } else {
        rx = std::atan2(uyx, uyy);
        rz = 0.0f;
    }
    // Angles within 1e-6 of 0 become 0, and scale magnitudes within 1e-6 of 1 become exactly 1
    // with their sign kept, so -1.0000005 gives -1.
    if (std::fabs(rx) < eps) rx = 0.0f;
    if (std::fabs(std::fabs(sx) - 1.0f) < eps) sx = sx < 0.0f ? -1.0f : 1.0f;
    if (std::fabs(ry) < eps) ry = 0.0f;
    if (std::fabs(std::fabs(sy) - 1.0f) < eps) sy = sy < 0.0f ? -1.0f : 1.0f;
    if (std::fabs(rz) < eps) rz = 0.0f;
    if (std::fabs(std::fabs(sz) - 1.0f) < eps) sz = sz < 0.0f ? -1.0f : 1.0f;
    return Decomposition{{rx, ry, rz}, {sx, sy, sz}, {hxy, hxz, hyz}};
}

bool AllFinite(const Decomposition& d)
{
    for (int i = 0; i < 3; ++i) {
        if (!std::isfinite(d.rotation[i]) || !std::isfinite(d.scale[i]) || !std::isfinite(d.shear[i])) return false;
    }
    return true;
}

uint32_t Bits(float value)
{
    // Comparing bits tells apart values that compare equal as floats, such as 0 and -0.
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Regular input (every step finite): the same bits as the written steps. Degenerate input: finite results,
// and the input rebuilt where a finite decomposition can rebuild it at all (zero rows).
void ExpectStepsOrFiniteGuard(const float rows[9], bool degenerateRebuilds)
{
    const Decomposition expected = ReferenceSteps(rows);
    const Decomposition d = Decompose(rows);
    // Only a fully finite reference is held to exact bits in all nine outputs.
    if (AllFinite(expected)) {
        const float* got[3] = {d.rotation, d.scale, d.shear};
        const float* want[3] = {expected.rotation, expected.scale, expected.shear};
        const char* names[3] = {"rotation", "scale", "shear"};
        for (int part = 0; part < 3; ++part) {
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(Bits(got[part][i]), Bits(want[part][i]))
                    << names[part] << " " << i << ": " << std::setprecision(9) << got[part][i] << " instead of "
                    << want[part][i];
            }
        }
        return;
    }
    EXPECT_TRUE(AllFinite(d)) << "the steps are not finite here, the routine must be";
    if (degenerateRebuilds) ExpectRebuilds(rows, 1e-5f);
}

struct StepsCase {
    const char* name;
    float rows[9];
    int degenerateAxis;      // the row whose steps divide by zero or are not finite (it gets scale 0), or -1
    bool degenerateRebuilds; // a zero row is rebuilt exactly; a dependent or non-finite row cannot be
};

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// In "y exactly parallel to x", rows (2,0,0) and (3,0,0) leave a residual of (0,0,0), so sy is 0
// and uy is 0/0 in the reference. The routine must still be finite there and must give that axis
// scale 0.
const StepsCase kStepsCases[] = {
    {"identity", {1, 0, 0, 0, 1, 0, 0, 0, 1}, -1, false},
    {"uniform 2 rotated about z", {2 * kHalfSqrt2, 2 * kHalfSqrt2, 0, -2 * kHalfSqrt2, 2 * kHalfSqrt2, 0, 0, 0, 2},
     -1, false},
    {"rows of length 1.0000005", {1.0000005f, 0, 0, 0, 1.0000005f, 0, 0, 0, 1.0000005f}, -1, false},
    {"mirror", {-1, 0, 0, 0, 1, 0, 0, 0, 1}, -1, false},
    {"shear of y over x", {1, 0, 0, 0.5f, 1, 0, 0, 0, 1}, -1, false},
    // Twice the snap tolerance of 1e-6 is kept: the scale, and all three shear dot products.
    {"rows of length 1.000002", {1.000002f, 0, 0, 0, 1.000002f, 0, 0, 0, 1.000002f}, -1, false},
    {"shear dot products of 2e-6", {1, 0, 0, 2e-6f, 1, 0, 2e-6f, 2e-6f, 1}, -1, false},
    {"integers where division and reciprocal differ", {1, -3, -3, -3, 1, -3, -3, -3, 1}, -1, false},
    {"integers 2", {2, 1, 0, 0, 3, 1, 1, 0, 4}, -1, false},
    {"integers 3", {-4, 2, 7, 1, -1, 3, 5, 6, -2}, -1, false},
    {"integers 4", {0, 0, 3, 0, 5, 0, -2, 0, 0}, -1, false},
    {"integers 5, gimbal lock", {0, 0, -1, 0, 1, 0, 1, 0, 0}, -1, false},
    {"y thin over x, ratio 1e-7", {1, 0, 0, 1, 1e-7f, 0, 0, 0, 1}, -1, false},
    {"y thin over x, ratio 1e-6", {1, 0, 0, 1, 1e-6f, 0, 0, 0, 1}, -1, false},
    {"y thin over x, ratio 1e-5", {1, 0, 0, 1, 1e-5f, 0, 0, 0, 1}, -1, false},
    {"z thin over the xy plane, ratio 1e-6", {1, 0, 0, 0, 1, 0, 3, 4, 5e-6f}, -1, false},
    {"z thin, ratio 3e-7, rotated rows", {0, 2, 0, -3, 0, 0, 1, 1, 3e-7f}, -1, false},
    {"y parallel to x up to rounding", {1, 2, 3, 2, 4, 6, 0, 0, 1}, -1, false},
    {"x scaled to 0", {0, 0, 0, 0, 1, 0, 0, 0, 1}, 0, true},
    {"y scaled to 0", {1, 0, 0, 0, 0, 0, 0, 0, 1}, 1, true},
    {"z scaled to 0 with a rotation", {0, 1, 0, -1, 0, 0, 0, 0, 0}, 2, true},
    {"y and z scaled to 0", {2, 0, 0, 0, 0, 0, 0, 0, 0}, 1, true},
    {"all zero", {0, 0, 0, 0, 0, 0, 0, 0, 0}, 0, true},
    {"y exactly parallel to x", {2, 0, 0, 3, 0, 0, 0, 0, 1}, 1, false},
    {"y parallel to x, residual exactly zero", {2, 3, 5, 14, 21, 35, 0, 0, 1}, 1, false},
    {"z exactly in the xy plane", {1, 0, 0, 0, 1, 0, 3, 4, 0}, 2, false},
    {"shear over a tiny residual overflows", {1, 0, 0, 1e30f, 1e-10f, 0, 0, 0, 1}, 1, false},
    // A row whose squares overflow keeps its length where a float holds it, and has none where it does not.
    {"row too long to square", {1e30f, 0, 0, 0, 1, 0, 0, 0, 1}, -1, true},
    {"rows of 3.4e38", {3.4e38f, 0, 0, 0, 3.4e38f, 0, 0, 0, 3.4e38f}, -1, true},
    {"row longer than the float range", {3e38f, 3e38f, 0, 0, 0, 1, 0, 1, 0}, 0, false},
    {"NaN in x", {kNaN, 0, 0, 0, 1, 0, 0, 0, 1}, 0, false},
    {"NaN in y", {1, 0, 0, 0, kNaN, 0, 0, 0, 1}, 1, false},
    {"NaN in z", {1, 0, 0, 0, 1, 0, 0, 0, kNaN}, 2, false},
    {"infinity in x", {kInf, 0, 0, 0, 1, 0, 0, 0, 1}, 0, false},
    {"minus infinity in y", {1, 0, 0, 0, -kInf, 0, 0, 0, 1}, 1, false},
    {"infinity in z", {1, 0, 0, 0, 1, 0, 0, 0, kInf}, 2, false},
    // Regular, but the square root of a subnormal square is a little short: the unit row's z rounds past 1.
    {"x tiny and along z", {0, 0, 9.52158297e-20f, 0, 1, 0, -1, 0, 0}, -1, true},
};

TEST(DecomposeMatrix, GivesTheWrittenStepsBitForBitAndStaysFiniteWhereTheyFail)
{
    for (const StepsCase& c : kStepsCases) {
        SCOPED_TRACE(c.name);
        // This confirms that each degenerate case really breaks the reference, so the case takes
        // the guard path rather than the bit-for-bit one.
        if (c.degenerateAxis >= 0) {
            EXPECT_FALSE(AllFinite(ReferenceSteps(c.rows))) << "the case is not what its row says";
        }
        ExpectStepsOrFiniteGuard(c.rows, c.degenerateRebuilds);
        if (c.degenerateAxis >= 0) {
            EXPECT_EQ(Decompose(c.rows).scale[c.degenerateAxis], 0.0f);
        }
    }
}

TEST(DecomposeMatrix, ThirdShearOfTheIntegerRowsIsTheDividedOne)
{
    const float rows[9] = {1, -3, -3, -3, 1, -3, -3, -3, 1};
    // The exact float comes from dividing hyz by sz, as in ReferenceSteps. The case "integers
    // where division and reciprocal differ" above uses the same rows.
    EXPECT_EQ(Decompose(rows).shear[2], 0.137649417f);
}

TEST(DecomposeMatrix, ThinRowKeepsItsStretch)
{
    // Projecting row 1 on x gives 1 and leaves a residual of length 1e-6, so sy is 1e-6 and the
    // shear is 1/1e-6. Their product restores the stretch of 1. The 1e6 shear is not snapped,
    // because only the raw dot product is compared with 1e-6.
    const float rows[9] = {1, 0, 0, 1, 1e-6f, 0, 0, 0, 1};
    const Decomposition d = Decompose(rows);
    EXPECT_FLOAT_EQ(d.scale[1] * d.shear[0], 1.0f);
    EXPECT_FLOAT_EQ(d.scale[1], 1e-6f);
}

TEST(DecomposeMatrix, SeededIntegerMatricesFollowTheSteps)
{
    const unsigned seed = 20261212;
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> entry(-4, 4);
    // Small integers can give exact zeros, parallel rows and gimbal locks. No rebuild is required
    // in the degenerate draws, because a dependent row cannot be rebuilt.
    for (int trial = 0; trial < 3000; ++trial) {
        float rows[9];
        for (float& v : rows) v = static_cast<float>(entry(rng));
        SCOPED_TRACE(testing::Message() << "seed " << seed << " trial " << trial);
        ExpectStepsOrFiniteGuard(rows, false);
    }
}

} // namespace
