/*
 * Draws the helper's icon, a circle with grass blades rising from its lowest point, and the
 * instance boxes. The icon is drawn in the node's space; the boxes use the world corners from
 * InstanceWorldCorners in whatever transform the caller has set. HitTest draws the same icon at an
 * enlarged size, so this shape also decides where the helper can be picked. Boxes can be shaded
 * with filled faces or drawn as wire only.
 */
#include "verdigo_tool_object.h"

#include <cmath>

#include "display_tables.h"

namespace {
const float kTwoPi = 6.28318530717958647692f;
const int kIconCircleSegments = 48;
const float kIconRadiusPerSize = 1.15f;
const float kSelectedFillShade = 0.18f;
const float kFillShade = 0.35f;

// One grass blade of the icon, in units of the icon size: base offset along X, lean of the tip, height, base width.
struct Blade {
    float a, b, c, w;
};

const Blade bladeTable[10] = {
    {0.0f, 0.0f, 1.7f, 0.07f},     {-0.08f, -0.15f, 1.58f, 0.05f}, {0.10f, 0.18f, 1.52f, 0.05f},
    {-0.20f, -0.35f, 1.28f, 0.05f}, {0.22f, 0.38f, 1.22f, 0.05f},   {-0.35f, -0.55f, 0.95f, 0.05f},
    {0.38f, 0.58f, 0.92f, 0.05f},   {-0.5f, -0.72f, 0.6f, 0.05f},   {0.52f, 0.72f, 0.58f, 0.05f},
    {0.06f, 0.10f, 0.72f, 0.04f},
};
}

void VerdigoToolObject::DrawHelperIcon(GraphicsWindow* gw, float iconSize)
{
    // Rejects zero, negative and not-a-number sizes, since a NaN fails the comparison.
    if (!(iconSize > 0.0f)) return;
    const float s = iconSize;
    // Circle radius is 1.15 times the size; every blade base sits at y = -r, the circle's lowest
    // point.
    const float r = kIconRadiusPerSize * s;

    Point3 circle[kIconCircleSegments + 1];
    for (int k = 0; k <= kIconCircleSegments; ++k) {
        const float a = static_cast<float>(k) * kTwoPi / static_cast<float>(kIconCircleSegments);
        circle[k] = Point3(r * std::cos(a), r * std::sin(a), 0.0f);
    }
    gw->polyline(kIconCircleSegments + 1, circle, nullptr, FALSE, nullptr);

    for (const Blade& blade : bladeTable) {
        const float A = blade.a * s, B = blade.b * s, C = blade.c * s, W = blade.w * s;
        // Each blade is a closed outline of eight points, the most DrawOpenPolyline keeps. It
        // climbs the left edge through 40% and 80% of the height to the tip at (A+B, -r+C), then
        // comes down the right side and back along the base. The lean shifts by 30% and 75% of B
        // at those heights, and the width narrows from W to 0.7W to 0.2W.
        DrawOpenPolyline(gw, {
                         Point3(A - 0.5f * W, -r, 0.0f),
                         Point3(A + 0.3f * B - 0.35f * W, -r + 0.4f * C, 0.0f),
                         Point3(A + 0.75f * B - 0.1f * W, -r + 0.8f * C, 0.0f),
                         Point3(A + B, -r + C, 0.0f),
                         Point3(A + 0.75f * B + 0.1f * W, -r + 0.8f * C, 0.0f),
                         Point3(A + 0.3f * B + 0.35f * W, -r + 0.4f * C, 0.0f),
                         Point3(A + 0.5f * W, -r, 0.0f),
                         Point3(A - 0.5f * W, -r, 0.0f),
                     });
    }
}

void VerdigoToolObject::DrawInstanceBoxes(GraphicsWindow* gw, bool wireOnly, bool selected)
{
    for (const InstanceRecord& record : instances) {
        Point3 w[8];
        InstanceWorldCorners(record, w);
        // A selected object draws every box in the selection colour instead of each record's own
        // colour.
        const Point3 lineColor = selected ? kSelectionColor : record.color;
        if (!wireOnly) {
            // Faces are a darkened copy of the line colour: 0.35 of it, or 0.18 when selected.
            gw->setColor(FILL_COLOR, lineColor * (selected ? kSelectedFillShade : kFillShade));
            for (const int* face : boxFaceTable) {
                Point3 quad[4] = {w[face[0]], w[face[1]], w[face[2]], w[face[3]]};
                // Flat normal from the face's first three corners, in boxFaceTable's winding
                // order.
                const Point3 n = Normalize((quad[1] - quad[0]) ^ (quad[2] - quad[0]));
                Point3 normals[4] = {n, n, n, n};
                gw->polygonN(4, quad, normals, nullptr, 1);
            }
        }
        gw->setColor(LINE_COLOR, lineColor);
        // Wire edges: the bottom loop, the top loop and four verticals, giving all twelve box
        // edges.
        DrawOpenPolyline(gw, {w[0], w[1], w[2], w[3], w[0]});
        DrawOpenPolyline(gw, {w[4], w[5], w[6], w[7], w[4]});
        for (int k = 0; k < 4; ++k) DrawOpenPolyline(gw, {w[k], w[k + 4]});
    }
}
