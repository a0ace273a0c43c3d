// The host's graphics window: projection through the camera, rasterised lines, markers and lit polygons hidden by
// depth, pick passes that set the hit code, PNG output; the mesh export read back.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>
#include <filesystem>
#include <random>

#include "core/host_node.h"
#include "io/file_write.h"
#include "scene/mesh_object.h"
#include "scene/obj_export.h"
#include "scene/obj_import.h"
#include "scene/primitives.h"
#include "viewport/host_viewport.h"

namespace verdigo::host {

namespace {

// One world unit per pixel, world origin at window 160,120, y up the screen.
Camera Top()
{
    Camera camera;
    camera.position = Point3(0, 0, 100);
    camera.target = Point3(0, 0, 0);
    camera.up = Point3(0, 1, 0);
    camera.orthoWidth = 320;
    camera.width = 320;
    camera.height = 240;
    return camera;
}

const Point3 kRed(1, 0, 0);
const Point3 kBlue(0, 0, 1);
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

long long CountOf(const RasterImage& image, const Point3& color)
{
    const std::vector<uint32_t>& pixels = image.Pixels();
    return std::count(pixels.begin(), pixels.end(), PackColor(color));
}

class GraphicsWindowTest : public ::testing::Test {
protected:
    uint32_t At(int x, int y) { return viewport.Image().Pixel(x, y); }
    HostViewport viewport{Top()};
    HostGraphicsWindow& gw = viewport.Graphics();
};

TEST_F(GraphicsWindowTest, WindowPointsOfWorldPointsFollowTheCamera)
{
    const struct {
        Point3 world;
        IPoint3 window;
        DWORD outside;
    } cases[] = {{Point3(0, 0, 0), IPoint3(160, 120, 100), 0},
                 {Point3(10, 20, 5), IPoint3(170, 100, 95), 0},
                 {Point3(200, 0, 0), IPoint3(360, 120, 100), 1},
                 // Far and undefined points stay well inside int, far off the window.
                 {Point3(1e30f, -1e30f, 0), IPoint3(1000000000, 1000000000, 100), 1},
                 {Point3(kNaN, 0, 0), IPoint3(-1000000000, -1000000000, -1000000000), 1}};
    for (const auto& c : cases) {
        IPoint3 out;
        EXPECT_EQ(gw.wTransPoint(&c.world, &out), c.outside);
        EXPECT_EQ(out, c.window) << c.world.x << "," << c.world.y;
    }
    gw.setTransform(TransMatrix(Point3(-10, 0, 0)));
    IPoint3 moved;
    const Point3 origin(0, 0, 0);
    gw.wTransPoint(&origin, &moved);
    EXPECT_EQ(moved.x, 150) << "model points pass through the transform";
}

TEST_F(GraphicsWindowTest, LinesAndMarkersDrawInTheLineColour)
{
    gw.setColor(LINE_COLOR, kRed);
    Point3 line[2] = {Point3(-50, 0, 0), Point3(50, 0, 0)};
    gw.polyline(2, line, nullptr, FALSE, nullptr);
    EXPECT_EQ(At(160, 120), PackColor(kRed));
    EXPECT_EQ(At(209, 120), PackColor(kRed));
    EXPECT_NE(At(160, 125), PackColor(kRed));

    // With a colour per point, each edge takes its first point's.
    Point3 chain[3] = {Point3(-50, -30, 0), Point3(0, -30, 0), Point3(50, -30, 0)};
    const Point3 yellow(1, 1, 0);
    Point3 chainColours[3] = {kBlue, yellow, kRed};
    gw.polyline(3, chain, chainColours, FALSE, nullptr);
    EXPECT_EQ(At(140, 150), PackColor(kBlue));
    EXPECT_EQ(At(180, 150), PackColor(yellow));

    gw.setColor(LINE_COLOR, kBlue);
    Point3 at(0, 50, 0);
    gw.marker(&at, HOLLOW_BOX_MRKR);
    EXPECT_EQ(At(163, 70), PackColor(kBlue)) << "the box's edge";
    EXPECT_NE(At(160, 70), PackColor(kBlue)) << "a hollow box leaves its centre";

    // A type before the first or past the last draws as the one-pixel point marker.
    const Point3 green(0, 1, 0);
    gw.setColor(LINE_COLOR, green);
    for (const int type : {-1, SM_DOT_MRKR + 1}) {
        Point3 point(-100, -100 + 10.0f * type, 0);
        gw.marker(&point, static_cast<MarkerType>(type));
    }
    EXPECT_EQ(CountOf(viewport.Image(), green), 2);
}

// A face that names a vertex the mesh does not have draws that corner at the object's origin.
TEST_F(GraphicsWindowTest, AMeshFaceNamingAMissingVertexDrawsThatCornerAtTheOrigin)
{
    Mesh mesh = MakeBoxMesh(10, 10, 10);
    const DWORD missing = static_cast<DWORD>(mesh.getNumVerts());
    mesh.faces[0].v[2] = missing;
    HostNode node(1, L"Box");
    node.SetObject(new HostMeshObject(mesh));
    node.GetObjectRef()->Display(0, &node, &viewport, 0);
    const auto first = std::find_if(gw.Calls().begin(), gw.Calls().end(),
                                    [](const GraphicsCall& call) { return call.kind == GraphicsCall::Kind::Polyline; });
    ASSERT_NE(first, gw.Calls().end());
    ASSERT_EQ(first->points.size(), 3u);
    EXPECT_EQ(first->points[0], mesh.verts[mesh.faces[0].v[0]]);
    EXPECT_EQ(first->points[2], Point3(0, 0, 0));
}

// An overlay draws over everything and leaves the depths as they were: what comes after it shows by its own depth
// against the face below.
TEST(RasterImage, OverlaysDrawOverEverythingAndLeaveTheDepths)
{
    const Point3 kGreen(0, 1, 0);
    RasterImage image(40, 10);
    image.FillPolygon({Point3(0, 0, 50), Point3(40, 0, 50), Point3(40, 10, 50), Point3(0, 10, 50)}, kBlue);
    image.DrawLine(Point3(0, 5, kOverlayDepth), Point3(39, 5, kOverlayDepth), PackColor(kRed));
    EXPECT_EQ(CountOf(image, kRed), 40);
    image.DrawLine(Point3(0, 5, 60), Point3(19, 5, 60), PackColor(kGreen));
    EXPECT_EQ(CountOf(image, kGreen), 0) << "behind the face";
    image.DrawLine(Point3(20, 5, 40), Point3(39, 5, 40), PackColor(kGreen));
    EXPECT_EQ(CountOf(image, kGreen), 20) << "before the face";
}

// Each channel is held to 0..1 and rounded half away from zero to 0..255; one without a value is 0.
TEST(RasterImage, ColoursPackByChannelRoundedToTheNearest)
{
    const struct {
        Point3 color;
        uint32_t packed;
    } cases[] = {
        {Point3(0.5f, 0.25f, 0.2f), 0xFF334080u},   // 127.5 rounds up, 63.75 up, 51 stays
        {Point3(1.0f, 0.0f, 0.0019f), 0xFF0000FFu}, // 0.48 rounds down
        {Point3(-1.0f, 2.0f, kInf), 0xFFFFFF00u},
        {Point3(kNaN, 0.5f / 255.0f, 1.0f), 0xFFFF0100u},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PackColor(c.color), c.packed) << c.color.x << "," << c.color.y << "," << c.color.z;
    }
}

// Window coordinates that are not finite draw nothing; far ones are cut to the image in floating point before any
// conversion to int, so that the visible part of a far line still shows.
TEST(RasterImage, LinesWithFarOrUndefinedEndsDrawOnlyTheirVisiblePart)
{
    const struct {
        const char* what;
        Point3 from, to;
        long long pixels;
        int x, y;   // a pixel the line covers, when it draws
    } cases[] = {
        {"inside", Point3(10, 10, 0), Point3(20, 10, 0), 11, 15, 10},
        {"along the edges", Point3(0, 239, 0), Point3(319, 239, 0), 320, 319, 239},
        {"outside", Point3(-50, -1, 0), Point3(400, -1, 0), 0, 0, 0},
        {"NaN x", Point3(kNaN, 120, 0), Point3(100, 120, 0), 0, 0, 0},
        {"NaN y at the far end", Point3(100, 120, 0), Point3(200, kNaN, 0), 0, 0, 0},
        {"+inf", Point3(kInf, 120, 0), Point3(100, 120, 0), 0, 0, 0},
        {"-inf", Point3(100, 120, 0), Point3(100, -kInf, 0), 0, 0, 0},
        {"a far point", Point3(1e30f, 1e30f, 0), Point3(1e30f, 1e30f, 0), 0, 0, 0},
        {"far across", Point3(-1e30f, 120, 0), Point3(1e30f, 120, 0), 320, 160, 120},
        {"far on the diagonal", Point3(-1e30f, -1e30f, 0), Point3(1e30f, 1e30f, 0), 240, 200, 200},
        {"from far to inside", Point3(-200000, 60, 0), Point3(99, 60, 0), 100, 0, 60},
        // The image's near edges run through its first row and column; its far edges are the bounds of the last
        // column and row, which they do not cover.
        {"on the top edge", Point3(0, 0, 0), Point3(320, 0, 0), 320, 319, 0},
        {"on the left edge", Point3(0, 0, 0), Point3(0, 240, 0), 240, 0, 239},
        {"on the bottom edge", Point3(0, 240, 0), Point3(320, 240, 0), 0, 0, 0},
        {"on the right edge", Point3(320, 0, 0), Point3(320, 240, 0), 0, 0, 0},
        {"through the last row", Point3(0, 239.5f, 0), Point3(320, 239.5f, 0), 320, 319, 239},
        {"through the last column", Point3(319.5f, 0, 0), Point3(319.5f, 240, 0), 240, 319, 239},
        {"from the right edge inward", Point3(320, 100, 0), Point3(315, 100, 0), 5, 315, 100},
        {"from the bottom right corner inward", Point3(320, 240, 0), Point3(315, 235, 0), 5, 315, 235},
        {"into the top left corner", Point3(5, 5, 0), Point3(0, 0, 0), 6, 0, 0},
        // The last step of each rounds to just below 0, past the edge.
        {"to the left edge", Point3(5.33333683f, 100, 0), Point3(0, 100, 0), 6, 0, 100},
        {"to the top edge", Point3(100, 5.33333683f, 0), Point3(100, 0, 0), 6, 100, 0},
        {"from the top edge outward", Point3(100, 0, 0), Point3(100, -50, 0), 1, 100, 0},
        {"left of the image", Point3(-0.5f, 0, 0), Point3(-10, 240, 0), 0, 0, 0},
        {"right of the image", Point3(320.5f, 0, 0), Point3(400, 240, 0), 0, 0, 0},
        {"below the image", Point3(0, 241, 0), Point3(320, 300, 0), 0, 0, 0},
        {"to the right edge", Point3(315, 100, 0), Point3(320, 100, 0), 5, 319, 100},
        {"to the bottom right corner", Point3(315, 235, 0), Point3(320, 240, 0), 5, 319, 239},
        {"down to the bottom edge", Point3(100, 235, 0), Point3(102, 240, 0), 5, 101, 239},
        // Stepped from where it enters at the top edge (x = 20), not from where it crosses x = 0.
        {"from far through the top and bottom edges", Point3(-1e6f, -900018, 0), Point3(1e6f, 899982, 0), 266, 21, 1},
        // An end keeps its own coordinates, however near a pixel's edge they lie.
        {"to just above a row's edge", Point3(30, 25, 0), Point3(10, 20.9995f, 0), 21, 10, 20},
        {"along the right edge", Point3(320, 0, 0), Point3(320, 100, 0), 0, 0, 0},
        {"half a pixel to the right edge", Point3(319.5f, 100, 0), Point3(320, 100, 0), 1, 319, 100},
        {"from far along the rows to just inside the top edge", Point3(-4.27916368e+12f, 109.94989f, 0),
         Point3(97.9797363f, 1.40129846e-45f, 0), 98, 97, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RasterImage image(320, 240);
        image.DrawLine(c.from, c.to, PackColor(kRed));
        EXPECT_EQ(CountOf(image, kRed), c.pixels);
        if (c.pixels) {
            EXPECT_EQ(image.Pixel(c.x, c.y), PackColor(kRed));
        }
    }

    // A line's depth runs from end to end, over its cut part too: over a face at depth 500, each shows where it is
    // nearer.
    const struct {
        const char* what;
        Point3 from, to;
        long long shown;
    } sloped[] = {
        {"cut, at depth 500 at x = -160: behind all across", Point3(-640, 120, 0), Point3(320, 120, 1000), 0},
        {"inside, at depth 500 at x = 155", Point3(10, 120, 0), Point3(300, 120, 1000), 146},
    };
    for (const auto& c : sloped) {
        SCOPED_TRACE(c.what);
        RasterImage image(320, 240);
        image.FillPolygon({Point3(0, 0, 500), Point3(320, 0, 500), Point3(320, 240, 500), Point3(0, 240, 500)}, kBlue);
        image.DrawLine(c.from, c.to, PackColor(kRed));
        EXPECT_EQ(CountOf(image, kRed), c.shown);
    }
}

// A pixel of a line or marker shows over a nearer one within an allowance, so that edges show on their own faces,
// and then keeps the nearer depth; past the allowance it is hidden.
TEST(RasterImage, PixelsShowOverNearerOnesWithinTheLinesAllowance)
{
    // In float, 100 + 0.01 + 0.001 * 100.110115 is 100.110115: where the allowance over depth 100 ends.
    const float kEndOfAllowanceOver100 = 100.110115f;
    const Point3 kGreen(0, 1, 0);
    const Point3 colours[] = {kRed, kGreen, kBlue};
    const struct {
        const char* what;
        std::vector<float> depths;   // drawn in turn, in red, green, then blue
        Point3 shown;
    } cases[] = {
        {"nearer over farther", {50, 10}, kGreen},
        {"farther behind nearer", {10, 50}, kRed},
        {"at the end of the allowance", {100, kEndOfAllowanceOver100}, kGreen},
        {"just past the allowance", {100, std::nextafter(kEndOfAllowanceOver100, 200.0f)}, kRed},
        {"within the allowance, the nearer depth stays", {100, kEndOfAllowanceOver100, 100.2f}, kGreen},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RasterImage image(4, 4);
        for (size_t k = 0; k < c.depths.size(); ++k) image.DrawPixel(1, 2, c.depths[k], PackColor(colours[k]));
        EXPECT_EQ(image.Pixel(1, 2), PackColor(c.shown));
    }
}

TEST(RasterImage, PolygonsWithFarOrUndefinedCornersFillOnlyWhatShows)
{
    const struct {
        const char* what;
        std::vector<Point3> corners;
        long long pixels;
    } cases[] = {
        // Inside, and no edge along an axis: every edge cuts the bounds. It covers 4000 pixel centres (area 4000).
        {"inside", {Point3(0, 50, 0), Point3(100, 0, 0), Point3(60, 100, 0)}, 4000},
        {"a NaN corner", {Point3(10, 10, 0), Point3(kNaN, 10, 0), Point3(10, 100, 0)}, 0},
        {"a NaN first corner", {Point3(kNaN, 10, 0), Point3(100, 10, 0), Point3(10, 100, 0)}, 0},
        {"an infinite corner", {Point3(10, 10, 0), Point3(kInf, 10, 0), Point3(10, 100, 0)}, 0},
        {"far around the image", {Point3(-1e10f, -1e10f, 0), Point3(1e10f, -1e10f, 0), Point3(0, 1e10f, 0)}, 320 * 240},
        {"far beyond the corner", {Point3(1e10f, 1e10f, 0), Point3(2e10f, 1e10f, 0), Point3(1e10f, 2e10f, 0)}, 0},
        {"so far that a float product overflows",
         {Point3(-1e30f, -1e30f, 0), Point3(1e30f, -1e30f, 0), Point3(0, 1e30f, 0)}, 320 * 240},
        // No pixel centre lies on the diagonals of these: each is inside or outside by a clear margin.
        {"the whole image, a corner at its far corner",
         {Point3(0, 0, 0), Point3(320, 0, 0), Point3(320, 240, 0), Point3(0, 240, 0)}, 320 * 240},
        {"the last column", {Point3(319, 0, 0), Point3(320, 0, 0), Point3(320, 240, 0), Point3(319, 240, 0)}, 240},
        {"the last row", {Point3(0, 239, 0), Point3(320, 239, 0), Point3(320, 240, 0), Point3(0, 240, 0)}, 320},
        {"beyond the far edges", {Point3(320, 0, 0), Point3(330, 0, 0), Point3(330, 240, 0)}, 0},
        {"a first triangle without area", {Point3(0, 0, 0), Point3(0, 0, 0), Point3(100, 0, 0), Point3(100, 50, 0)}, 2500},
        {"two corners", {Point3(10, 10, 0), Point3(100, 100, 0)}, 0},
        {"corners on a line", {Point3(10, 10, 0), Point3(50, 50, 0), Point3(100, 100, 0)}, 0},
        {"thinner than a pixel, between centres", {Point3(10.2f, 10, 0), Point3(10.3f, 10, 0), Point3(10.25f, 100, 0)}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RasterImage image(320, 240);
        image.FillPolygon(c.corners, kRed);
        EXPECT_EQ(CountOf(image, kRed), c.pixels);
    }
}

// Every pixel whose centre lies clearly inside a triangle is filled and every one clearly outside is not, whatever
// part of the triangle lies beyond the image; centres within a hair of an edge are left to rounding. Seeded corners
// fall on the image's edges, beyond them and between pixel centres.
TEST(RasterImage, TrianglesFillThePixelsWhoseCentresTheyHold)
{
    const int width = 40;
    const int height = 30;
    std::mt19937 random(7);
    const auto coordinate = [&](int size) {
        const float special[] = {0.0f, static_cast<float>(size), -3.7f, size + 2.2f, 0.5f, size - 0.5f};
        std::uniform_int_distribution<int> pick(0, 9);
        const int choice = pick(random);
        if (choice < 6) return special[choice];
        return std::uniform_real_distribution<float>(-8.0f, size + 8.0f)(random);
    };
    // The signed distance of p from the edge from a to b, positive on c's side.
    const auto inward = [](const Point3& a, const Point3& b, const Point3& c, double px, double py) {
        const double ex = double(b.x) - a.x;
        const double ey = double(b.y) - a.y;
        const auto side = [&](double x, double y) { return (ex * (y - a.y) - ey * (x - a.x)) / std::hypot(ex, ey); };
        return side(c.x, c.y) > 0 ? side(px, py) : -side(px, py);
    };
    for (int t = 0; t < 300; ++t) {
        const Point3 a(coordinate(width), coordinate(height), 1);
        const Point3 b(coordinate(width), coordinate(height), 1);
        const Point3 c(coordinate(width), coordinate(height), 1);
        const double area = (double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x);
        if (std::fabs(area) < 1.0) continue;
        RasterImage image(width, height);
        image.FillPolygon({a, b, c}, kRed);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const double px = x + 0.5;
                const double py = y + 0.5;
                const double nearest = std::min({inward(a, b, c, px, py), inward(b, c, a, px, py), inward(c, a, b, px, py)});
                if (std::fabs(nearest) < 1e-6) continue;
                ASSERT_EQ(image.Pixel(x, y) == PackColor(kRed), nearest > 0)
                    << "pixel " << x << "," << y << " of (" << a.x << "," << a.y << ") (" << b.x << "," << b.y
                    << ") (" << c.x << "," << c.y << ")";
            }
        }
    }
}

// The rule a filled triangle follows, pixel by pixel over its box: the barycentric weights of the centre, computed
// in double, are all >= 0. Near an edge rounding decides, and for far corners or slivers it decides far from the
// edge; skipping pixels must not change a single one of them.
bool WeightsTake(const Point3& a, const Point3& b, const Point3& c, int x, int y)
{
    const auto inBox = [](int pixel, float p, float q, float r) {
        return pixel >= std::floor(std::min({p, q, r})) && pixel <= std::ceil(std::max({p, q, r}));
    };
    if (!inBox(x, a.x, b.x, c.x) || !inBox(y, a.y, b.y, c.y)) return false;
    const auto edge = [](const Point3& p, const Point3& q, double px, double py) {
        return (double(q.x) - p.x) * (py - p.y) - (double(q.y) - p.y) * (px - p.x);
    };
    const double px = static_cast<float>(x) + 0.5f;
    const double py = static_cast<float>(y) + 0.5f;
    const double area = edge(a, b, c.x, c.y);
    const double wa = edge(b, c, px, py) / area;
    const double wb = edge(c, a, px, py) / area;
    const double wc = 1.0 - wa - wb;
    return wa >= 0.0 && wb >= 0.0 && wc >= 0.0;
}

TEST(RasterImage, TrianglesFillExactlyThePixelsTheirWeightsTake)
{
    const int size = 24;
    std::mt19937 random(11);
    const auto uniform = [&](double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); };
    const auto coordinate = [&] {
        switch (std::uniform_int_distribution<int>(0, 5)(random)) {
        case 0: return static_cast<float>(std::uniform_int_distribution<int>(0, size)(random)) + 0.5f;
        case 1: return static_cast<float>(uniform(-1, 1) * std::pow(10.0, std::uniform_int_distribution<int>(0, 30)(random)));
        default: return static_cast<float>(uniform(-0.3 * size, 1.3 * size));
        }
    };
    // Far corners, where the weights' rounding reaches farther than the rows and columns may be narrowed.
    std::vector<std::array<Point3, 3>> triangles = {
        {Point3(1.08289161e+14f, 15.5f, 0), Point3(-1.03217994e+13f, 15.5424995f, 0),
         Point3(-4.81776078e+14f, 5.01005083e+14f, 0)},
        {Point3(-5.44476883e+19f, 2.5f, 0), Point3(8.62274314e+19f, 3.03678083f, 0),
         Point3(3.20064338e+19f, -7.12198937e+19f, 0)},
    };
    for (int t = 0; t < 3000; ++t) {
        Point3 a(coordinate(), coordinate(), 0);
        Point3 b(coordinate(), coordinate(), 0);
        Point3 c(coordinate(), coordinate(), 0);
        if (t % 3 == 0) {
            // An edge through a row of centres at a slope too small for the centres to tell apart from it.
            a.y = static_cast<float>(t % size) + 0.5f;
            b.y = a.y + static_cast<float>(uniform(-1, 1) * std::pow(10.0, -(t % 10) - 3));
        }
        triangles.push_back({a, b, c});
    }
    for (const auto& [a, b, c] : triangles) {
        const double area = (double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x);
        if (!(std::fabs(area) >= 1e-6)) continue;
        RasterImage image(size, size);
        image.FillPolygon({a, b, c}, kRed);
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                ASSERT_EQ(image.Pixel(x, y) == PackColor(kRed), WeightsTake(a, b, c, x, y))
                    << "pixel " << x << "," << y << " of (" << a.x << "," << a.y << ") (" << b.x << "," << b.y
                    << ") (" << c.x << "," << c.y << ")";
            }
        }
    }
}

