#include "viewport/host_viewport.h"

#include <cmath>

namespace verdigo::host {

namespace {
const float kDegreesToRadians = 3.14159265358979f / 180.0f;
const float kParallelToPlane = 1e-6f;

// The camera's axes: where it looks, and the window's right and up directions.
struct CameraFrame {
    Point3 forward;
    Point3 right;
    Point3 up;
};

CameraFrame FrameOf(const Camera& camera)
{
    const Point3 forward = Normalize(camera.target - camera.position);
    const Point3 right = Normalize(forward ^ camera.up);
    return CameraFrame{forward, right, right ^ forward};
}

float AspectOf(const Camera& camera)
{
    return static_cast<float>(camera.width) / static_cast<float>(camera.height);
}

} // namespace

Camera TopDownCamera(float worldWidth)
{
    Camera camera;
    camera.position = Point3(0, 0, 500);
    camera.target = Point3(0, 0, 0);
    camera.up = Point3(0, 1, 0);
    camera.orthoWidth = worldWidth;
    camera.width = 640;
    camera.height = 480;
    return camera;
}

bool HostViewport::MapWorldToScreen(const Point3& world, IPoint2& window) const
{
    const CameraFrame frame = FrameOf(camera_);
    const float aspect = AspectOf(camera_);
    const Point3 v = world - camera_.position;
    float across = 0.0f;
    float upwards = 0.0f;
    if (camera_.orthoWidth > 0.0f) {
        const float halfWidth = camera_.orthoWidth * 0.5f;
        across = (v % frame.right) / halfWidth;
        upwards = (v % frame.up) / (halfWidth / aspect);
    } else {
        const float depth = v % frame.forward;
        if (depth <= 0.0f) return false;
        const float halfHeight = std::tan(camera_.fovDegrees * kDegreesToRadians * 0.5f);
        across = (v % frame.right) / depth / (halfHeight * aspect);
        upwards = (v % frame.up) / depth / halfHeight;
    }
    window.x = static_cast<int>(std::lround((across + 1.0f) * 0.5f * static_cast<float>(camera_.width)));
    window.y = static_cast<int>(std::lround((1.0f - upwards) * 0.5f * static_cast<float>(camera_.height)));
    return true;
}

void HostViewport::MapScreenToWorldRay(float sx, float sy, Ray& ray)
{
    const CameraFrame frame = FrameOf(camera_);
    const Point3& forward = frame.forward;
    const Point3& right = frame.right;
    const Point3& up = frame.up;
    const float aspect = AspectOf(camera_);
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
