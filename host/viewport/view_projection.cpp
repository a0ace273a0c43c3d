#include "viewport/view_projection.h"

#include <algorithm>
#include <cmath>

namespace verdigo::host {

namespace {
const float kDegreesToRadians = 3.14159265358979f / 180.0f;
// Nearer than this to a perspective camera nothing is drawn.
const float kNearPlane = 0.01f;
}

int WindowCoordinate(float v)
{
    if (std::isnan(v)) return static_cast<int>(-kLargestWindowCoordinate);
    return static_cast<int>(std::lround(std::min(std::max(v, -kLargestWindowCoordinate), kLargestWindowCoordinate)));
}

ViewProjection::ViewProjection(const Camera& camera) : camera_(camera)
{
    forward_ = Normalize(camera.target - camera.position);
    right_ = Normalize(forward_ ^ camera.up);
    up_ = right_ ^ forward_;
    aspect_ = static_cast<float>(camera.width) / static_cast<float>(camera.height);
    halfHeight_ = camera.orthoWidth > 0.0f ? camera.orthoWidth * 0.5f / aspect_
                                           : std::tan(camera.fovDegrees * kDegreesToRadians * 0.5f);
}

Ray ViewProjection::RayThrough(float sx, float sy) const
{
    // Window point as -1..1 across and up.
    const float across = 2.0f * sx / static_cast<float>(camera_.width) - 1.0f;
    const float upwards = 1.0f - 2.0f * sy / static_cast<float>(camera_.height);
    Ray ray;
    if (camera_.orthoWidth > 0.0f) {
        ray.p = camera_.position + right_ * (across * halfHeight_ * aspect_) + up_ * (upwards * halfHeight_);
        ray.dir = forward_;
        return ray;
    }
    ray.p = camera_.position;
    ray.dir = Normalize(forward_ + right_ * (across * halfHeight_ * aspect_) + up_ * (upwards * halfHeight_));
    return ray;
}

Point3 ViewProjection::ToCamera(const Point3& world) const
{
    const Point3 d = world - camera_.position;
    return Point3(d % right_, d % up_, d % forward_);
}

bool ViewProjection::Visible(const Point3& cameraPoint) const
{
    return camera_.orthoWidth > 0.0f || cameraPoint.z > kNearPlane;
}

Point3 ViewProjection::ToWindow(const Point3& c) const
{
    const float scale = camera_.orthoWidth > 0.0f ? 1.0f : 1.0f / c.z;
    const float across = c.x * scale / (halfHeight_ * aspect_);
    const float upwards = c.y * scale / halfHeight_;
    return Point3((across + 1.0f) * 0.5f * static_cast<float>(camera_.width),
                  (1.0f - upwards) * 0.5f * static_cast<float>(camera_.height), c.z);
}

bool ViewProjection::ClipSegment(Point3& a, Point3& b) const
{
    const bool aVisible = Visible(a);
    const bool bVisible = Visible(b);
    if (aVisible && bVisible) return true;
    if (!aVisible && !bVisible) return false;
    const float s = (kNearPlane - a.z) / (b.z - a.z);
    const Point3 cut = a + (b - a) * s;
    (aVisible ? b : a) = cut;
    return true;
}

} // namespace verdigo::host
