/*
 * A viewport for the headless host. It holds a camera, its projection, an image, a window, and a
 * graphics window that draws into that image. Redraw and Pick walk the scene from a root node and
 * let each object draw or hit-test itself through this viewport. The mapping methods turn world
 * points into window coordinates and window points into rays.
 */
#include "viewport/host_viewport.h"

#include <cmath>
#include <functional>

namespace verdigo::host {

namespace {
const float kParallelToPlane = 1e-6f;
} // namespace

Camera TopDownCamera(float worldWidth)
{
    Camera camera;
    // The camera sits 500 units above the origin, looks down at it, and has y pointing up on
    // screen; worldWidth becomes its orthoWidth.
    camera.position = Point3(0, 0, 500);
    camera.target = Point3(0, 0, 0);
    camera.up = Point3(0, 1, 0);
    camera.orthoWidth = worldWidth;
    camera.width = 640;
    camera.height = 480;
    return camera;
}

HostViewport::HostViewport(const Camera& camera, HWND parent, POINT origin)
    : camera_(camera),
      projection_(camera),
      image_(camera.width, camera.height),
      window_(CreateViewportWindow(camera, parent, origin)),
      graphics_(projection_, &image_, window_)
{
    image_.Clear(kViewportBackground);
    RegisterViewportWindow();
}

bool HostViewport::MapWorldToScreen(const Point3& world, IPoint2& window) const
{
    const Point3 c = projection_.ToCamera(world);
    if (!projection_.Visible(c)) return false;
    const Point3 w = projection_.ToWindow(c);
    const auto fits = [](float v) { return std::fabs(v) < kLargestWindowCoordinate; };
    // A point too far out to fit a window coordinate reports failure rather than being rounded
    // into an int.
    if (!fits(w.x) || !fits(w.y)) return false;
    window.x = static_cast<int>(std::lround(w.x));
    window.y = static_cast<int>(std::lround(w.y));
    return true;
}

void HostViewport::MapScreenToWorldRay(float sx, float sy, Ray& ray)
{
    ray = projection_.RayThrough(sx, sy);
}

Point3 HostViewport::SnapPoint(const IPoint2& in, IPoint2& out, Matrix3*, DWORD)
{
    out = in;
    Ray ray;
    MapScreenToWorldRay(static_cast<float>(in.x), static_cast<float>(in.y), ray);
    // This is the distance along the ray to the z = 0 plane. A ray almost parallel to the plane,
    // or meeting it behind its start, falls back to the camera's distance to its target.
    float distance = -ray.p.z / ray.dir.z;
    if (!(std::fabs(ray.dir.z) > kParallelToPlane && distance >= 0.0f)) {
        distance = Length(camera_.target - camera_.position);
    }
    const Point3 hit = ray.p + ray.dir * distance;
    // z is set to 0, so the point lies on the plane even when the fallback distance was used.
    return Point3(hit.x, hit.y, 0.0f);
}

void HostViewport::Redraw(INode* root, TimeValue t)
{
    // The recorded calls then hold only this redraw's drawing.
    graphics_.ClearCalls();
    graphics_.Reset();
    stillPlanes_.Redraw(root, image_, graphics_, [&](INode* node) { node->GetObjectRef()->Display(t, node, this, 0); });
}

std::vector<NodeHit> HostViewport::Pick(INode* root, TimeValue t, IPoint2 point)
{
    std::vector<NodeHit> hits;
    graphics_.Reset();
    ForEachNode(root, [&](INode* node) {
        Object* object = node->GetObjectRef();
        if (!object) return;
        if (const int code = object->HitTest(t, node, HITTYPE_POINT, 0, 0, &point, this)) hits.push_back({node, code});
    });
    // The viewport is reset again after picking, so the hit region and hit code left by the
    // objects' hit tests do not carry over into the next drawing.
    graphics_.Reset();
    // The first hit in the walk order is taken as the closest.
    closestHit_ = hits.empty() ? nullptr : hits.front().node;
    return hits;
}

} // namespace verdigo::host
