#pragma once
// The pixels that a filled triangle may cover, row by row. A pixel belongs to a triangle when the barycentric
// weights of its centre, computed in double, are all >= 0, so that near an edge rounding decides; how far past the
// edge it can reach grows with the triangle's distance from the image and with its slimness. The rows and each
// row's columns are narrowed to the centres that lie at most kCoverageMargin outside every edge, which holds every
// pixel the weights can take while that reach stays below half the margin; a triangle whose rounding may reach
// farther is not narrowed, and every pixel of its box is left to the weights.
#include <max.h>

#include <algorithm>
#include <cmath>

#include "viewport/int_rounding.h"

namespace verdigo::host {

// In pixels, measured across an edge (at least; up to 1.5 times that along a diagonal).
const double kCoverageMargin = 1.0 / 64.0;

class TriangleRows {
public:
    // `area` is the weights' divisor: the edge function of c against the edge from a to b, not 0.
    TriangleRows(const Point3& a, const Point3& b, const Point3& c, double area);

    // Narrows the rows first..last to those the triangle may cover; first > last when there are none.
    void NarrowRows(int& first, int& last) const;

    // Narrows the columns first..last of row y to those whose centres the triangle may cover; first > last when
    // there are none.
    void Narrow(int y, int& first, int& last) const
    {
        const double centreY = y + 0.5;
        double low = -HUGE_VAL;
        double high = HUGE_VAL;
        for (const Edge& edge : edges_) {
            low = std::max(low, edge.firstAtZero + edge.firstPerRow * centreY);
            high = std::min(high, edge.lastAtZero + edge.lastPerRow * centreY);
        }
        // Clamped before the conversion to int.
        const int narrowedFirst = CeilToInt(std::min(std::max(low, first - 1.0), last + 1.0));
        const int narrowedLast = FloorToInt(std::min(std::max(high, first - 1.0), last + 1.0));
        first = std::max(first, narrowedFirst);
        last = std::min(last, narrowedLast);
    }

private:
    // On the row whose centres lie at height Y, the columns from `firstAtZero + firstPerRow * Y` to
    // `lastAtZero + lastPerRow * Y` lie within the edge's widened half-plane; an edge that bounds only one side has
    // -inf or +inf on the other. Edges along the rows bound the rows instead.
    struct Edge {
        double firstAtZero, firstPerRow, lastAtZero, lastPerRow;
    };

    Edge edges_[3];
    // The centre heights on the bounds of the rows.
    double lowestY_ = -HUGE_VAL;
    double highestY_ = HUGE_VAL;
};

} // namespace verdigo::host
