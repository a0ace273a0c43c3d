#pragma once
// The headless host's graphics window. It records every call that changes or draws something (so tests can check
// exactly what an object drew), rasterises model-space drawing through the viewport's camera into an image (lines,
// markers by type, lit filled polygons hidden by depth) and, in a pick pass (GW_PICK with a hit region installed),
// draws nothing but sets the hit code when drawn geometry meets the region.
#include <gfx.h>
#include <vector>

#include "viewport/raster_image.h"
#include "viewport/view_projection.h"

namespace verdigo::host {

struct GraphicsCall {
    enum class Kind { SetRndLimits, SetTransform, SetColor, Polyline, Marker, PolygonN, WPolyline, WMarker,
                      SetHitRegion, ClearHitCode };
    Kind kind;
    DWORD limits = 0;
    Matrix3 transform;
    ColorType colorType = LINE_COLOR;
    Point3 color;
    // Model-space points of polyline, marker and polygonN; window points of wPolyline and wMarker.
    std::vector<Point3> points;
    std::vector<IPoint3> windowPoints;
    std::vector<Point3> normals;
    bool vertexColors = false;
    bool edgeFlags = false;
    bool closed = false;
    bool uvw = false;
    int texNum = 0;
    MarkerType marker = POINT_MRKR;
    HitRegion region;
};

// The render limits a viewport starts each redraw with: lit, depth-tested polygons.
const DWORD kDefaultRenderLimits = GW_ILLUM | GW_Z_BUFFER;

class HostGraphicsWindow : public GraphicsWindow {
public:
    // Without an image the window only records and hit-tests; `window` is the one the viewport shows in.
    HostGraphicsWindow(const ViewProjection& projection, RasterImage* image, HWND window = nullptr);

    HWND getHWnd() override { return window_; }

    DWORD getRndLimits() override { return drawing_.limits; }
    void setRndLimits(DWORD limits) override;
    void setTransform(const Matrix3& m) override;
    using GraphicsWindow::setColor;
    void setColor(ColorType t, float r, float g, float b) override;
    void polyline(int ct, Point3* xyz, Point3* rgb, int closed, int* es) override;
    void marker(Point3* xyz, MarkerType type) override;
    void polygonN(int ct, Point3* xyz, Point3* nor, Point3* uvw, int texNum = 1) override;
    DWORD wTransPoint(const Point3* in, IPoint3* out) override;
    void wPolyline(int ct, IPoint3* xyz, Point3* rgb, int closed, int* es) override;
    void wMarker(IPoint3* xyz, MarkerType type) override;
    void setHitRegion(HitRegion* rgn) override;
    void clearHitCode() override;
    BOOL checkHitCode() override { return hitCode_; }

    const std::vector<GraphicsCall>& Calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }
    // Recording is on from the start. A window whose calls nobody reads (a session's viewports) stops it: a redraw
    // of many instances would otherwise copy every point it draws.
    void StopRecording();
    // Back to the state of a fresh redraw: default limits, identity transform, default colours, no region, no hit.
    // So every redraw starts alike, whatever was drawn before it.
    void Reset();
    // What drawing leaves set for the drawing after it. A redraw that starts from a saved picture starts from the
    // state that drawing the picture left, as the redraw that draws everything would.
    struct DrawingState {
        DWORD limits = kDefaultRenderLimits;
        Matrix3 transform = Matrix3(1);
        // Packed once when set: every line and marker drawn in it uses it.
        uint32_t lineColor = PackColor(Point3(1.0f, 1.0f, 1.0f));
        Point3 fillColor{0.5f, 0.5f, 0.5f};
    };
    const DrawingState& State() const { return drawing_; }
    void SetState(const DrawingState& state) { drawing_ = state; }

private:
    bool Picking() const { return (drawing_.limits & GW_PICK) && hasRegion_; }
    Point3 ToCamera(const Point3& model) const { return projection_.ToCamera(model * drawing_.transform); }
    // Each of ct model points once, though two edges meet at it: its camera point into cameraPoints_ and its window
    // point into windowPoints_, which only a point in view has a use for.
    void Project(int ct, const Point3* xyz);
    // Colours as PackColor gives them.
    void Segment(Point3 a, Point3 b, uint32_t packedColor);
    void WindowSegment(const Point3& a, const Point3& b, uint32_t packedColor);
    void Marker(const Point3& window, MarkerType type, uint32_t packedColor);
    // The new call's record, or null while not recording.
    GraphicsCall* Record(GraphicsCall::Kind kind);
    GraphicsCall* RecordPolyline(GraphicsCall::Kind kind, Point3* rgb, int closed, int* es);
    // Every visible edge of a polyline of ct points: its two point indices and its packed colour.
    template <class Draw>
    void ForEachEdge(int ct, Point3* rgb, int closed, int* es, const Draw& draw) const;

    ViewProjection projection_;
    RasterImage* image_;
    HWND window_;
    DrawingState drawing_;
    HitRegion region_;
    bool hasRegion_ = false;
    BOOL hitCode_ = FALSE;
    bool recording_ = true;
    std::vector<GraphicsCall> calls_;
    // Kept from call to call, so that drawing allocates nothing: the points of a polyline or polygon, and the
    // outline of a polygon's part in view.
    std::vector<Point3> cameraPoints_;
    std::vector<Point3> windowPoints_;
    std::vector<Point3> outline_;
};

} // namespace verdigo::host
