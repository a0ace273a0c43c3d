/*
 * Turns a brush hit into one painted instance. It reads the scale, rotation and alignment
 * parameters from the parameter block, with fallbacks, and passes each float through
 * UsableParamValue. When asked, it refuses a spot that lies too close to existing instances,
 * testing through the spatial grid. It picks a source among those whose node still resolves and
 * builds the instance transform from a random scale, a random rotation and an optional alignment
 * to the surface normal. The random values come from the object's generator in a fixed order.
 */
#include "object/verdigo_tool_object.h"

#include <algorithm>
#include <cmath>

#include "paint/rollup_spinners.h"
#include "plugin/param_block.h"

namespace {

// Used when there is no parameter block.
const float kFallbackScaleMinPercent = 80.0f;
const float kFallbackScaleMaxPercent = 120.0f;
const float kFallbackRotXRange = 0.0f;
const float kFallbackRotYRange = 0.0f;
const float kFallbackRotZRange = 360.0f;
const float kFallbackRotStep = 1.0f;
const int kFallbackAlignToNormal = 0;
// Below this the spacing is off and below this the rotation step is off.
const float kSmallestSpacing = 0.01f;
const float kSmallestRotStep = 0.001f;
const float kRadiansPerDegree = 0.017453292f;
const float kHalfTurn = 3.1415927f;
// A normal shorter than this carries no direction; one whose z is within this of +-1 is taken as vertical.
const float kShortestNormal = 0.001f;
const float kVerticalCosine = 0.9999f;

template <typename T>
T ReadValue(IParamBlock2* block, ParamID id, TimeValue t, T fallback)
{
    // The fallback is the starting value, so it stands when there is no block; the validity
    // interval is discarded.
    T value = fallback;
    if (!block) return value;
    Interval valid = FOREVER;
    block->GetValue(id, t, value, valid);
    return value;
}

// A damaged scene or an animated block may hold NaN or an infinity; no instance may inherit it.
float ReadUsableFloat(IParamBlock2* block, ParamID id, TimeValue t, float fallback)
{
    return UsableParamValue(id, ReadValue(block, id, t, fallback));
}

// A signed angle in [-range, +range) degrees, in radians.
float AngleFromDraw(float u, float rangeDegrees)
{
    // u in [0, 1) maps linearly: u = 0.75 with range 360 gives 0.5 * 360 = 180 degrees, about 3.14
    // radians.
    return (2.0f * u - 1.0f) * rangeDegrees * kRadiansPerDegree;
}

float Snapped(float angle, float step)
{
    // Rounds to the nearest multiple of step: 47 degrees with a 15-degree step gives 45.
    return std::roundf(angle / step) * step;
}

// The rotation that carries the instance's local +Z onto the surface normal.
Matrix3 AlignmentToNormal(const Point3& normal)
{
    Matrix3 align(1);
    // A normal of near-zero length counts as +Z, which leaves the identity.
    const Point3 n = Length(normal) < kShortestNormal ? Point3::ZAxis : Normalize(normal);
    const float c = n % Point3::ZAxis;
    // Between the poles the axis is Z x n and the angle acos(c). Near +Z the identity stays; near
    // -Z a half turn about X flips the instance, because Z x n has no usable direction there.
    if (c > -kVerticalCosine && c < kVerticalCosine) {
        align.SetRotate(AngAxis(Normalize(Point3::ZAxis ^ n), std::acos(std::clamp(c, -1.0f, 1.0f))));
    } else if (c <= -kVerticalCosine) {
        align.SetRotate(AngAxis(Point3::XAxis, kHalfTurn));
    }
    return align;
}

} // namespace

void VerdigoToolObject::GetScaleBounds(TimeValue t, float& lo, float& hi)
{
    lo = ReadUsableFloat(pblock, pb_scaleMin, t, kFallbackScaleMinPercent) / 100.0f;
    hi = ReadUsableFloat(pblock, pb_scaleMax, t, kFallbackScaleMaxPercent) / 100.0f;
    // Reversed bounds are reordered (min 150%, max 50% gives 0.5 to 1.5), then the low end is
    // floored at kSmallestScale.
    if (lo > hi) std::swap(lo, hi);
    if (lo < kSmallestScale) lo = kSmallestScale;
}

