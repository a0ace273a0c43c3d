/*
 * Implements the host's graphics window. Each GraphicsWindow call first appends a record while
 * recording is on, then updates the drawing state or draws. Model-space calls pass through the
 * current transform and the projection into camera and window space, clipped to the view;
 * window-space calls use their points as given. Every primitive ends the same way. In a pick pass
 * it tests the region and sets the hit code. Otherwise it rasterises into the image, unless
 * GW_PICK is set without a region, in which case it draws nothing.
 */
#include "viewport/host_graphics_window.h"

#include <algorithm>
#include <cmath>

#include "viewport/hit_region_test.h"
#include "viewport/marker_shapes.h"

namespace verdigo::host {

namespace {
// Faces turned away from the light keep this much of their colour.
const float kAmbientShade = 0.35f;
// Together with kAmbientShade this adds up to 1.0, so a face seen head-on keeps its full colour.
const float kDiffuseShade = 0.65f;

Point3 WindowPoint(const IPoint3& p)
{
    // The integer window point becomes a float point at the fixed depth kOverlayDepth; its own z
    // is not used.
    return Point3(static_cast<float>(p.x), static_cast<float>(p.y), kOverlayDepth);
}
}

HostGraphicsWindow::HostGraphicsWindow(const ViewProjection& projection, RasterImage* image, HWND window)
    : projection_(projection), image_(image), window_(window)
{
}

void HostGraphicsWindow::Reset()
{
    drawing_ = DrawingState{};
    // The region is dropped as well, so each pass must install its own before Picking() can be
    // true.
    hasRegion_ = false;
    hitCode_ = FALSE;
}

void HostGraphicsWindow::StopRecording()
{
    recording_ = false;
    calls_.clear();
}

GraphicsCall* HostGraphicsWindow::Record(GraphicsCall::Kind kind)
{
    // Returns null while not recording, so every caller guards its writes to the record.
    if (!recording_) return nullptr;
    calls_.emplace_back();
    calls_.back().kind = kind;
    // The pointer is into calls_ and stays valid only until the next Record, which may reallocate.
    return &calls_.back();
}

GraphicsCall* HostGraphicsWindow::RecordPolyline(GraphicsCall::Kind kind, Point3* rgb, int closed, int* es)
{
    GraphicsCall* call = Record(kind);
    if (call) {
        call->vertexColors = rgb != nullptr;
        call->edgeFlags = es != nullptr;
        call->closed = closed != 0;
    }
    return call;
}

template <class Draw>
void HostGraphicsWindow::ForEachEdge(int ct, Point3* rgb, int closed, int* es, const Draw& draw) const
{
    // An open polyline of ct points has ct-1 edges; a closed one has ct, the last joining point
    // ct-1 back to 0. With es, an edge is drawn only where es[i] is non-zero. With rgb, edge i
    // takes its start point's colour; without it, the current line colour.
    const int edges = closed ? ct : ct - 1;
    for (int i = 0; i < edges; ++i) {
        if (!es || es[i]) draw(i, (i + 1) % ct, rgb ? PackColor(rgb[i]) : drawing_.lineColor);
    }
}

void HostGraphicsWindow::setRndLimits(DWORD limits)
{
    if (GraphicsCall* call = Record(GraphicsCall::Kind::SetRndLimits)) call->limits = limits;
    drawing_.limits = limits;
}

void HostGraphicsWindow::setTransform(const Matrix3& m)
{
    if (GraphicsCall* call = Record(GraphicsCall::Kind::SetTransform)) call->transform = m;
    drawing_.transform = m;
}

void HostGraphicsWindow::setColor(ColorType t, float r, float g, float b)
{
    const Point3 color(r, g, b);
    if (GraphicsCall* call = Record(GraphicsCall::Kind::SetColor)) {
        call->colorType = t;
        call->color = color;
    }
    // Only line and fill colours change the drawing state; any other colour type is recorded and
    // has no further effect. The line colour is packed here, once.
    if (t == LINE_COLOR) drawing_.lineColor = PackColor(color);
    if (t == FILL_COLOR) drawing_.fillColor = color;
}

void HostGraphicsWindow::Project(int ct, const Point3* xyz)
{
    // A negative count is treated as zero.
    const size_t count = static_cast<size_t>(std::max(ct, 0));
    cameraPoints_.resize(count);
    windowPoints_.resize(count);
    for (size_t i = 0; i < count; ++i) cameraPoints_[i] = ToCamera(xyz[i]);
    // Every point, in view or not: a loop without branches runs on vectors.
    for (size_t i = 0; i < count; ++i) windowPoints_[i] = projection_.ToWindow(cameraPoints_[i]);
}

void HostGraphicsWindow::Segment(Point3 a, Point3 b, uint32_t packedColor)
{
    // ClipSegment cuts a and b in camera space down to their part in view; when it returns false,
    // nothing is drawn or tested.
    if (!projection_.ClipSegment(a, b)) return;
    const Point3 wa = projection_.ToWindow(a);
    const Point3 wb = projection_.ToWindow(b);
    if (Picking()) {
        if (SegmentMeetsRegion(region_, wa, wb)) hitCode_ = TRUE;
    } else if (image_ && !(drawing_.limits & GW_PICK)) {
        image_->DrawLine(wa, wb, packedColor);
    }
}

void HostGraphicsWindow::WindowSegment(const Point3& a, const Point3& b, uint32_t packedColor)
{
    if (Picking()) {
        if (SegmentMeetsRegion(region_, a, b)) hitCode_ = TRUE;
    } else if (image_ && !(drawing_.limits & GW_PICK)) {
        image_->DrawLine(a, b, packedColor);
    }
}

void HostGraphicsWindow::Marker(const Point3& window, MarkerType type, uint32_t packedColor)
{
    if (Picking()) {
        // In a pick pass the marker is tested as a disc of its type's radius, not by its exact
        // pixels.
        if (DiscMeetsRegion(region_, window, static_cast<float>(MarkerRadius(type)))) hitCode_ = TRUE;
        return;
    }
    int x = 0;
    int y = 0;
    // Nothing is drawn without an image, while GW_PICK is set, or when PixelNear gives no pixel.
    // Otherwise each pixel of the marker's pattern is drawn offset from x, y, at the marker's
    // depth.
    if (!image_ || (drawing_.limits & GW_PICK) || !image_->PixelNear(window, MarkerRadius(type), x, y)) return;
    for (const PixelOffset& offset : MarkerPixels(type)) {
        image_->DrawPixel(x + offset.dx, y + offset.dy, window.z, packedColor);
    }
}

void HostGraphicsWindow::polyline(int ct, Point3* xyz, Point3* rgb, int closed, int* es)
{
    if (GraphicsCall* call = RecordPolyline(GraphicsCall::Kind::Polyline, rgb, closed, es)) {
        // The record keeps the model points as passed, before any transform.
        call->points.assign(xyz, xyz + std::max(ct, 0));
    }
    // An edge with both ends in view needs no cut.
    Project(ct, xyz);
    ForEachEdge(ct, rgb, closed, es, [&](int i, int j, uint32_t packedColor) {
        const size_t from = static_cast<size_t>(i);
        const size_t to = static_cast<size_t>(j);
        // An edge with an end out of view goes through Segment, which clips it in camera space
        // before projecting it.
        if (projection_.Visible(cameraPoints_[from]) && projection_.Visible(cameraPoints_[to])) {
            WindowSegment(windowPoints_[from], windowPoints_[to], packedColor);
        } else {
            Segment(cameraPoints_[from], cameraPoints_[to], packedColor);
        }
    });
}

void HostGraphicsWindow::marker(Point3* xyz, MarkerType type)
{
    if (GraphicsCall* call = Record(GraphicsCall::Kind::Marker)) {
        call->points.assign(xyz, xyz + 1);
        call->marker = type;
    }
    // A marker whose point is out of view is skipped whole.
    const Point3 c = ToCamera(*xyz);
    if (projection_.Visible(c)) Marker(projection_.ToWindow(c), type, drawing_.lineColor);
}

void HostGraphicsWindow::polygonN(int ct, Point3* xyz, Point3* nor, Point3* uvw, int texNum)
{
    if (GraphicsCall* call = Record(GraphicsCall::Kind::PolygonN)) {
        call->points.assign(xyz, xyz + std::max(ct, 0));
        if (nor) call->normals.assign(nor, nor + std::max(ct, 0));
        call->uvw = uvw != nullptr;
        call->texNum = texNum;
    }
    // With fewer than 3 points the call is still recorded, but it draws and hits nothing.
    if (ct < 3) return;

    Project(ct, xyz);
    // outline_ is reused from call to call, so memory is allocated only when a polygon needs more
    // outline points than any before it.
    std::vector<Point3>& window = outline_;
    window.clear();
    for (int i = 0; i < ct; ++i) {
        const size_t from = static_cast<size_t>(i);
        const size_t to = static_cast<size_t>((i + 1) % ct);
        // Keep the visible part of each edge, from its start to its end, with the point where it leaves or enters
        // the view: the polygon cut by the near plane.
        const bool fromVisible = projection_.Visible(cameraPoints_[from]);
        const bool toVisible = projection_.Visible(cameraPoints_[to]);
        if (fromVisible) window.push_back(windowPoints_[from]);
        if (fromVisible != toVisible) {
            Point3 a = cameraPoints_[from];
            Point3 b = cameraPoints_[to];
            projection_.ClipSegment(a, b);
            // After clipping, a and b bound the visible part. b is the point where the edge leaves
            // the view when its start is visible; a is where it enters otherwise.
            window.push_back(projection_.ToWindow(fromVisible ? b : a));
        }
        if (toVisible) window.push_back(windowPoints_[to]);
    }
    // A polygon wholly out of view leaves fewer than 3 outline points and is skipped.
    if (window.size() < 3) return;
    if (Picking()) {
        if (PolygonMeetsRegion(region_, window)) hitCode_ = TRUE;
        return;
    }
    if (!image_ || (drawing_.limits & GW_PICK)) return;
    // Wireframe draws the clipped outline in the fill colour, not the line colour.
    if (drawing_.limits & GW_WIREFRAME) {
        const uint32_t packed = PackColor(drawing_.fillColor);
        for (size_t i = 0; i < window.size(); ++i) image_->DrawLine(window[i], window[(i + 1) % window.size()], packed);
        return;
    }
    float shade = 1.0f;
    if ((drawing_.limits & GW_ILLUM) && nor) {
        Point3 normal;
        // The vertex normals are summed, then turned by the transform and normalised into one face
        // normal, so their lengths do not matter.
        for (int i = 0; i < ct; ++i) normal += nor[i];
        normal = Normalize(drawing_.transform.VectorTransform(normal));
        // A headlight: lit from the camera, on either side of the face.
        shade = kAmbientShade + kDiffuseShade * std::fabs(normal % projection_.Forward());
    }
    // For example, a normal at 60° to Forward gives 0.35 + 0.65 × 0.5 = 0.675 of the fill colour.
    // Without GW_ILLUM or normals, the fill colour is used as it is.
    image_->FillPolygon(window, drawing_.fillColor * shade);
}

DWORD HostGraphicsWindow::wTransPoint(const Point3* in, IPoint3* out)
{
    const Point3 c = ToCamera(*in);
    // A point out of view returns 1 and leaves out unwritten.
    if (!projection_.Visible(c)) return 1;
    const Point3 w = projection_.ToWindow(c);
    *out = IPoint3(WindowCoordinate(w.x), WindowCoordinate(w.y), WindowCoordinate(w.z));
    // A point in view but outside the window's width and height still has out filled in, yet
    // returns 1; only a point inside returns 0.
    const bool inside = w.x >= 0.0f && w.y >= 0.0f && w.x < projection_.Width() && w.y < projection_.Height();
    return inside ? 0 : 1;
}

void HostGraphicsWindow::wPolyline(int ct, IPoint3* xyz, Point3* rgb, int closed, int* es)
{
    if (GraphicsCall* call = RecordPolyline(GraphicsCall::Kind::WPolyline, rgb, closed, es)) {
        // Window points are recorded as the integers given.
        call->windowPoints.assign(xyz, xyz + std::max(ct, 0));
    }
    ForEachEdge(ct, rgb, closed, es, [&](int i, int j, uint32_t packedColor) {
        WindowSegment(WindowPoint(xyz[i]), WindowPoint(xyz[j]), packedColor);
    });
}

void HostGraphicsWindow::wMarker(IPoint3* xyz, MarkerType type)
{
    if (GraphicsCall* call = Record(GraphicsCall::Kind::WMarker)) {
        call->windowPoints.assign(xyz, xyz + 1);
        call->marker = type;
    }
    Marker(WindowPoint(*xyz), type, drawing_.lineColor);
}

void HostGraphicsWindow::setHitRegion(HitRegion* rgn)
{
    GraphicsCall* call = Record(GraphicsCall::Kind::SetHitRegion);
    // A null region is still recorded as a call and ends picking. region_ keeps its old value, but
    // hasRegion_ hides it.
    hasRegion_ = rgn != nullptr;
    if (!rgn) return;
    region_ = *rgn;
    if (call) call->region = *rgn;
}

void HostGraphicsWindow::clearHitCode()
{
    Record(GraphicsCall::Kind::ClearHitCode);
    // The installed region stays; only the hit code goes back to FALSE.
    hitCode_ = FALSE;
}

} // namespace verdigo::host
