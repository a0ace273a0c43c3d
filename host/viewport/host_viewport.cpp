#include "viewport/host_viewport.h"

#include <cmath>
#include <functional>

namespace verdigo::host {

namespace {
const float kParallelToPlane = 1e-6f;

void ForEachNode(INode* node, const std::function<void(INode*)>& visit)
{
    if (!node) return;
    visit(node);
    for (int i = 0; i < node->NumberOfChildren(); ++i) ForEachNode(node->GetChildNode(i), visit);
}
} // namespace

HostViewport::HostViewport(const Camera& camera)
    : camera_(camera), projection_(camera), image_(camera.width, camera.height), window_(projection_, &image_)
{
    image_.Clear(kViewportBackground);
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
    float distance = -ray.p.z / ray.dir.z;
    if (!(std::fabs(ray.dir.z) > kParallelToPlane && distance >= 0.0f)) {
        distance = Length(camera_.target - camera_.position);
    }
    const Point3 hit = ray.p + ray.dir * distance;
    return Point3(hit.x, hit.y, 0.0f);
}

void HostViewport::Redraw(INode* root, TimeValue t)
{
    image_.Clear(kViewportBackground);
    window_.ClearCalls();
    window_.Reset();
    ForEachNode(root, [&](INode* node) {
        if (Object* object = node->GetObjectRef()) object->Display(t, node, this, 0);
    });
}

std::vector<NodeHit> HostViewport::Pick(INode* root, TimeValue t, IPoint2 point)
{
    std::vector<NodeHit> hits;
    window_.Reset();
    ForEachNode(root, [&](INode* node) {
        Object* object = node->GetObjectRef();
        if (!object) return;
        if (const int code = object->HitTest(t, node, HITTYPE_POINT, 0, 0, &point, this)) hits.push_back({node, code});
    });
    window_.Reset();
    closestHit_ = hits.empty() ? nullptr : hits.front().node;
    return hits;
}

} // namespace verdigo::host
