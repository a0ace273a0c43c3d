#include "viewport/triangle_rows.h"

namespace verdigo::host {

namespace {
// How far, per pixel of distance between a centre and the corners, the double rounding of the weights may move an
// edge, with a wide allowance over the few units of rounding the weights take.
const double kRoundingReach = std::ldexp(1.0, -40);

// A bound on the distance between a corner and the centre of a pixel in the triangle's box, within a small factor.
double Farthest(const Point3& a, const Point3& b, const Point3& c)
{
    return 1.0 + std::max({std::fabs(double(a.x)), std::fabs(double(a.y)), std::fabs(double(b.x)),
                           std::fabs(double(b.y)), std::fabs(double(c.x)), std::fabs(double(c.y))});
}
} // namespace

TriangleRows::TriangleRows(const Point3& a, const Point3& b, const Point3& c, double area)
{
    for (Edge& edge : edges_) edge = Edge{-HUGE_VAL, 0.0, HUGE_VAL, 0.0};
    // Inside an edge from (fromX, fromY) along (dx, dy), turned round for a negative area, a centre (X, Y) within
    // the margin has dx * (Y - fromY) - dy * (X - fromX) + reach >= 0.
    const double sign = area > 0.0 ? 1.0 : -1.0;
    const Point3* corners[3] = {&a, &b, &c};
    double shortest = HUGE_VAL;
    double longest = 0.0;
    Edge narrowed[3];
    double lowestY = -HUGE_VAL;
    double highestY = HUGE_VAL;
    for (int k = 0; k < 3; ++k) {
        const Point3& from = *corners[k];
        const Point3& to = *corners[(k + 1) % 3];
        const double dx = sign * (double(to.x) - from.x);
        const double dy = sign * (double(to.y) - from.y);
        // Between the edge's length and 1.5 times it.
        const double length = std::fabs(dx) + std::fabs(dy) - 0.5 * std::min(std::fabs(dx), std::fabs(dy));
        shortest = std::min(shortest, length);
        longest = std::max(longest, length);
        const double reach = kCoverageMargin * length;
        narrowed[k] = Edge{-HUGE_VAL, 0.0, HUGE_VAL, 0.0};
        if (dy == 0.0) {
            // dx * (Y - fromY) + reach >= 0
            const double bound = from.y - reach / dx;
            if (dx > 0.0) {
                lowestY = std::max(lowestY, bound);
            } else {
                highestY = std::min(highestY, bound);
            }
            continue;
        }
        // X on the bound, less the half pixel from a column to its centre.
        const double perDy = 1.0 / dy;
        const double slope = dx * perDy;
        const double atZero = from.x - slope * from.y + reach * perDy - 0.5;
        if (dy > 0.0) {
            narrowed[k].lastAtZero = atZero;
            narrowed[k].lastPerRow = slope;
        } else {
            narrowed[k].firstAtZero = atZero;
            narrowed[k].firstPerRow = slope;
        }
    }
    // The weight that is 1 minus the others takes their rounding, which grows as its own edge is short beside them.
    const double roundingReach = kRoundingReach * Farthest(a, b, c) * (2.0 + 2.0 * longest / shortest);
    if (roundingReach > 0.5 * kCoverageMargin) return;
    std::copy(narrowed, narrowed + 3, edges_);
    lowestY_ = lowestY;
    highestY_ = highestY;
}

void TriangleRows::NarrowRows(int& first, int& last) const
{
    // Row y has its centres at y + 0.5.
    const int narrowedFirst = CeilToInt(std::min(std::max(lowestY_ - 0.5, first - 1.0), last + 1.0));
    const int narrowedLast = FloorToInt(std::min(std::max(highestY_ - 0.5, first - 1.0), last + 1.0));
    first = std::max(first, narrowedFirst);
    last = std::min(last, narrowedLast);
}

} // namespace verdigo::host