// A face drawn over another shows where its own depth at the pixel is nearer, not where its nearest corner is; a
// corner without a defined depth leaves its triangle's pixels without one, and they hide nothing.
TEST(RasterImage, FacesShowWhereTheyAreNearerAtThePixel)
{
    const float kNaNDepth = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* what;
        float depths[4];   // left top, right top, right bottom, left bottom
        long long shown;
    } cases[] = {
        {"sloped from in front to behind", {0, 100, 100, 0}, 500},
        {"behind everywhere", {60, 80, 80, 60}, 0},
        // The undefined corner is in the fan's first triangle, (0,0) (100,0) (100,10), which covers 500 centres.
        {"a corner without a depth", {60, kNaNDepth, 80, 60}, 500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RasterImage image(100, 10);
        image.FillPolygon({Point3(0, 0, 50), Point3(100, 0, 50), Point3(100, 10, 50), Point3(0, 10, 50)}, kBlue);
        image.FillPolygon({Point3(0, 0, c.depths[0]), Point3(100, 0, c.depths[1]), Point3(100, 10, c.depths[2]),
                           Point3(0, 10, c.depths[3])},
                          kRed);
        EXPECT_EQ(CountOf(image, kRed), c.shown);
    }
    RasterImage image(10, 10);
    image.DrawPixel(2, 2, -std::numeric_limits<float>::infinity(), PackColor(kBlue));
    image.FillPolygon({Point3(0, 0, kNaNDepth), Point3(10, 0, 1), Point3(0, 10, 1)}, kRed);
    EXPECT_EQ(image.Pixel(2, 2), PackColor(kRed)) << "a depth that is no number hides behind nothing";
}

