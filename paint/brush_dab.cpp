// The two placement patterns of the paint tools: the Brush dab and the Single mode's line between two points.
#include <algorithm>
#include <cmath>

#include "object/verdigo_tool_object.h"
#include "paint/paint_command_mode.h"
#include "paint/rollup_spinners.h"
#include "plugin/debug_log.h"
#include "plugin/param_block.h"

namespace {

const int kDabSamples = 12;
const float kTwoPi = 2.0f * 3.1415927f;
// At or above this pressure every hit is kept, without an acceptance draw.
const float kFullPressure = 0.9999f;
// Casts start this far above the brush disc (along its normal) and this far on either side of a line point.
const float kDabCastHeight = 1000.0f;
const float kLineCastReach = 10000.0f;
const float kShortestNormal = 0.001f;
// A normal this close to the z axis builds its tangent frame from the y axis instead.
const float kSteepNormal = 0.95f;
const float kShortestLine = 0.001f;
const float kSmallestLineStep = 0.001f;
const int kMostLineSteps = 9999;
// The end point gets its own instance unless the last regular point lies within this share of a step of it.
const float kEndPointShare = 0.01f;

// The unit normal, or straight up for one too short to have a direction.
Point3 UnitOrUp(const Point3& n)
{
    return Length(n) < kShortestNormal ? Point3(0.0f, 0.0f, 1.0f) : Normalize(n);
}

// The step between the points of a line: the spacing as placements use it (a value that is not finite takes the
// spacing's limit on its side), but at least the smallest step.
float LineStep(float spacing)
{
    return std::max(kSmallestLineStep, UsableParamValue(pb_spacing, spacing));
}

float NextUnit(VerdigoToolObject& object)
{
    return UnitFromDraw(object.rng());
}

// What the points of one line share.
struct LineContext {
    VerdigoToolObject& object;
    TimeValue t;
    float len;
    Point3 a;
    Point3 dir;
    Point3 nA;
    Point3 nB;
};

bool PlaceOnLine(const LineContext& line, float d)
{
    const float dd = std::clamp(d, 0.0f, line.len);
    const float f = line.len > kShortestLine ? dd / line.len : 1.0f;
    const Point3 p = line.a + line.dir * dd;
    const Point3 n = UnitOrUp(line.nA * (1.0f - f) + line.nB * f);
    Point3 pos = p;
    Point3 normal = n;
    Point3 hitPos;
    Point3 hitNormal;
    // From above the point along its normal first, then from below.
    for (const float side : {1.0f, -1.0f}) {
        Ray ray;
        ray.p = p + n * (side * kLineCastReach);
        ray.dir = n * -side;
        if (line.object.RaycastSurfaces(ray, hitPos, hitNormal, line.t)) {
            pos = hitPos;
            normal = hitNormal;
            break;
        }
    }
    return line.object.PlaceInstance(pos, normal, line.t, false);
}

} // namespace

void MPaintMouseProc::BrushDab(TimeValue t)
{
    if (!owner || owner->sourceHandles.empty()) return;
    const float radius = UsableParamValue(pb_brushRadius, owner->GetBrushRadius(t));
    const float pressure = owner->GetPressure(t);
    const Point3 n = UnitOrUp(owner->brushNormal);
    const Point3 h = std::fabs(n.z) < kSteepNormal ? Point3(0.0f, 0.0f, 1.0f) : Point3(0.0f, 1.0f, 0.0f);
    const Point3 tu = Normalize(h ^ n);
    const Point3 tv = Normalize(n ^ tu);
    for (int sample = 0; sample < kDabSamples; ++sample) {
        const float a = NextUnit(*owner);
        const float b = NextUnit(*owner);
        const float angle = kTwoPi * a;
        // The square root spreads the samples evenly over the disc's area.
        const float r = radius * std::sqrt(b);
        const Point3 q = owner->brushPos + tu * (r * std::cos(angle)) + tv * (r * std::sin(angle));
        Ray ray;
        ray.p = q + n * kDabCastHeight;
        ray.dir = -n;
        Point3 hitPos;
        Point3 hitNormal;
        if (!owner->RaycastSurfaces(ray, hitPos, hitNormal, t)) continue;
        if (pressure < kFullPressure && NextUnit(*owner) > pressure) continue;
        owner->PlaceInstance(hitPos, hitNormal, t, true);
    }
}

void MPaintMouseProc::BuildShiftLine(TimeValue t, const Point3& A, const Point3& nA, const Point3& B,
                                     const Point3& nB)
{
    if (!owner || owner->sourceHandles.empty()) return;
    const Point3 D = B - A;
    const float len = Length(D);
    if (len < kShortestLine) {
        owner->PlaceInstance(B, UnitOrUp(nB), t, false);
        return;
    }
    float s = LineStep(owner->GetSpacing(t));
    // Capped while still a float: a long line over a tiny step has more steps than an int holds.
    int k = static_cast<int>(std::min(std::floor(len / s), static_cast<float>(kMostLineSteps) + 1.0f));
    if (k > kMostLineSteps) {
        k = kMostLineSteps;
        s = len / static_cast<float>(kMostLineSteps);
    }
    const LineContext line{*owner, t, len, A, D / len, UnitOrUp(nA), UnitOrUp(nB)};
    int placed = 0;
    for (int i = 0; i <= k; ++i) {
        if (PlaceOnLine(line, static_cast<float>(i) * s)) ++placed;
    }
    const float rem = len - static_cast<float>(k) * s;
    if (rem > std::max(kEndPointShare * s, kShortestLine) && PlaceOnLine(line, len)) ++placed;
    DebugLog("  Single Shift-line complete: len=%.3f spacing=%.3f placed=%d", len, s, placed);
}
