/*
 * Tests window-space segments, marker discs and filled polygons against a pick region, using only
 * x and y. Small helpers feed the three public tests: point-to-segment distance, point in
 * rectangle, circle or polygon, and segment clipping. PolygonMeetsRegion builds on
 * SegmentMeetsRegion for its edges.
 */
#include "viewport/hit_region_test.h"

#include <algorithm>
#include <cmath>

namespace verdigo::host {

namespace {

float DistanceToSegment(float px, float py, const Point3& a, const Point3& b)
{
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float lengthSquared = dx * dx + dy * dy;
    // s is where the point projects onto the segment, as a fraction of its length; a zero-length
    // segment uses its start. Clamping to 0..1 keeps the closest point on the segment. For a
    // segment from (0,0) to (10,0) and the point (15,3), s = 1.5 clamps to 1, and the distance is
    // hypot(-5,-3) ≈ 5.83.
    float s = lengthSquared > 0.0f ? ((px - a.x) * dx + (py - a.y) * dy) / lengthSquared : 0.0f;
    s = std::min(std::max(s, 0.0f), 1.0f);
    return std::hypot(a.x + dx * s - px, a.y + dy * s - py);
}

bool InsideRect(const RECT& r, float x, float y)
{
    // The edges of the rectangle count as inside.
    return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

bool InsideCircle(const CIRCLE& c, float x, float y)
{
    return std::hypot(x - c.x, y - c.y) <= static_cast<float>(c.r);
}

// Liang-Barsky: whether any part of the segment lies in the rectangle.
bool SegmentTouchesRect(const RECT& r, const Point3& a, const Point3& b)
{
    float t0 = 0.0f, t1 = 1.0f;
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float p[4] = {-dx, dx, -dy, dy};
    // Each p/q pair is one side of the rectangle. q is how far a lies inside that side, and p is
    // the rate at which the segment moves out through it. t0 and t1 narrow down the part of the
    // segment's 0..1 range that stays inside.
    const float q[4] = {a.x - r.left, r.right - a.x, a.y - r.top, r.bottom - a.y};
    for (int i = 0; i < 4; ++i) {
        // When the segment is parallel to this side, it is wholly outside if a lies beyond the
        // side; otherwise this side sets no limit.
        if (p[i] == 0.0f) {
            if (q[i] < 0.0f) return false;
            continue;
        }
        const float t = q[i] / p[i];
        if (p[i] < 0.0f) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    return true;
}

bool PointInPolygon(const std::vector<Point3>& corners, float x, float y)
{
    bool inside = false;
    // Uses the even-odd rule: each edge that crosses the horizontal line at y to the right of the
    // point flips the result. j trails i by one and starts at the last corner, so the closing edge
    // is tested too. corners must not be empty.
    for (size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
        const Point3& a = corners[i];
        const Point3& b = corners[j];
        // The first test excludes horizontal edges, so b.y - a.y is never zero in the division. It
        // also counts a corner lying exactly at height y only once.
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

bool PointInRegion(const HitRegion& region, const Point3& p)
{
    switch (region.type) {
    case RECT_RGN: return InsideRect(region.rect, p.x, p.y);
    case CIRCLE_RGN: return InsideCircle(region.circle, p.x, p.y);
    // Any region type other than rectangle or circle is tested as a point region: within epsilon
    // of pt.
    default: return std::hypot(p.x - region.pt.x, p.y - region.pt.y) <= static_cast<float>(region.epsilon);
    }
}

} // namespace

bool SegmentMeetsRegion(const HitRegion& region, const Point3& a, const Point3& b)
{
    switch (region.type) {
    case RECT_RGN:
        // Without crossing, both ends must be inside. The rectangle and circle are convex, so the
        // whole segment is then inside.
        if (!region.crossing) return InsideRect(region.rect, a.x, a.y) && InsideRect(region.rect, b.x, b.y);
        return SegmentTouchesRect(region.rect, a, b);
    case CIRCLE_RGN:
        if (!region.crossing) return InsideCircle(region.circle, a.x, a.y) && InsideCircle(region.circle, b.x, b.y);
        // With crossing, the segment touches the circle when its closest point lies within the
        // radius.
        return DistanceToSegment(static_cast<float>(region.circle.x), static_cast<float>(region.circle.y), a, b) <=
               static_cast<float>(region.circle.r);
    default:
        return DistanceToSegment(static_cast<float>(region.pt.x), static_cast<float>(region.pt.y), a, b) <=
               static_cast<float>(region.epsilon);
    }
}

bool DiscMeetsRegion(const HitRegion& region, const Point3& centre, float radius)
{
    switch (region.type) {
    case RECT_RGN: {
        RECT grown = region.rect;
        if (region.crossing) {
            // With crossing, the rectangle grows on each side by the radius rounded up. For
            // example, a marker radius of 3.2 grows it by 4 pixels.
            const LONG r = static_cast<LONG>(std::ceil(radius));
            grown = {grown.left - r, grown.top - r, grown.right + r, grown.bottom + r};
        }
        return InsideRect(grown, centre.x, centre.y);
    }
    case CIRCLE_RGN: {
        const float distance = std::hypot(centre.x - region.circle.x, centre.y - region.circle.y);
        // With crossing, the disc hits when the centres are within the sum of the radii. Otherwise
        // the disc must lie wholly inside. For a circle of radius 10 and a disc of radius 2 at
        // distance 9: it hits with crossing (9 <= 12) but not without (9 > 8).
        return distance <= static_cast<float>(region.circle.r) + (region.crossing ? radius : -radius);
    }
    default:
        return std::hypot(centre.x - region.pt.x, centre.y - region.pt.y) <= static_cast<float>(region.epsilon) + radius;
    }
}

bool PolygonMeetsRegion(const HitRegion& region, const std::vector<Point3>& corners)
{
    if (corners.size() < 3) return false;
    // A point region is always handled as crossing: a polygon near or around the point is hit.
    const bool crossing = region.type == POINT_RGN || region.crossing;
    bool allInside = true;
    for (size_t i = 0; i < corners.size(); ++i) {
        const bool edgeMeets = SegmentMeetsRegion(region, corners[i], corners[(i + 1) % corners.size()]);
        if (crossing && edgeMeets) return true;
        allInside = allInside && PointInRegion(region, corners[i]);
    }
    // Without crossing, every corner must lie inside. The region is convex, so the filled polygon
    // is then inside too.
    if (!crossing) return allInside;
    // A region wholly inside the polygon touches it too.
    const Point3 centre = region.type == RECT_RGN ? Point3(region.rect.left, region.rect.top, 0.0f)
                          : region.type == CIRCLE_RGN ? Point3(region.circle.x, region.circle.y, 0.0f)
                                                      : Point3(region.pt.x, region.pt.y, 0.0f);
    // No edge meets the region here, so the region lies either wholly inside the polygon or wholly
    // apart from it. One of its points therefore decides: the rectangle's top-left corner, or the
    // circle's or point's centre.
    return PointInPolygon(corners, centre.x, centre.y);
}

} // namespace verdigo::host
