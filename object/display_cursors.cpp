/*
 * Draws the paint tool's viewport cursors: a brush ring lying on the surface, a small screen
 * circle for the Single cursor, and a cross-shaped anchor for line chains. DrawBrushCursor works
 * in whatever model space the caller has set, placing its rings from brushPos and brushNormal. The
 * other two set an identity transform, project a world point into window pixels with wTransPoint
 * and then draw with the window-space calls. The colour comes from eraseMode and onSurf.
 */
#include "verdigo_tool_object.h"

#include <algorithm>
#include <cmath>

#include "display_tables.h"
#include "plugin/param_block.h"

namespace {
const float kTwoPi = 6.28318530717958647692f;
const Point3 kEraseColor(1.0f, 0.25f, 0.2f);
const Point3 kOnSurfaceColor(0.2f, 1.0f, 0.35f);
const Point3 kOffSurfaceColor(1.0f, 0.85f, 0.2f);
const Point3 kAnchorColor(1.0f, 0.25f, 0.95f);

// Brush rings.
const int kRingSegments = 64;
// A normal shorter than this counts as missing and is replaced by +Z.
const float kShortestNormal = 0.001f;
// The ring centre is raised along the normal by 1% of the radius, but by at least 0.5: radius 20
// gives 0.5, radius 100 gives 1.0.
const float kLiftPerRadius = 0.01f;
const float kSmallestLift = 0.5f;
// Closer to the Z axis than this, the normal takes Y as its reference axis.
const float kNearlyVertical = 0.95f;
const float kInnerRingPerRadius = 0.2f;
const float kCrossPerRadius = 0.15f;

// Single cursor and line-chain anchor, in pixels.
const int kSingleCursorPoints = 31;
const int kSmallestSingleCursor = 2;
// Anchor arm in pixels is 1.5 times the held dot size, at least 6 before rounding and at least 7
// after: a held size of 8 gives arm 12, gap 4 and tick 7.
const float kAnchorArmPerDot = 1.5f;
const float kSmallestAnchorArmSize = 6.0f;
const int kSmallestAnchorArm = 7;
const int kSmallestAnchorGap = 2;
const float kTickPerArm = 0.55f;
const int kSmallestTick = 3;

// One open two-point polyline in window pixels.
void DrawWindowSegment(GraphicsWindow* gw, IPoint3 from, IPoint3 to)
{
    IPoint3 segment[2] = {from, to};
    gw->wPolyline(2, segment, nullptr, FALSE, nullptr);
}

// A ring of segments + 1 points round c in the plane of u and v; the last point repeats the first.
void DrawRing(GraphicsWindow* gw, const Point3& c, const Point3& u, const Point3& v, float radius)
{
    Point3 ring[kRingSegments + 1];
    for (int k = 0; k <= kRingSegments; ++k) {
        const float a = kTwoPi * static_cast<float>(k) / static_cast<float>(kRingSegments);
        ring[k] = c + u * (radius * std::cos(a)) + v * (radius * std::sin(a));
    }
    gw->polyline(kRingSegments + 1, ring, nullptr, FALSE, nullptr);
}
}

void VerdigoToolObject::DrawBrushCursor(GraphicsWindow* gw, float radius)
{
    const float length = Length(brushNormal);
    // Divides by the length taken above, so n has unit length.
    const Point3 n = length < kShortestNormal ? Point3(0.0f, 0.0f, 1.0f) : brushNormal * (1.0f / length);
    const float lift = std::max(kLiftPerRadius * radius, kSmallestLift);
    Point3 c = brushPos + n * lift;
    // When n is nearly parallel to Z, the cross product with Z shrinks toward zero and its
    // normalised direction becomes unstable, so Y is used instead.
    const Point3 reference = std::fabs(n.z) < kNearlyVertical ? Point3(0.0f, 0.0f, 1.0f) : Point3(0.0f, 1.0f, 0.0f);
    // u and v form a unit basis perpendicular to n; v is built from n and u, so it is also
    // perpendicular to u.
    const Point3 u = Normalize(reference ^ n);
    const Point3 v = Normalize(n ^ u);

    // Erase mode wins over the on-surface and off-surface colours.
    gw->setColor(LINE_COLOR, eraseMode ? kEraseColor : (onSurf ? kOnSurfaceColor : kOffSurfaceColor));
    DrawRing(gw, c, u, v, radius);
    // Inner ring at 0.2 of the radius and a cross of half-length 0.15 of it: radius 50 gives an
    // inner ring of 10 and arms of 7.5.
    DrawRing(gw, c, u, v, kInnerRingPerRadius * radius);
    const float h = kCrossPerRadius * radius;
    DrawOpenPolyline(gw, {c - u * h, c + u * h});
    DrawOpenPolyline(gw, {c - v * h, c + v * h});
    gw->marker(&c, POINT_MRKR);
}

