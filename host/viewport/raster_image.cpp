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

float EdgeFunction(const Point3& a, const Point3& b, float x, float y)
{
    return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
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

void RasterImage::DrawLine(const Point3& a, const Point3& b, const Point3& color)
{
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float longest = std::max(std::fabs(dx), std::fabs(dy));
    // Lines far outside the window are cut to a sane number of steps.
    const float limit = 4.0f * static_cast<float>(width_ + height_);
    if (!std::isfinite(longest) || longest > limit * 64.0f) return;
    const int steps = std::max(1, static_cast<int>(std::ceil(longest)));
    const uint32_t packed = PackColor(color);
    for (int i = 0; i <= steps; ++i) {
        const float s = static_cast<float>(i) / static_cast<float>(steps);
        const float depth = a.z == kOverlayDepth ? kOverlayDepth : a.z + (b.z - a.z) * s;
        DrawPixel(static_cast<int>(std::floor(a.x + dx * s)), static_cast<int>(std::floor(a.y + dy * s)), depth, packed);
    }
}

void RasterImage::FillPolygon(const std::vector<Point3>& corners, const Point3& color)
{
    const uint32_t packed = PackColor(color);
    for (size_t k = 1; k + 1 < corners.size(); ++k) {
        const Point3& a = corners[0];
        const Point3& b = corners[k];
        const Point3& c = corners[k + 1];
        const float area = EdgeFunction(a, b, c.x, c.y);
        if (std::fabs(area) < 1e-6f) continue;
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
        const int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
        const int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const float px = static_cast<float>(x) + 0.5f;
                const float py = static_cast<float>(y) + 0.5f;
                const float wa = EdgeFunction(b, c, px, py) / area;
                const float wb = EdgeFunction(c, a, px, py) / area;
                const float wc = 1.0f - wa - wb;
                if (wa < 0.0f || wb < 0.0f || wc < 0.0f) continue;
                const float depth = wa * a.z + wb * b.z + wc * c.z;
                const size_t at = static_cast<size_t>(y) * width_ + x;
                if (depth >= depth_[at]) continue;
                depth_[at] = depth;
                pixels_[at] = packed;
            }
        }
    }
}

} // namespace verdigo::host
