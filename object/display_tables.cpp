/*
 * Holds the helpers shared by the display code and HitTest, so both draw identical shapes. They
 * cover the box corner, edge and face tables, reading the display mode and dot size, picking a dot
 * marker, finding an instance's world corners, holding the dot size to its range and drawing short
 * polylines.
 */
#include "display_tables.h"

#include <algorithm>
#include <cmath>
#include <iparamb2.h>

#include "plugin/param_block.h"

namespace {
const float kEmptyBoundsHalfSize = 5.0f;
const float kPointDotUpTo = 3.0f;
const float kDiamondDotUpTo = 6.0f;
const float kCircleDotUpTo = 10.0f;
}

const int boxEdgeTable[12][2] = {
    {0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6}, {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7},
};

const int boxFaceTable[6][4] = {
    {0, 1, 2, 3}, {4, 7, 6, 5}, {0, 4, 5, 1}, {2, 6, 7, 3}, {0, 3, 7, 4}, {1, 5, 6, 2},
};

DisplaySettings ReadDisplaySettings(IParamBlock2* pblock, TimeValue t)
{
    DisplaySettings settings;
    // Without a block the struct's default values are returned.
    if (!pblock) return settings;
    Interval valid = FOREVER;
    pblock->GetValue(pb_displayMode, t, settings.displayMode, valid);
    pblock->GetValue(pb_dotSize, t, settings.dotSize, valid);
    return settings;
}

MarkerType DotMarkerFor(float dotSize)
{
    // Markers by dot size: up to 3 a point, up to 6 a diamond, up to 10 a circle, above that a
    // hollow box. A size of 8 gives the circle.
    if (dotSize <= kPointDotUpTo) return POINT_MRKR;
    if (dotSize <= kDiamondDotUpTo) return DIAMOND_MRKR;
    if (dotSize <= kCircleDotUpTo) return CIRCLE_MRKR;
    return HOLLOW_BOX_MRKR;
}

void InstanceWorldCorners(const InstanceRecord& record, Point3 corners[8])
{
    Box3 box = record.bounds;
    if (box.IsEmpty()) {
        box = Box3(Point3(-kEmptyBoundsHalfSize, -kEmptyBoundsHalfSize, -kEmptyBoundsHalfSize),
                   Point3(kEmptyBoundsHalfSize, kEmptyBoundsHalfSize, kEmptyBoundsHalfSize));
    }
    const Point3& lo = box.pmin;
    const Point3& hi = box.pmax;
    const Point3 local[8] = {
        Point3(lo.x, lo.y, lo.z), Point3(hi.x, lo.y, lo.z), Point3(hi.x, hi.y, lo.z), Point3(lo.x, hi.y, lo.z),
        Point3(lo.x, lo.y, hi.z), Point3(hi.x, lo.y, hi.z), Point3(hi.x, hi.y, hi.z), Point3(lo.x, hi.y, hi.z),
    };
    // Local corners are moved to world space by the instance's record.tm.
    for (int i = 0; i < 8; ++i) corners[i] = local[i] * record.tm;
}

float CursorDotSize(float dotSize)
{
    // A NaN fails the comparison and so becomes the smallest size; anything larger than the range
    // is held at kLargestDotSize.
    return dotSize >= kSmallestDotSize ? std::min(dotSize, kLargestDotSize) : kSmallestDotSize;
}

int NearestInt(float x)
{
    return static_cast<int>(std::lround(x));
}

void DrawOpenPolyline(GraphicsWindow* gw, std::initializer_list<Point3> points)
{
    const int kLongestPath = 8;
    Point3 path[kLongestPath];
    int count = 0;
    for (const Point3& p : points) {
        // Points past the eighth are dropped without notice.
        if (count < kLongestPath) path[count++] = p;
    }
    gw->polyline(count, path, nullptr, FALSE, nullptr);
}
