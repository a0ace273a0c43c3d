#pragma once
// The graphics window of a viewport: what objects draw into during the host's redraw passes and what the host
// tests against a pick region during its hit-test passes. The host implements it; an object gets it from
// ViewExp::getGW and must leave the render limits as it found them.
//
// Points given to the model-space calls (polyline, marker, polygonN) pass through the transform last set with
// setTransform (object space to world), then through the viewport's camera. Window-coordinate calls (wPolyline,
// wMarker) take pixels from the top left corner of the viewport's window and a depth, as wTransPoint gives them.
#include <windows.h>

#include "ipoint2.h"
#include "ipoint3.h"
#include "matrix3.h"

// Render limits: what the window may do while drawing. An object changes them around its own drawing only.
#define GW_WIREFRAME 0x0000001 // polygons are drawn as their outlines
#define GW_ILLUM     0x0000002 // filled polygons are lit by their normals
#define GW_TEXTURE   0x0000010
#define GW_Z_BUFFER  0x0000020 // hidden parts are hidden
#define GW_PICK      0x0001000 // a hit-test pass: nothing is shown, drawing only sets the hit code

enum ColorType { LINE_COLOR, FILL_COLOR, TEXT_COLOR, CLEAR_COLOR };

// Marker shapes; the number is the host's.
enum MarkerType {
    POINT_MRKR,         // one pixel
    HOLLOW_BOX_MRKR,    // a square outline
    PLUS_SIGN_MRKR,
    ASTERISK_MRKR,
    X_MRKR,
    BIG_BOX_MRKR,
    CIRCLE_MRKR,
    TRIANGLE_MRKR,
    DIAMOND_MRKR,
    SM_HOLLOW_BOX_MRKR,
    SM_CIRCLE_MRKR,
    SM_TRIANGLE_MRKR,
    SM_DIAMOND_MRKR,
    DOT_MRKR,
    SM_DOT_MRKR,
};

// Hit-test kinds, as the host passes them to BaseObject::HitTest.
#define HITTYPE_POINT  1 // p[0], within the epsilon
#define HITTYPE_BOX    2 // the rectangle from p[0] to p[1]
#define HITTYPE_CIRCLE 3 // centre p[0], radius the distance to p[1]
#define HITTYPE_SOLID  4 // as a point

// Region kinds of a HitRegion.
#define POINT_RGN  0x0001
#define RECT_RGN   0x0002
#define CIRCLE_RGN 0x0004

struct CIRCLE {
    LONG x;
    LONG y;
    LONG r;
};

// A pick region in window coordinates. With crossing set, touching the region is a hit; otherwise drawn
// geometry must lie inside it (point regions always count as crossing).
class HitRegion {
public:
    DWORD type = POINT_RGN;
    int crossing = 1;
    int epsilon = 0;
    union {
        POINT pt;
        RECT rect;
        CIRCLE circle;
    };
    HitRegion() : pt{0, 0} {}
};

// Fills hr for a hit test of `type` at the window points p (one point, or two for a box or circle).
void MakeHitRegion(HitRegion& hr, int type, int crossing, int epsi, IPoint2* p);

class GraphicsWindow {
public:
    virtual ~GraphicsWindow() = default;

    // The viewport's window: its client area is what the viewport shows.
    virtual HWND getHWnd() = 0;

    virtual DWORD getRndLimits() = 0;
    virtual void setRndLimits(DWORD limits) = 0;
    // objectToWorld for the model-space calls that follow.
    virtual void setTransform(const Matrix3& m) = 0;
    virtual void setColor(ColorType t, float r, float g, float b) = 0;
    void setColor(ColorType t, const Point3& c) { setColor(t, c.x, c.y, c.z); }

    // ct points; rgb (optional) gives a colour per point, es (optional) a visibility flag per edge.
    // closed joins the last point to the first.
    virtual void polyline(int ct, Point3* xyz, Point3* rgb, int closed, int* es) = 0;
    virtual void marker(Point3* xyz, MarkerType type) = 0;
    // A filled polygon in FILL_COLOR with a normal per corner (nor) and optional texture coordinates (uvw).
    virtual void polygonN(int ct, Point3* xyz, Point3* nor, Point3* uvw, int texNum = 1) = 0;

    // The window position and depth of a model-space point; returns non-zero when it lies outside the view.
    virtual DWORD wTransPoint(const Point3* in, IPoint3* out) = 0;
    virtual void wPolyline(int ct, IPoint3* xyz, Point3* rgb, int closed, int* es) = 0;
    virtual void wMarker(IPoint3* xyz, MarkerType type) = 0;

    // Hit testing: install the region, clear the code, draw, then ask whether anything drawn met the region.
    virtual void setHitRegion(HitRegion* rgn) = 0;
    virtual void clearHitCode() = 0;
    virtual BOOL checkHitCode() = 0;
};
