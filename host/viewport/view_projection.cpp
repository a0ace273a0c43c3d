/*
 * Builds a camera's orthonormal basis and half extents once. It then maps window points to world
 * rays and clips camera-space segments at the near plane. The header's inline mappings read the
 * same forward_, right_, up_ and half extents.
 */
#include "viewport/view_projection.h"

#include <algorithm>
#include <cmath>

namespace verdigo::host {

namespace {
const float kDegreesToRadians = 3.14159265358979f / 180.0f;
}

int WindowCoordinate(float v)
{
    // NaN fails every comparison in the clamp, so it is sent to the far negative side instead.
    if (std::isnan(v)) return static_cast<int>(-kLargestWindowCoordinate);
    return static_cast<int>(std::lround(std::min(std::max(v, -kLargestWindowCoordinate), kLargestWindowCoordinate)));
}

ViewProjection::ViewProjection(const Camera& camera) : camera_(camera)
{
    forward_ = Normalize(camera.target - camera.position);
    right_ = Normalize(forward_ ^ camera.up);
    // up_ is rebuilt from right_ and forward_ so the basis stays orthogonal even when camera.up is
    // not perpendicular to the view.
    up_ = right_ ^ forward_;
    aspect_ = static_cast<float>(camera.width) / static_cast<float>(camera.height);
    orthographic_ = camera.orthoWidth > 0.0f;
    // In orthographic mode, half of orthoWidth divided by the aspect gives the half height: width
    // 200 at 640x480 gives 75.
    halfHeight_ = orthographic_ ? camera.orthoWidth * 0.5f / aspect_
                                : std::tan(camera.fovDegrees * kDegreesToRadians * 0.5f);
    halfWidth_ = halfHeight_ * aspect_;
}

Ray ViewProjection::RayThrough(float sx, float sy) const
{
    // Window point as -1..1 across and up.
    const float across = 2.0f * sx / static_cast<float>(camera_.width) - 1.0f;
    const float upwards = 1.0f - 2.0f * sy / static_cast<float>(camera_.height);
    Ray ray;
    if (orthographic_) {
        ray.p = camera_.position + right_ * (across * halfHeight_ * aspect_) + up_ * (upwards * halfHeight_);
        ray.dir = forward_;
        return ray;
    }
    ray.p = camera_.position;
    ray.dir = Normalize(forward_ + right_ * (across * halfHeight_ * aspect_) + up_ * (upwards * halfHeight_));
    return ray;
}

bool ViewProjection::ClipSegment(Point3& a, Point3& b) const
{
    const bool aVisible = Visible(a);
    const bool bVisible = Visible(b);
    if (aVisible && bVisible) return true;
    if (!aVisible && !bVisible) return false;
    // Only one end is visible, so the two z values straddle the near plane, they differ, and s
    // lies in 0..1. For example, a.z 0 and b.z 1 give s 0.01.
    const float s = (kNearPlane - a.z) / (b.z - a.z);
    const Point3 cut = a + (b - a) * s;
    (aVisible ? b : a) = cut;
    return true;
}

} // namespace verdigo::host
