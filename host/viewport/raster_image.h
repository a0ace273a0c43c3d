#pragma once
// The pixels of a viewport: RGBA colours with a depth per pixel. Drawing is clipped to the image; primitives with a
// depth are hidden behind nearer ones, overlays (depth < 0) are drawn over everything.
#include <max.h>
#include <cstdint>
#include <ostream>
#include <vector>

namespace verdigo::host {

// The depth of window-coordinate drawing, which lies over the scene.
const float kOverlayDepth = -1.0f;

class RasterImage {
public:
    // The colour and depth of every pixel, kept aside to start a later picture from.
    struct Planes {
        std::vector<uint32_t> pixels;
        std::vector<float> depth;
    };

    RasterImage(int width, int height);

    void Clear(const Point3& color);
    // `packedColor` as PackColor gives it: a caller drawing many lines or pixels in one colour packs it once.
    // Window points: x, y in pixels, z the depth. A line with an end that is not finite draws nothing; of a line
    // that reaches far out, the part inside the image is drawn.
    void DrawLine(const Point3& from, const Point3& to, uint32_t packedColor);
    void DrawPixel(int x, int y, float depth, uint32_t packedColor);
    // The pixel under a window point within `margin` pixels of the image; false for a point farther out or not
    // finite, of which nothing drawn `margin` pixels around it could show.
    bool PixelNear(const Point3& at, int margin, int& x, int& y) const;
    // A convex polygon in one colour.
    void FillPolygon(const std::vector<Point3>& corners, const Point3& color);

    int Width() const { return width_; }
    int Height() const { return height_; }
    // 0xAABBGGRR, row by row from the top.
    uint32_t Pixel(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    const std::vector<uint32_t>& Pixels() const { return pixels_; }
    // Planes are restored into the image they were saved from: an image keeps its size.
    void SavePlanes(Planes& planes) const;
    void RestorePlanes(const Planes& planes);

private:
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    // Draws at the pixel `at` (row by row from the top) with a depth, or over everything at kOverlayDepth.
    void Plot(size_t at, float depth, uint32_t packedColor);
    void FillTriangle(const Point3& a, const Point3& b, const Point3& c, uint32_t packedColor);

    // The columns of a row that a triangle may cover, from first to last.
    struct ColumnSpan {
        int first, last;
    };

    int width_;
    int height_;
    std::vector<uint32_t> pixels_;
    std::vector<float> depth_;
    // One per row, kept from triangle to triangle.
    std::vector<ColumnSpan> rowSpans_;
};

uint32_t PackColor(const Point3& color);

// Writes the image as an 8-bit RGBA PNG. Stops with std::runtime_error once the stream has failed.
void WritePng(const RasterImage& image, std::ostream& out);

} // namespace verdigo::host