// A marker draws the part of it that shows, up to its radius beyond the edge, and nothing at a far or NaN point.
TEST(GraphicsWindow, MarkersAtFarOrUndefinedPointsDrawNothing)
{
    const struct {
        Point3 world;
        long long pixels;
    } cases[] = {
        {Point3(kNaN, 0, 0), 0},
        {Point3(0, kNaN, 0), 0},
        {Point3(1e30f, 0, 0), 0},
        {Point3(-1e30f, -1e30f, 0), 0},
        {Point3(-163, 0, 0), 7},      // window x -3: the box's right side is column 0
        {Point3(-164, 0, 0), 0},      // window x -4: the right side is column -1
        {Point3(162.5f, 0, 0), 7},    // window x 322.5: the left side is column 319
        {Point3(0, 123, 0), 7},       // window y -3: the bottom is row 0
        {Point3(0, -122.5f, 0), 7},   // window y 242.5: the top is row 239
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.world.x << "," << c.world.y);
        HostViewport viewport{Top()};
        viewport.Graphics().setColor(LINE_COLOR, kRed);
        Point3 at = c.world;
        viewport.Graphics().marker(&at, HOLLOW_BOX_MRKR);
        EXPECT_EQ(CountOf(viewport.Image(), kRed), c.pixels);
    }
}

