#pragma once
// A viewport of the headless host: a camera looking at the scene through a window of pixels. Window points map to
// world rays; snapping puts a window point onto the construction plane z = 0. A redraw has every node's object
// display itself into the viewport's graphics window, which keeps the picture; a pick pass hit-tests every node.
#include <max.h>
#include <viewexp.h>
#include <memory>
#include <vector>

#include "viewport/host_graphics_window.h"
#include "viewport/raster_image.h"
#include "viewport/view_projection.h"

namespace verdigo::host {

// The colour of the window where nothing is drawn.
const Point3 kViewportBackground(0.24f, 0.24f, 0.26f);

struct NodeHit {
    INode* node;
    int code;
};

class HostViewport : public ViewExp {
public:
    explicit HostViewport(const Camera& camera);

    bool IsAlive() const override { return alive_; }
    GraphicsWindow* getGW() override { return alive_ ? &window_ : nullptr; }
    // The ray through the window point onto z = 0 (the plane matrix is not used). A ray that runs parallel to the
    // plane or away from it gives the point of the plane below the camera's target distance along the ray.
    Point3 SnapPoint(const IPoint2& in, IPoint2& out, Matrix3* plane2d = nullptr, DWORD flags = 0) override;
    // Window point (0, 0) is the top left corner, (width, height) the bottom right; y grows downwards.
    void MapScreenToWorldRay(float sx, float sy, Ray& ray) override;
    INode* GetClosestHit() override { return closestHit_; }

    // Clears the picture and displays the objects of every node under root (pre-order) at time t.
    void Redraw(INode* root, TimeValue t);
    // Hit-tests every node's object at the window point, in pre-order; the first hit becomes the closest hit.
    std::vector<NodeHit> Pick(INode* root, TimeValue t, IPoint2 point);

    void Close() { alive_ = false; }
    const Camera& GetCamera() const { return camera_; }
    const RasterImage& Image() const { return image_; }
    HostGraphicsWindow& Window() { return window_; }

private:
    Camera camera_;
    ViewProjection projection_;
    RasterImage image_;
    HostGraphicsWindow window_;
    INode* closestHit_ = nullptr;
    bool alive_ = true;
};

} // namespace verdigo::host
