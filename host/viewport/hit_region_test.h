#pragma once
// Whether window-space geometry meets a pick region, as the host decides in its hit-test passes. Only x and y of
// the points count. A point region is hit by anything within its epsilon; a rectangle or circle is hit by anything
// that touches it when crossing is set, and otherwise only by geometry that lies wholly inside.
#include <gfx.h>
#include <vector>

namespace verdigo::host {

bool SegmentMeetsRegion(const HitRegion& region, const Point3& a, const Point3& b);
// A marker: a disc of `radius` pixels round its centre.
bool DiscMeetsRegion(const HitRegion& region, const Point3& centre, float radius);
// A filled convex polygon.
bool PolygonMeetsRegion(const HitRegion& region, const std::vector<Point3>& corners);

} // namespace verdigo::host