TEST_F(GraphicsWindowTest, NearerPolygonsHideFartherOnesAndLitFacesShade)
{
    Point3 normal[4] = {Point3(0, 0, 1), Point3(0, 0, 1), Point3(0, 0, 1), Point3(0, 0, 1)};
    Point3 near[4] = {Point3(-10, -10, 10), Point3(10, -10, 10), Point3(10, 10, 10), Point3(-10, 10, 10)};
    Point3 far[4] = {Point3(-20, -20, 0), Point3(20, -20, 0), Point3(20, 20, 0), Point3(-20, 20, 0)};
    gw.setColor(FILL_COLOR, kRed);
    gw.polygonN(4, near, normal, nullptr, 1);
    gw.setColor(FILL_COLOR, kBlue);
    gw.polygonN(4, far, normal, nullptr, 1);
    EXPECT_EQ(At(160, 120), PackColor(kRed)) << "facing the camera, the face is lit fully";
    EXPECT_EQ(At(175, 120), PackColor(kBlue));

    Point3 edgeOn[4] = {Point3(0, 0, 0), Point3(1, 0, 0), Point3(1, 1, 0), Point3(0, 1, 0)};
    Point3 sideways[4] = {Point3(1, 0, 0), Point3(1, 0, 0), Point3(1, 0, 0), Point3(1, 0, 0)};
    gw.setColor(FILL_COLOR, Point3(1, 1, 1));
    for (Point3& p : edgeOn) p = p * 30.0f + Point3(60, 0, 20);
    gw.polygonN(4, edgeOn, sideways, nullptr, 1);
    EXPECT_EQ(At(235, 105), PackColor(Point3(0.35f, 0.35f, 0.35f))) << "a face turned away keeps the ambient part";
}

