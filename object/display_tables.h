#pragma once
// The tables and settings shared by the viewport display and the hit test, which must draw the same shapes.
#include <gfx.h>
#include <initializer_list>

#include "instance_record.h"

class IParamBlock2;

// Icon and selection colours.
const Point3 kIconColor(0.15f, 0.95f, 0.25f);
const Point3 kSelectionColor(1.0f, 1.0f, 0.2f);

// Corner numbers of a box's 12 edges and of its 6 faces (each face's first three corners give its normal).
extern const int boxEdgeTable[12][2];
extern const int boxFaceTable[6][4];

// How the instances show: 0 dots, 1 shaded boxes, 2 wire boxes; dotSize in pixels.
struct DisplaySettings {
    int displayMode = 0;
    float dotSize = 8.0f;
};

// The block's displayMode and dotSize at t, read as stored; the defaults without a block.
DisplaySettings ReadDisplaySettings(IParamBlock2* pblock, TimeValue t);

// The dot marker for a dot size: the bigger the dot, the bolder the marker.
MarkerType DotMarkerFor(float dotSize);

// The eight world corners of an instance's box (the cube from -5 to 5 when its bounds are empty), numbered
// 0-3 round the bottom (x0 y0, x1 y0, x1 y1, x0 y1) and 4-7 the same round the top.
void InstanceWorldCorners(const InstanceRecord& record, Point3 corners[8]);

// dotSize as the Single cursor is drawn and bounded: held to its range, since past it the cursor's window
// coordinates overflow an int; a size that is not a number as the smallest.
float CursorDotSize(float dotSize);

// The integer nearest to x, halves away from zero.
int NearestInt(float x);

// One open polyline through up to eight model-space points.
void DrawOpenPolyline(GraphicsWindow* gw, std::initializer_list<Point3> points);
