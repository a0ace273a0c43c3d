#include "viewport/host_viewport.h"

#include <cmath>

namespace verdigo::host {

namespace {
const float kDegreesToRadians = 3.14159265358979f / 180.0f;
const float kParallelToPlane = 1e-6f;
} // namespace

void HostViewport::MapScreenToWorldRay(float sx, float sy, Ray& ray)
{
    const Point3 forward = Normalize(camera_.target - camera_.position);
    const Point3 right = Normalize(forward ^ camera_.up);
    const Point3 up = right ^ forward;
    const float aspect = static_cast<float>(camera_.width) / static_cast<float>(camera_.height);
    // Window point as -1..1 across and up.
    const float across = 2.0f * sx / static_cast<float>(camera_.width) - 1.0f;
    const float upwards = 1.0f - 2.0f * sy / static_cast<float>(camera_.height);
    if (camera_.orthoWidth > 0.0f) {
        const float halfWidth = camera_.orthoWidth * 0.5f;
        ray.p = camera_.position + right * (across * halfWidth) + up * (upwards * halfWidth / aspect);
        ray.dir = forward;
        return;
    }
    const float halfHeight = std::tan(camera_.fovDegrees * kDegreesToRadians * 0.5f);
    ray.p = camera_.position;
    ray.dir = Normalize(forward + right * (across * halfHeight * aspect) + up * (upwards * halfHeight));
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

} // namespace verdigo::host
