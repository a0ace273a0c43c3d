#pragma once
// A viewport as the host hands it to objects and mouse callbacks. The host implements it.
#include <windows.h>
#include "ipoint2.h"
#include "matrix3.h"
#include "ray.h"

class GraphicsWindow;
class INode;

#define SNAP_IN_PLANE 0x01

class ViewExp {
public:
    virtual ~ViewExp() = default;
    // False once the viewport is gone; an object must not draw into or query a dead viewport.
    virtual bool IsAlive() const = 0;
    virtual GraphicsWindow* getGW() = 0;
    // The world point under a window point, snapped; with no plane matrix the construction plane z = 0 is used.
    virtual Point3 SnapPoint(const IPoint2& in, IPoint2& out, Matrix3* plane2d = nullptr, DWORD flags = 0) = 0;
    // The world ray through a window point (origin at the camera, unit direction).
    virtual void MapScreenToWorldRay(float sx, float sy, Ray& ray) = 0;
    // The node picked last by a hit test in this viewport, or null.
    virtual INode* GetClosestHit() = 0;
};