// A perspective camera sees what lies farther than 0.01 in front of it; an orthographic one sees behind it too.
TEST(ViewProjection, PointsAreInViewBeyondThePerspectiveNearPlane)
{
    const Camera perspective;
    const struct {
        const char* what;
        Camera camera;
        float distance;   // in front of the camera
        bool inView;
    } cases[] = {
        {"just nearer than the near plane", perspective, std::nextafter(0.01f, 0.0f), false},
        {"on the near plane", perspective, 0.01f, false},
        {"just beyond the near plane", perspective, std::nextafter(0.01f, 1.0f), true},
        {"behind a perspective camera", perspective, -5, false},
        {"behind an orthographic camera", Top(), -5, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ViewProjection(c.camera).Visible(Point3(0, 0, c.distance)), c.inView) << c.what;
    }
}

// A line from a point in front of a perspective camera to one behind it draws its part in front: from the far point
// (the camera and floor of the faces below), down through the bottom row, never up to where the point behind would
// mirror.
TEST(GraphicsWindow, LinesReachingBehindTheCameraDrawTheirPartInFront)
{
    Camera camera = Top();
    camera.position = Point3(0, 0, 0);
    camera.target = Point3(0, 1, 0);
    camera.up = Point3(0, 0, 1);
    camera.orthoWidth = 0;
    const Point3 inFront(-30, 200, -10), behind(30, -50, -10);
    for (const bool fromBehind : {false, true}) {
        SCOPED_TRACE(fromBehind);
        HostViewport viewport{camera};
        viewport.Graphics().setColor(LINE_COLOR, kRed);
        Point3 ends[2] = {fromBehind ? behind : inFront, fromBehind ? inFront : behind};
        viewport.Graphics().polyline(2, ends, nullptr, FALSE, nullptr);
        long long above = 0;
        long long bottom = 0;
        for (int x = 0; x < 320; ++x) {
            for (int y = 0; y < 134; ++y) above += viewport.Image().Pixel(x, y) == PackColor(kRed);
            bottom += viewport.Image().Pixel(x, 239) == PackColor(kRed);
        }
        EXPECT_EQ(above, 0);
        EXPECT_GT(bottom, 0);
    }
}

