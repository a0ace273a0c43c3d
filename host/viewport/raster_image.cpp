#include "viewport/raster_image.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace verdigo::host {

namespace {
// Lines and markers at the depth of a face are drawn over it.
const float kLineDepthBias = 0.01f;
const float kRelativeLineDepthBias = 1e-3f;

uint8_t Channel(float value)
{
    const float clamped = std::min(std::max(value, 0.0f), 1.0f);
    return static_cast<uint8_t>(std::lround(clamped * 255.0f));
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

// The first and last pixel column (or row) to scan for a span from `low` to `high` in an image `size` pixels
// across, clamped before the conversion to int; first > last when the span misses the image.
void PixelSpan(float low, float high, int size, int& first, int& last)
{
    first = static_cast<int>(std::floor(std::min(std::max(low, 0.0f), static_cast<float>(size))));
    last = static_cast<int>(std::ceil(std::min(std::max(high, -1.0f), static_cast<float>(size - 1))));
}

// Cuts the segment from a to b to its part inside [0, width] x [0, height]; false when no part lies inside. The cut
// points come from the line's equation in double, not from a parameter along the segment: between two far ends a
// parameter cannot tell one pixel from the next. The depth follows the segment.
bool ClipToImage(Point3& a, Point3& b, int width, int height)
{
    const double size[2] = {double(width), double(height)};
    const double from[2] = {a.x, a.y};
    const double to[2] = {b.x, b.y};
    const double d[2] = {to[0] - from[0], to[1] - from[1]};
    if (d[0] == 0.0 && d[1] == 0.0) return from[0] >= 0.0 && from[0] <= size[0] && from[1] >= 0.0 && from[1] <= size[1];
    // Along the major axis (u) the line is a function of u: d[minor] * u - d[major] * v = c.
    const int major = std::fabs(d[0]) >= std::fabs(d[1]) ? 0 : 1;
    const int minor = 1 - major;
    const double c = d[minor] * from[major] - d[major] * from[minor];
    double low = std::max(std::min(from[major], to[major]), 0.0);
    double high = std::min(std::max(from[major], to[major]), size[major]);
    if (d[minor] != 0.0) {
        const double atMinorEdges[2] = {c / d[minor], (c + d[major] * size[minor]) / d[minor]};
        low = std::max(low, std::min(atMinorEdges[0], atMinorEdges[1]));
        high = std::min(high, std::max(atMinorEdges[0], atMinorEdges[1]));
    } else if (from[minor] < 0.0 || from[minor] > size[minor]) {
        return false;
    }
    if (low > high) return false;
    const Point3 start = a;
    const float depthChange = b.z - a.z;
    const auto pointAt = [&](double u) {
        double p[2];
        p[major] = u;
        p[minor] = d[minor] == 0.0 ? from[minor] : (d[minor] * u - c) / d[major];
        const double along = (u - from[major]) / d[major];
        return Point3(static_cast<float>(p[0]), static_cast<float>(p[1]),
                      static_cast<float>(start.z + along * depthChange));
    };
    a = pointAt(d[major] > 0.0 ? low : high);
    b = pointAt(d[major] > 0.0 ? high : low);
    return true;
}
}

uint32_t PackColor(const Point3& color)
{
    return 0xFF000000u | (uint32_t(Channel(color.z)) << 16) | (uint32_t(Channel(color.y)) << 8) | Channel(color.x);
}

RasterImage::RasterImage(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height),
      depth_(static_cast<size_t>(width) * height)
{
    Clear(Point3(0.0f, 0.0f, 0.0f));
}

void RasterImage::Clear(const Point3& color)
{
    std::fill(pixels_.begin(), pixels_.end(), PackColor(color));
    std::fill(depth_.begin(), depth_.end(), std::numeric_limits<float>::infinity());
}

void RasterImage::DrawPixel(int x, int y, float depth, uint32_t packedColor)
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    const size_t at = static_cast<size_t>(y) * width_ + x;
    if (depth != kOverlayDepth) {
        if (depth > depth_[at] + kLineDepthBias + kRelativeLineDepthBias * depth) return;
        depth_[at] = std::min(depth_[at], depth);
    }
    pixels_[at] = packedColor;
}

void RasterImage::DrawLine(const Point3& from, const Point3& to, const Point3& color)
{
    // A point that is not finite has no place on the line; a far one is cut away before any conversion to int.
    if (!FiniteInWindow(from) || !FiniteInWindow(to)) return;
    Point3 a = from;
    Point3 b = to;
    if (!ClipToImage(a, b, width_, height_)) return;
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const int steps = std::max(1, static_cast<int>(std::ceil(std::max(std::fabs(dx), std::fabs(dy)))));
    const uint32_t packed = PackColor(color);
    // Each step's offset is multiplied before it is divided, so that a step that lands on a pixel's edge is not
    // rounded into the pixel before it (which would leave a gap).
    const float count = static_cast<float>(steps);
    for (int i = 0; i <= steps; ++i) {
        const float step = static_cast<float>(i);
        const float depth = from.z == kOverlayDepth ? kOverlayDepth : a.z + (b.z - a.z) * step / count;
        DrawPixel(static_cast<int>(std::floor(a.x + dx * step / count)),
                  static_cast<int>(std::floor(a.y + dy * step / count)), depth, packed);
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
    for (size_t k = 1; k + 1 < corners.size(); ++k) {
        const Point3& a = corners[0];
        const Point3& b = corners[k];
        const Point3& c = corners[k + 1];
        if (!FiniteInWindow(a) || !FiniteInWindow(b) || !FiniteInWindow(c)) continue;
        const double area = EdgeFunction(a, b, c.x, c.y);
        if (std::fabs(area) < 1e-6) continue;
        int x0, x1, y0, y1;
        PixelSpan(std::min({a.x, b.x, c.x}), std::max({a.x, b.x, c.x}), width_, x0, x1);
        PixelSpan(std::min({a.y, b.y, c.y}), std::max({a.y, b.y, c.y}), height_, y0, y1);
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const float px = static_cast<float>(x) + 0.5f;
                const float py = static_cast<float>(y) + 0.5f;
                const double wa = EdgeFunction(b, c, px, py) / area;
                const double wb = EdgeFunction(c, a, px, py) / area;
                const double wc = 1.0 - wa - wb;
                if (!(wa >= 0.0 && wb >= 0.0 && wc >= 0.0)) continue;
                const float depth = static_cast<float>(wa * a.z + wb * b.z + wc * c.z);
                const size_t at = static_cast<size_t>(y) * width_ + x;
                if (depth >= depth_[at]) continue;
                depth_[at] = depth;
                pixels_[at] = packed;
            }
        }
    }
}

} // namespace verdigo::host