// Returns false when there are no sources, when spacing rejects the spot, or when no source node
// resolves; otherwise adds one instance and returns true.
bool VerdigoToolObject::PlaceInstance(const Point3& pos, const Point3& normal, TimeValue t, bool checkSpacing)
{
    if (sourceHandles.empty()) return false;
    float lo = 0.0f;
    float hi = 0.0f;
    GetScaleBounds(t, lo, hi);
    const float rotXRange = ReadUsableFloat(pblock, pb_rotXRange, t, kFallbackRotXRange);
    const float rotYRange = ReadUsableFloat(pblock, pb_rotYRange, t, kFallbackRotYRange);
    const float rotZRange = ReadUsableFloat(pblock, pb_rotZRange, t, kFallbackRotZRange);
    const float rotStep = ReadUsableFloat(pblock, pb_rotStep, t, kFallbackRotStep);
    const bool alignToNormal = ReadValue(pblock, pb_alignToNormal, t, kFallbackAlignToNormal) != 0;

    if (checkSpacing) {
        // The spacing is read at CurrentTime(), not at t; a spacing below kSmallestSpacing skips
        // the neighbour test.
        const float spacing = UsableParamValue(pb_spacing, GetSpacing(CurrentTime()));
        if (spacing >= kSmallestSpacing) {
            // A grid marked dirty is rebuilt once here, before the neighbour test.
            if (gridDirty) {
                RebuildSpatialGrid();
                gridDirty = false;
            }
            if (grid.AnyWithin(pos, spacing)) return false;
        }
    }

    Interface* core = GetCOREInterface();
    std::vector<int> candidates;
    // Sources whose node no longer resolves are skipped but keep their slot numbers, so
    // sourceIndex stays an index into sourceHandles.
    for (size_t i = 0; core && i < sourceHandles.size(); ++i) {
        if (core->GetINodeByHandle(sourceHandles[i])) candidates.push_back(static_cast<int>(i));
    }
    if (candidates.empty()) return false;

    // Exactly five draws in a fixed order, so that a generator state and a parameter set give one instance.
    const int n = static_cast<int>(candidates.size());
    // k = draw * n, clamped to n - 1 in case the product reaches n; with three candidates, a draw
    // of 0.5 gives 1.
    int k = static_cast<int>(UnitFromDraw(rng()) * static_cast<float>(n));
    if (k >= n) k = n - 1;
    float ax = AngleFromDraw(UnitFromDraw(rng()), rotXRange);
    float ay = AngleFromDraw(UnitFromDraw(rng()), rotYRange);
    float az = AngleFromDraw(UnitFromDraw(rng()), rotZRange);
    if (rotStep > kSmallestRotStep) {
        const float step = rotStep * kRadiansPerDegree;
        ax = Snapped(ax, step);
        ay = Snapped(ay, step);
        az = Snapped(az, step);
    }
    // lo + u * (hi - lo): with 0.8 and 1.2 and u = 0.5 the scale is 1.0; floored at
    // kSmallestScale.
    const float scale = std::max(kSmallestScale, lo + UnitFromDraw(rng()) * (hi - lo));

    Matrix3 rotation(1);
    rotation.RotateX(ax);
    rotation.RotateY(ay);
    rotation.RotateZ(az);
    const Matrix3 align = alignToNormal ? AlignmentToNormal(normal) : Matrix3(1);

    InstanceRecord record;
    // Scale first, then the random X, Y and Z rotations, then alignment, so the random spin turns
    // about the instance's own axes before it is tipped onto the normal.
    record.tm = ScaleMatrix(Point3(scale, scale, scale)) * rotation * align;
    record.tm.SetTrans(pos);
    record.sourceIndex = candidates[static_cast<size_t>(k)];
    record.bounds = GetSourceBounds(record.sourceIndex, t);
    // The default color stays if the node lookup finds nothing.
    record.color = kDefaultInstanceColor;
    if (INode* source = core ? core->GetINodeByHandle(sourceHandles[static_cast<size_t>(record.sourceIndex)]) : nullptr) {
        record.color = WireColorToPoint3(source->GetWireColor());
    }
    AddInstance(record);
    return true;
}