// A face that reaches behind a perspective camera fills its part in front of the near plane, whichever corner it
// starts from. The faces lie on a floor 10 below a camera at the origin that looks along +y: the bottom row sees the
// floor 25 ahead, 14 to either side; the faces' far edge, 200 ahead, is at row 134.5.
TEST(GraphicsWindow, FacesReachingBehindTheCameraFillTheirPartInFront)
{
    Camera camera = Top();
    camera.position = Point3(0, 0, 0);
    camera.target = Point3(0, 1, 0);
    camera.up = Point3(0, 0, 1);
    camera.orthoWidth = 0;   // in perspective
    const Point3 farLeft(-30, 200, -10), farRight(30, 200, -10);
    const Point3 backRight(30, -50, -10), backLeft(-30, -50, -10), back(0, -50, -10);
    struct Probe {
        int x, y;
        bool filled;
    };
    const std::vector<Probe> acrossTheBottomRow = {{5, 236, true}, {160, 236, true}, {314, 236, true},
                                                   {160, 130, false}};
    // 9 each side of the middle at the bottom row: columns 56 to 264.
    const std::vector<Probe> middleOfTheBottomRow = {{5, 236, false}, {100, 236, true}, {160, 236, true},
                                                     {160, 130, false}};
    const std::vector<Probe> nowhere = {{5, 236, false}, {160, 236, false}, {314, 236, false}, {160, 130, false}};
    const struct {
        const char* what;
        std::vector<Point3> corners;
        std::vector<Probe> probes;
    } cases[] = {
        {"two corners behind, from one in front", {farLeft, farRight, backRight, backLeft}, acrossTheBottomRow},
        {"two corners behind, from one behind", {backRight, backLeft, farLeft, farRight}, acrossTheBottomRow},
        {"one corner behind", {farLeft, farRight, back}, middleOfTheBottomRow},
        {"one corner behind, first", {back, farLeft, farRight}, middleOfTheBottomRow},
        {"every corner behind", {backLeft + Point3(0, 40, 0), backRight + Point3(0, 40, 0), backRight, backLeft},
         nowhere},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HostViewport viewport{camera};
        viewport.Graphics().setColor(FILL_COLOR, kRed);
        std::vector<Point3> corners = c.corners;
        viewport.Graphics().polygonN(static_cast<int>(corners.size()), corners.data(), nullptr, nullptr, 1);
        for (const Probe& probe : c.probes) {
            EXPECT_EQ(viewport.Image().Pixel(probe.x, probe.y) == PackColor(kRed), probe.filled)
                << "pixel " << probe.x << "," << probe.y;
        }
    }
}

