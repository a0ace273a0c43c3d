#pragma once
// A viewport of the headless host: a camera looking at the scene through a window of pixels. Window points map to
// world rays; snapping puts a window point onto the construction plane z = 0.
#include <max.h>
#include <viewexp.h>

namespace verdigo::host {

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

class HostViewport : public ViewExp {
public:
    explicit HostViewport(const Camera& camera) : camera_(camera) {}

    bool IsAlive() const override { return alive_; }
    // No drawing surface yet: callers that draw must check for null.
    GraphicsWindow* getGW() override { return nullptr; }
    // The ray through the window point onto z = 0 (the plane matrix is not used). A ray that runs parallel to the
    // plane or away from it gives the point of the plane below the camera's target distance along the ray.
    Point3 SnapPoint(const IPoint2& in, IPoint2& out, Matrix3* plane2d = nullptr, DWORD flags = 0) override;
    // Window point (0, 0) is the top left corner, (width, height) the bottom right; y grows downwards.
    void MapScreenToWorldRay(float sx, float sy, Ray& ray) override;
    INode* GetClosestHit() override { return nullptr; }

    void Close() { alive_ = false; }
    const Camera& GetCamera() const { return camera_; }

private:
    Camera camera_;
    bool alive_ = true;
};

} // namespace verdigo::host
