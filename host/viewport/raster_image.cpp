#include "viewport/raster_image.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "viewport/int_rounding.h"
#include "viewport/triangle_rows.h"

namespace verdigo::host {

namespace {
// Lines and markers at the depth of a face are drawn over it.
const float kLineDepthBias = 0.01f;
const float kRelativeLineDepthBias = 1e-3f;
// Steps of a line worked out at once.
const int kLineBatch = 8;
// A step of a line lands within this share of the image's width and height of the straight line between its ends.
const float kStepRounding = 1.0f / (1 << 18);
// Rounding moves the points where a line meets the image's edges by less than this share of its coordinates.
const double kClipRounding = std::ldexp(1.0, -44);
// The weighted depth of a triangle's pixel is within this share of the largest corner depth of its range.
const double kDepthRounding = std::ldexp(1.0, -46);

uint8_t Channel(float value)
{
    const float scaled = std::min(std::max(value, 0.0f), 1.0f) * 255.0f;
    // Half away from zero, as lround, without the call: a float from 0 to 255 plus a half is exact in double. NaN
    // gives 0.
    return scaled >= 0.0f ? static_cast<uint8_t>(static_cast<int>(double(scaled) + 0.5)) : 0;
}

// In double: the products of a far corner's coordinates overflow a float.
double EdgeFunction(const Point3& a, const Point3& b, double x, double y)
{
    return (double(b.x) - a.x) * (y - a.y) - (double(b.y) - a.y) * (x - a.x);
}

bool FiniteInWindow(const Point3& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// No depth that the weights of a pixel inside the triangle give lies below this, the nearest corner's depth less
// an allowance for the weights' rounding. NaN when a depth is not finite, which the weights can turn into NaN: no
// stored depth, not even -inf, compares at or below it, so every pixel is left to the weights.
double NearestDepth(const Point3& a, const Point3& b, const Point3& c)
{
    if (!std::isfinite(a.z) || !std::isfinite(b.z) || !std::isfinite(c.z)) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    const double largest = std::max({std::fabs(a.z), std::fabs(b.z), std::fabs(c.z)});
    return std::min({a.z, b.z, c.z}) - kDepthRounding * largest;
}

// The first and last pixel column (or row) to scan for a span from `low` to `high` in an image `size` pixels
// across, clamped before the conversion to int; first > last when the span misses the image.
void PixelSpan(float low, float high, int size, int& first, int& last)
{
    first = static_cast<int>(std::floor(std::min(std::max(low, 0.0f), static_cast<float>(size))));
    last = static_cast<int>(std::ceil(std::min(std::max(high, -1.0f), static_cast<float>(size - 1))));
}

// Whether a window point lies inside the image by more than the rounding of a line's steps and of its cut points
// can move them.
bool WellInside(const Point3& p, int width, int height)
{
    const float margin = kStepRounding * static_cast<float>(width + height);
    return p.x >= margin && p.x <= static_cast<float>(width) - margin && p.y >= margin &&
           p.y <= static_cast<float>(height) - margin;
}

// What is left of a segment cut to the image. Of one whose ends both lie well inside, every step lands inside: the
// steps run from a's pixel to b's, give or take their rounding, which is far below kStepRounding of the image's
// size. Of one that reaches the image's closed bounds, a step at an end may land just past them.
enum class ClippedSegment { Nothing, WellInside, ReachesTheBounds };

// Cuts the segment from a to b to its part inside [0, width] x [0, height]. The cut points come from the line's
// equation in double, not from a parameter along the segment: between two far ends a parameter cannot tell one pixel
// from the next. The depth follows the segment.
ClippedSegment ClipToImage(Point3& a, Point3& b, int width, int height)
{
    const double dx = double(b.x) - double(a.x);
    const double dy = double(b.y) - double(a.y);
    if (dx == 0.0 && dy == 0.0) {
        if (!(a.x >= 0.0 && a.x <= double(width) && a.y >= 0.0 && a.y <= double(height))) {
            return ClippedSegment::Nothing;
        }
        return WellInside(a, width, height) ? ClippedSegment::WellInside : ClippedSegment::ReachesTheBounds;
    }
    // Along the major axis (u) the line is a function of u: dv * u - du * v = c.
    const bool alongX = std::fabs(dx) >= std::fabs(dy);
    const double fromU = alongX ? a.x : a.y;
    const double fromV = alongX ? a.y : a.x;
    const double toU = alongX ? b.x : b.y;
    const double toV = alongX ? b.y : b.x;
    const double du = alongX ? dx : dy;
    const double dv = alongX ? dy : dx;
    const double sizeU = alongX ? width : height;
    const double sizeV = alongX ? height : width;
    const float startDepth = a.z;
    const float depthChange = b.z - a.z;
    const auto depthAt = [&](double along) { return static_cast<float>(startDepth + along * depthChange); };
    // The share of the way along at the segment's start, signed as the way.
    const double atStart = std::copysign(0.0, du);
    // Ends well inside are their own cut points: with the margin, the rounding of the equation's terms stays far
    // below a float's, and it would give them back. Their depths come out as at any cut.
    if (WellInside(a, width, height) && WellInside(b, width, height)) {
        a.z = depthAt(atStart);
        b.z = depthAt(1.0);
        return ClippedSegment::WellInside;
    }
    const double c = dv * fromU - du * fromV;
    double low = std::max(std::min(fromU, toU), 0.0);
    double high = std::min(std::max(fromU, toU), sizeU);
    if (dv != 0.0) {
        // Where both ends lie well inside the minor edges, the line meets them beyond the ends, whatever rounding
        // does to the meeting points, and they cut nothing.
        const double inside = std::min({fromV, toV, sizeV - fromV, sizeV - toV});
        if (!(inside > kClipRounding * (std::fabs(fromU) + std::fabs(fromV) + sizeV))) {
            const double atMinorEdges[2] = {c / dv, (c + du * sizeV) / dv};
            low = std::max(low, std::min(atMinorEdges[0], atMinorEdges[1]));
            high = std::min(high, std::max(atMinorEdges[0], atMinorEdges[1]));
        }
    } else if (fromV < 0.0 || fromV > sizeV) {
        return ClippedSegment::Nothing;
    }
    if (low > high) return ClippedSegment::Nothing;
    // At an end of the segment the equation gives back the end's own minor coordinate unless rounding moved it,
    // and the share of the way along is 0 or 1 exactly: only a cut point needs the divisions.
    const auto minorAt = [&](double u, double endV) {
        const double timesDu = dv * u - c;
        return static_cast<float>(timesDu == du * endV ? endV : timesDu / du);
    };
    const auto pointAt = [&](double u) {
        const float v = dv == 0.0    ? static_cast<float>(fromV)
                        : u == fromU ? minorAt(u, fromV)
                        : u == toU   ? minorAt(u, toV)
                                     : static_cast<float>((dv * u - c) / du);
        const float depth = depthAt(u == fromU ? atStart : u == toU ? 1.0 : (u - fromU) / du);
        return alongX ? Point3(static_cast<float>(u), v, depth) : Point3(v, static_cast<float>(u), depth);
    };
    a = pointAt(du > 0.0 ? low : high);
    b = pointAt(du > 0.0 ? high : low);
    return ClippedSegment::ReachesTheBounds;
}

// The pixels of a line from a to b, one per step of at most a pixel along the longer axis. Each step's offset is
// multiplied before it is divided, so that a step that lands on a pixel's edge is not rounded into the pixel before
// it (which would leave a gap).
struct LineSteps {
    LineSteps(const Point3& a, const Point3& b)
        : from(a), dx(b.x - a.x), dy(b.y - a.y), dz(b.z - a.z),
          steps(std::max(1, static_cast<int>(std::ceil(std::max(std::fabs(dx), std::fabs(dy)))))),
          count(static_cast<float>(steps))
    {
    }
    int Column(int i) const { return FloorToInt(from.x + dx * static_cast<float>(i) / count); }
    int Row(int i) const { return FloorToInt(from.y + dy * static_cast<float>(i) / count); }
    float Depth(int i) const { return from.z + dz * static_cast<float>(i) / count; }
    // kLineBatch steps from `first` at once, so that their divisions run side by side; steps past the last one
    // give points past its end.
    void Batch(int first, int* columns, int* rows, float* depths) const
    {
        // A loop the compiler keeps whole, to run it on vectors, instead of unrolling it into single steps.
#pragma GCC unroll 1
        for (int k = 0; k < kLineBatch; ++k) {
            columns[k] = Column(first + k);
            rows[k] = Row(first + k);
            depths[k] = Depth(first + k);
        }
    }
    Point3 from;
    float dx, dy, dz;
    int steps;
    float count;
};
}

uint32_t PackColor(const Point3& color)
{
    return 0xFF000000u | (uint32_t(Channel(color.z)) << 16) | (uint32_t(Channel(color.y)) << 8) | Channel(color.x);
}

RasterImage::RasterImage(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height),
      depth_(static_cast<size_t>(width) * height), rowSpans_(static_cast<size_t>(height))
{
    Clear(Point3(0.0f, 0.0f, 0.0f));
}

void RasterImage::Clear(const Point3& color)
{
    std::fill(pixels_.begin(), pixels_.end(), PackColor(color));
    std::fill(depth_.begin(), depth_.end(), std::numeric_limits<float>::infinity());
}

void RasterImage::SavePlanes(Planes& planes) const
{
    planes.pixels = pixels_;
    planes.depth = depth_;
}

void RasterImage::RestorePlanes(const Planes& planes)
{
    pixels_ = planes.pixels;
    depth_ = planes.depth;
}

inline void RasterImage::Plot(size_t at, float depth, uint32_t packedColor)
{
    // A hidden pixel returns at once: along a line, whether its pixels show seldom changes from one to the next.
    if (depth != kOverlayDepth) {
        const float current = depth_[at];
        if (depth > current + kLineDepthBias + kRelativeLineDepthBias * depth) return;
        depth_[at] = std::min(current, depth);
    }
    pixels_[at] = packedColor;
}

void RasterImage::DrawPixel(int x, int y, float depth, uint32_t packedColor)
{
    if (!Inside(x, y)) return;
    Plot(static_cast<size_t>(y) * width_ + x, depth, packedColor);
}

void RasterImage::DrawLine(const Point3& from, const Point3& to, uint32_t packedColor)
{
    // A point that is not finite has no place on the line; a far one is cut away before any conversion to int.
    if (!FiniteInWindow(from) || !FiniteInWindow(to)) return;
    Point3 a = from;
    Point3 b = to;
    const ClippedSegment clipped = ClipToImage(a, b, width_, height_);
    if (clipped == ClippedSegment::Nothing) return;
    const LineSteps line(a, b);
    // The steps' pixels move one way along each axis, so those just past the bounds are all at the ends.
    int first = 0;
    int last = line.steps;
    if (clipped == ClippedSegment::ReachesTheBounds) {
        while (first <= last && !Inside(line.Column(first), line.Row(first))) ++first;
        while (last > first && !Inside(line.Column(last), line.Row(last))) --last;
    }
    const bool overlay = from.z == kOverlayDepth;
    for (int i = first; i <= last; i += kLineBatch) {
        int columns[kLineBatch];
        int rows[kLineBatch];
        float depths[kLineBatch];
        line.Batch(i, columns, rows, depths);
        const int n = std::min(kLineBatch, last - i + 1);
        for (int k = 0; k < n; ++k) {
            Plot(static_cast<size_t>(rows[k]) * width_ + columns[k], overlay ? kOverlayDepth : depths[k], packedColor);
        }
    }
}

bool RasterImage::PixelNear(const Point3& at, int margin, int& x, int& y) const
{
    if (!FiniteInWindow(at)) return false;
    const float reach = static_cast<float>(margin);
    if (at.x < -reach || at.y < -reach || at.x > static_cast<float>(width_) + reach ||
        at.y > static_cast<float>(height_) + reach) {
        return false;
    }
    x = static_cast<int>(std::floor(at.x));
    y = static_cast<int>(std::floor(at.y));
    return true;
}

void RasterImage::FillPolygon(const std::vector<Point3>& corners, const Point3& color)
{
    const uint32_t packed = PackColor(color);
    for (size_t k = 1; k + 1 < corners.size(); ++k) FillTriangle(corners[0], corners[k], corners[k + 1], packed);
}

void RasterImage::FillTriangle(const Point3& a, const Point3& b, const Point3& c, uint32_t packedColor)
{
    if (!FiniteInWindow(a) || !FiniteInWindow(b) || !FiniteInWindow(c)) return;
    const double area = EdgeFunction(a, b, c.x, c.y);
    if (std::fabs(area) < 1e-6) return;
    int x0, x1, y0, y1;
    PixelSpan(std::min({a.x, b.x, c.x}), std::max({a.x, b.x, c.x}), width_, x0, x1);
    PixelSpan(std::min({a.y, b.y, c.y}), std::max({a.y, b.y, c.y}), height_, y0, y1);
    const TriangleRows rows(a, b, c, area);
    rows.NarrowRows(y0, y1);
    // Every row's columns first, then their pixels: so the narrowing of a row need not wait for the pixels of the
    // row before it.
    for (int y = y0; y <= y1; ++y) {
        ColumnSpan& span = rowSpans_[static_cast<size_t>(y)];
        span = ColumnSpan{x0, x1};
        rows.Narrow(y, span.first, span.last);
    }
    const double nearest = NearestDepth(a, b, c);
    for (int y = y0; y <= y1; ++y) {
        const ColumnSpan& span = rowSpans_[static_cast<size_t>(y)];
        const float py = static_cast<float>(y) + 0.5f;
        float* depthRow = &depth_[static_cast<size_t>(y) * width_];
        uint32_t* pixelRow = &pixels_[static_cast<size_t>(y) * width_];
        for (int x = span.first; x <= span.last; ++x) {
            // Hidden whether the triangle covers it or not.
            if (depthRow[x] <= nearest) continue;
            const float px = static_cast<float>(x) + 0.5f;
            const double wa = EdgeFunction(b, c, px, py) / area;
            const double wb = EdgeFunction(c, a, px, py) / area;
            const double wc = 1.0 - wa - wb;
            if (!(wa >= 0.0 && wb >= 0.0 && wc >= 0.0)) continue;
            const float depth = static_cast<float>(wa * a.z + wb * b.z + wc * c.z);
            if (depth >= depthRow[x]) continue;
            depthRow[x] = depth;
            pixelRow[x] = packedColor;
        }
    }
}

} // namespace verdigo::host
