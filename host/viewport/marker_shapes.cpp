/*
 * Builds the pixel offsets of each marker type from a table of shapes, each a radius and a test of
 * whether an offset within the square of that radius belongs to the shape. MarkerPixels scans that
 * square once per type, row by row from y = -radius down and x = -radius rightwards, and keeps the
 * offsets the test takes. MarkerRadius reads the radius from the same table. A type outside the
 * table falls back to POINT_MRKR in both, so the two always describe the same shape.
 */
#include "viewport/marker_shapes.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>

namespace verdigo::host {

namespace {

// The table is indexed by the MarkerType value itself, so its entries must follow the enum from 0
// to SM_DOT_MRKR in order.
const int kMarkerTypes = SM_DOT_MRKR + 1;

struct Shape {
    int radius;
    // Whether the offset (x, y) with |x|, |y| <= radius belongs to the shape.
    std::function<bool(int x, int y, int r)> covers;
};

bool Outline(int x, int y, int r) { return std::abs(x) == r || std::abs(y) == r; }
bool Cross(int x, int y, int) { return x == 0 || y == 0; }
bool Diagonals(int x, int y, int) { return std::abs(x) == std::abs(y); }
// Keeps the offsets whose distance rounds to r. For r = 3: (3, 1) gives sqrt(10) = 3.16, which is
// kept; (2, 2) gives 2.83, also kept; (3, 3) gives 4.24, which is dropped.
bool Ring(int x, int y, int r) { return std::lround(std::sqrt(double(x * x + y * y))) == r; }
bool Disc(int x, int y, int r) { return x * x + y * y <= r * r; }
bool RhombusOutline(int x, int y, int r) { return std::abs(x) + std::abs(y) == r; }
// An upward triangle: the bottom row and the two sides meeting at the top.
bool TriangleOutline(int x, int y, int r) { return y == r || std::abs(2 * x) == y + r || std::abs(2 * x) == y + r + 1; }

const std::array<Shape, kMarkerTypes>& Shapes()
{
    // Built on the first call and shared by both lookups afterwards.
    static const std::array<Shape, kMarkerTypes> shapes = {{
        {0, Disc},                                                               // POINT_MRKR
        {3, Outline},                                                            // HOLLOW_BOX_MRKR
        {3, Cross},                                                              // PLUS_SIGN_MRKR
        {3, [](int x, int y, int r) { return Cross(x, y, r) || Diagonals(x, y, r); }}, // ASTERISK_MRKR
        {3, Diagonals},                                                          // X_MRKR
        {5, Outline},                                                            // BIG_BOX_MRKR
        {3, Ring},                                                               // CIRCLE_MRKR
        {3, TriangleOutline},                                                    // TRIANGLE_MRKR
        {3, RhombusOutline},                                                     // DIAMOND_MRKR
        {2, Outline},                                                            // SM_HOLLOW_BOX_MRKR
        {2, Ring},                                                               // SM_CIRCLE_MRKR
        {2, TriangleOutline},                                                    // SM_TRIANGLE_MRKR
        {2, RhombusOutline},                                                     // SM_DIAMOND_MRKR
        {1, Disc},                                                               // DOT_MRKR
        {0, Disc},                                                               // SM_DOT_MRKR
    }};
    return shapes;
}

const Shape& ShapeOf(MarkerType type)
{
    const int index = type >= 0 && type < kMarkerTypes ? type : POINT_MRKR;
    return Shapes()[static_cast<size_t>(index)];
}

} // namespace

const std::vector<PixelOffset>& MarkerPixels(MarkerType type)
{
    // Every type's list is built once, on the first call, so later calls only index the array; a
    // radius-0 Disc gives the single offset (0, 0).
    static const std::array<std::vector<PixelOffset>, kMarkerTypes> pixels = [] {
        std::array<std::vector<PixelOffset>, kMarkerTypes> all;
        for (int t = 0; t < kMarkerTypes; ++t) {
            const Shape& shape = Shapes()[static_cast<size_t>(t)];
            for (int y = -shape.radius; y <= shape.radius; ++y) {
                for (int x = -shape.radius; x <= shape.radius; ++x) {
                    if (shape.covers(x, y, shape.radius)) all[static_cast<size_t>(t)].push_back({x, y});
                }
            }
        }
        return all;
    }();
    const int index = type >= 0 && type < kMarkerTypes ? type : POINT_MRKR;
    return pixels[static_cast<size_t>(index)];
}

int MarkerRadius(MarkerType type)
{
    return ShapeOf(type).radius;
}

} // namespace verdigo::host