TEST_F(GraphicsWindowTest, PickPassSetsTheHitCodeAndDrawsNothing)
{
    const struct {
        int type;
        IPoint2 points[2];
        int crossing;
        BOOL hit;
    } cases[] = {
        {HITTYPE_POINT, {IPoint2(160, 123), IPoint2()}, 0, TRUE},
        {HITTYPE_POINT, {IPoint2(160, 124), IPoint2()}, 0, FALSE},
        {HITTYPE_BOX, {IPoint2(150, 110), IPoint2(170, 130)}, 1, TRUE},
        {HITTYPE_BOX, {IPoint2(150, 110), IPoint2(170, 130)}, 0, FALSE},
        {HITTYPE_BOX, {IPoint2(100, 110), IPoint2(220, 130)}, 0, TRUE},
        {HITTYPE_CIRCLE, {IPoint2(160, 100), IPoint2(160, 119)}, 1, FALSE},
        {HITTYPE_CIRCLE, {IPoint2(160, 100), IPoint2(160, 120)}, 1, TRUE},
    };
    for (const auto& c : cases) {
        HitRegion region;
        IPoint2 points[2] = {c.points[0], c.points[1]};
        MakeHitRegion(region, c.type, c.crossing, 3, points);
        gw.setRndLimits(GW_PICK | GW_WIREFRAME);
        gw.setHitRegion(&region);
        gw.clearHitCode();
        Point3 line[2] = {Point3(-50, 0, 0), Point3(50, 0, 0)};
        gw.polyline(2, line, nullptr, FALSE, nullptr);
        EXPECT_EQ(gw.checkHitCode(), c.hit) << "type " << c.type << " crossing " << c.crossing;
    }
    EXPECT_EQ(At(160, 120), PackColor(kViewportBackground));
}

