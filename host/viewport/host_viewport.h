#pragma once
// A viewport of the headless host: a camera looking at the scene through a window of pixels. Window points map to
// world rays; snapping puts a window point onto the construction plane z = 0. A redraw has every node's object
// display itself into the viewport's graphics window, which keeps the picture; a pick pass hit-tests every node.
// The viewport shows in a window of its own, which takes the input aimed at the viewport.
#include <max.h>
#include <viewexp.h>

#include <functional>
#include <vector>

#include "core/node_tree.h"
#include "viewport/host_graphics_window.h"
#include "viewport/raster_image.h"
#include "viewport/still_planes.h"
#include "viewport/view_projection.h"

namespace verdigo::host {

// The colour of the window where nothing is drawn.
const Point3 kViewportBackground(0.24f, 0.24f, 0.26f);

struct NodeHit {
    INode* node;
    int code;
};

// A camera looking straight down onto z = 0 from 500 above (y up in the window), seeing `worldWidth` units across
// a window of 640 x 480.
Camera TopDownCamera(float worldWidth);

// The window class of viewport windows: a press in one makes its viewport the active one and gives it the focus.
extern const wchar_t* const kViewportWindowClass;

class HostViewport : public ViewExp {
public:
    // The viewport shows in a window of the camera's size at `origin` of the parent's client area (a WS_CHILD
    // window), or of the screen without a parent.
    explicit HostViewport(const Camera& camera, HWND parent = nullptr, POINT origin = POINT{0, 0});
    ~HostViewport() override;
    HostViewport(const HostViewport&) = delete;
    HostViewport& operator=(const HostViewport&) = delete;

    bool IsAlive() const override { return alive_; }
    GraphicsWindow* getGW() override { return alive_ ? &graphics_ : nullptr; }
    // The ray through the window point onto z = 0 (the plane matrix is not used). A ray that runs parallel to the
    // plane or away from it gives the point of the plane below the camera's target distance along the ray.
    Point3 SnapPoint(const IPoint2& in, IPoint2& out, Matrix3* plane2d = nullptr, DWORD flags = 0) override;
    // Window point (0, 0) is the top left corner, (width, height) the bottom right; y grows downwards.
    void MapScreenToWorldRay(float sx, float sy, Ray& ray) override;
    INode* GetClosestHit() override { return closestHit_; }

    // Displays the objects of every node under root at time t into a clear picture: first the nodes of host objects,
    // then the others, each in pre-order. The still part is kept and not drawn again while it stays unchanged
    // (still_planes.h), unless full redraws are asked for.
    void Redraw(INode* root, TimeValue t);
    // Every redraw draws every node when off; on by default.
    void KeepStillPlanes(bool keep) { stillPlanes_.Keep(keep); }
    // Hit-tests every node's object at the window point, in pre-order; the first hit becomes the closest hit.
    std::vector<NodeHit> Pick(INode* root, TimeValue t, IPoint2 point);
    // The nodes under the window point, nearest first: those whose object's hit test takes the point (at the
    // distance of the node's origin) and those whose triangle mesh the ray through the point meets (at the nearest
    // crossing). The nearest becomes the closest hit. (node_picking.cpp)
    std::vector<INode*> NodesUnder(INode* root, TimeValue t, IPoint2 point);

    // The window point where the world point shows (the inverse of MapScreenToWorldRay); false for a point behind
    // a perspective camera and for one whose window point is not a finite int.
    bool MapWorldToScreen(const Point3& world, IPoint2& window) const;

    void Close() { alive_ = false; }
    const Camera& GetCamera() const { return camera_; }
    const RasterImage& Image() const { return image_; }
    HostGraphicsWindow& Graphics() { return graphics_; }
    HWND Window() const { return window_; }
    // The messages the viewport's window received, in order.
    const std::vector<UINT>& ReceivedMessages() const { return received_; }
    // Called when a press in the window asks for this viewport to become the active one.
    void OnActivationRequest(std::function<void(HostViewport&)> request) { activationRequest_ = std::move(request); }
    // Called for every mouse move and press that reaches the window, with the point in its client area.
    void OnMouseInput(std::function<void(HostViewport&, UINT, IPoint2)> listener) { mouseInput_ = std::move(listener); }

private:
    static HWND CreateViewportWindow(const Camera& camera, HWND parent, POINT origin);
    // Lets the window procedure find this viewport by its window.
    void RegisterViewportWindow();
    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    Camera camera_;
    ViewProjection projection_;
    RasterImage image_;
    HWND window_;
    HostGraphicsWindow graphics_;
    StillPlanes stillPlanes_{kViewportBackground};
    INode* closestHit_ = nullptr;
    bool alive_ = true;
    std::vector<UINT> received_;
    std::function<void(HostViewport&)> activationRequest_;
    std::function<void(HostViewport&, UINT, IPoint2)> mouseInput_;
};

} // namespace verdigo::host
