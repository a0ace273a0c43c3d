#pragma once
// A camera's mapping between world space and its window: rays through window points, and window points (with a
// depth along the view direction) of world points.
#include <max.h>

namespace verdigo::host {

// Window points a world point may map to as ints: well inside int (a float just below 2^31 still rounds into it),
// with room for a caller's offsets.
const float kLargestWindowCoordinate = 1e9f;

// A window coordinate as an int, clamped to kLargestWindowCoordinate on either side; NaN, which has no place, lies
// as far off as the clamp goes.
int WindowCoordinate(float v);

struct Camera {
    Point3 position{0.0f, -200.0f, 200.0f};
    Point3 target{0.0f, 0.0f, 0.0f};
    Point3 up{0.0f, 0.0f, 1.0f};
    // Vertical field of view of a perspective camera.
    float fovDegrees = 45.0f;
    // The width in world units that an orthographic camera sees; 0 means perspective.
    float orthoWidth = 0.0f;
    int width = 640;
    int height = 480;
};

// Nearer than this to a perspective camera nothing is drawn.
const float kNearPlane = 0.01f;

class ViewProjection {
public:
    explicit ViewProjection(const Camera& camera);

    // Window point (0, 0) is the top left corner, (width, height) the bottom right; y grows downwards.
    Ray RayThrough(float sx, float sy) const;
    // cameraFromWorld: x to the right, y up, z the distance in front of the camera. Inline, as the next two: a
    // redraw maps every point it draws through them.
    Point3 ToCamera(const Point3& world) const
    {
        const Point3 d = world - camera_.position;
        return Point3(d % right_, d % up_, d % forward_);
    }
    // Whether a camera-space point can be projected (in front of the near plane of a perspective camera).
    bool Visible(const Point3& cameraPoint) const { return orthographic_ || cameraPoint.z > kNearPlane; }
    // The window point of a visible camera-space point: x, y in pixels, z its depth.
    Point3 ToWindow(const Point3& c) const
    {
        const float scale = orthographic_ ? 1.0f : 1.0f / c.z;
        const float across = c.x * scale / halfWidth_;
        const float upwards = c.y * scale / halfHeight_;
        return Point3((across + 1.0f) * 0.5f * static_cast<float>(camera_.width),
                      (1.0f - upwards) * 0.5f * static_cast<float>(camera_.height), c.z);
    }
    // Cuts the segment to its visible part; false when none of it is visible.
    bool ClipSegment(Point3& a, Point3& b) const;
    // The unit direction from the camera into the scene.
    const Point3& Forward() const { return forward_; }
    int Width() const { return camera_.width; }
    int Height() const { return camera_.height; }

private:
    Camera camera_;
    Point3 forward_, right_, up_;
    bool orthographic_;
    float aspect_;
    float halfHeight_; // tangent of half the field of view (perspective) or half the seen height (orthographic)
    float halfWidth_;  // halfHeight_ * aspect_
};

} // namespace verdigo::host