TEST_F(GraphicsWindowTest, SnapshotIsAnRgbaPng)
{
    gw.setColor(LINE_COLOR, kRed);
    Point3 at(0, 0, 0);
    gw.marker(&at, BIG_BOX_MRKR);
    std::ostringstream out;
    WritePng(viewport.Image(), out);
    const std::string bytes = out.str();

    png_image read{};
    read.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&read, bytes.data(), bytes.size()));
    read.format = PNG_FORMAT_RGBA;
    std::vector<uint32_t> pixels(read.width * read.height);
    ASSERT_TRUE(png_image_finish_read(&read, nullptr, pixels.data(), 0, nullptr));
    EXPECT_EQ(read.width, 320u);
    EXPECT_EQ(read.height, 240u);
    EXPECT_EQ(pixels, viewport.Image().Pixels());
}

TEST(ObjExport, MeshReadsBackAsWritten)
{
    const Mesh box = MakeBoxMesh(2, 4, 3);
    const std::string path = (std::filesystem::temp_directory_path() / "verdigo_export_test.obj").string();
    WriteWholeFile(path, [&](std::ostream& out) { WriteObjMesh(box, out); });
    const Mesh back = ReadObjMesh(path);
    ASSERT_EQ(back.getNumVerts(), box.getNumVerts());
    ASSERT_EQ(back.getNumFaces(), box.getNumFaces());
    for (int v = 0; v < box.getNumVerts(); ++v) EXPECT_EQ(back.verts[v], box.verts[v]);
    for (int f = 0; f < box.getNumFaces(); ++f) {
        for (int k = 0; k < 3; ++k) EXPECT_EQ(back.faces[f].v[k], box.faces[f].v[k]);
    }
    std::remove(path.c_str());
}

// Texture vertices are numbered from 1 in a face, as geometric ones are; a mesh whose texture faces do not match
// its faces one for one writes none.
TEST(ObjExport, FacesNameTheirTextureVerticesFromOne)
{
    const struct {
        const char* what;
        int textureFaces;
        const char* written;
    } cases[] = {
        {"mapped", 1, "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0.5 0\nvt 1 1\nvt 0 0.25\nf 1/3 2/1 3/2\n"},
        {"texture faces missing", 0, "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Mesh mesh;
        mesh.setNumVerts(3);
        mesh.setVert(0, Point3(0, 0, 0));
        mesh.setVert(1, Point3(1, 0, 0));
        mesh.setVert(2, Point3(0, 1, 0));
        mesh.setNumFaces(1);
        mesh.faces[0].setVerts(0, 1, 2);
        mesh.setNumTVerts(3);
        mesh.setTVert(0, UVVert(0.5f, 0, 0));
        mesh.setTVert(1, UVVert(1, 1, 0));
        mesh.setTVert(2, UVVert(0, 0.25f, 0));
        mesh.setNumTVFaces(c.textureFaces);
        if (c.textureFaces) mesh.tvFace[0].setTVerts(2, 0, 1);
        std::ostringstream out;
        WriteObjMesh(mesh, out);
        EXPECT_EQ(out.str(), c.written);
    }
}

} // namespace

} // namespace verdigo::host