void VerdigoToolObject::DrawSingleCursor(GraphicsWindow* gw, TimeValue t)
{
    // Nothing is drawn without a window or while the brush is hidden.
    if (!gw || !brushVisible) return;
    // The identity transform lets wTransPoint map the world position brushPos straight to window
    // pixels.
    gw->setTransform(Matrix3(1));
    IPoint3 s(0, 0, 0);
    gw->wTransPoint(&brushPos, &s);
    // Pixel radius from the held dot size, rounded and at least 2.
    const int radius = std::max(NearestInt(CursorDotSize(GetDotSize(t))), kSmallestSingleCursor);

    IPoint3 circle[kSingleCursorPoints];
    // Unlike DrawRing, no point repeats the first; the closed flag passed to wPolyline joins the
    // last point back to the first.
    for (int k = 0; k < kSingleCursorPoints; ++k) {
        const float a = kTwoPi * static_cast<float>(k) / static_cast<float>(kSingleCursorPoints);
        circle[k] = IPoint3(s.x + NearestInt(radius * std::cos(a)), s.y + NearestInt(radius * std::sin(a)), s.z);
    }
    gw->setColor(LINE_COLOR, onSurf ? kOnSurfaceColor : kOffSurfaceColor);
    gw->wPolyline(kSingleCursorPoints, circle, nullptr, TRUE, nullptr);
    gw->wMarker(&s, POINT_MRKR);
}

void VerdigoToolObject::DrawLineAnchor(GraphicsWindow* gw, const Point3& anchor, TimeValue t)
{
    if (!gw) return;
    gw->setTransform(Matrix3(1));
    IPoint3 s(0, 0, 0);
    gw->wTransPoint(&anchor, &s);
    const float dotSize = CursorDotSize(GetDotSize(t));
    const int arm =
        std::max(NearestInt(std::max(kAnchorArmPerDot * dotSize, kSmallestAnchorArmSize)), kSmallestAnchorArm);
    // Integer third of the arm, at least 2; it leaves an empty centre around the X marker.
    const int gap = std::max(arm / 3, kSmallestAnchorGap);
    const int tick = std::max(NearestInt(kTickPerArm * static_cast<float>(arm)), kSmallestTick);

    gw->setColor(LINE_COLOR, kAnchorColor);
    const auto at = [&s](int dx, int dy) { return IPoint3(s.x + dx, s.y + dy, s.z); };
    // Four axis arms run from gap to arm, then four diagonal ticks run from the gap diagonal out
    // to the tick diagonal.
    DrawWindowSegment(gw, at(-arm, 0), at(-gap, 0));
    DrawWindowSegment(gw, at(gap, 0), at(arm, 0));
    DrawWindowSegment(gw, at(0, -arm), at(0, -gap));
    DrawWindowSegment(gw, at(0, gap), at(0, arm));
    DrawWindowSegment(gw, at(-tick, -tick), at(-gap, -gap));
    DrawWindowSegment(gw, at(tick, -tick), at(gap, -gap));
    DrawWindowSegment(gw, at(-tick, tick), at(-gap, gap));
    DrawWindowSegment(gw, at(tick, tick), at(gap, gap));
    gw->wMarker(&s, X_MRKR);

    // A rubber line joins the anchor to the brush only while the brush is visible; the anchor
    // itself is drawn regardless.
    if (brushVisible) {
        IPoint3 cursor(0, 0, 0);
        gw->wTransPoint(&brushPos, &cursor);
        DrawWindowSegment(gw, s, cursor);
    }
}
