// What the scatter object draws: the call sequence in every display mode, selected or not, with and without
// instances, while each paint mode runs; the sizes that the drawing derives from its parameters.
#include <cmath>
#include <limits>
#include <utility>

#include "display_fixture.h"

namespace verdigo::test {

namespace {

using Kind = host::GraphicsCall::Kind;
// Line colour of a selected node's icon and instances; kIcon is the icon's colour when the node is
// not selected.
const std::string kSelection = "line 1,1,0.2";
const std::string kIcon = "line 0.15,0.95,0.25";
// The viewport's own limits, and the same while a cursor is drawn: no lighting or texture, wireframe.
const std::string kRestore = "limits 0x22";
const std::string kCursorLimits = "limits 0x21";
// Two instances, each with its own colour and position.
const Point3 kColors[2] = {Point3(1.0f, 0.5f, 0.0f), Point3(0.0f, 0.5f, 1.0f)};
const Point3 kPositions[2] = {Point3(10.0f, 20.0f, 0.0f), Point3(-30.0f, 45.0f, 5.0f)};

// Unless wireOnly, the line colour scaled by fillShade fills six quads; then the box's edges
// follow in the line colour as two five-point polylines and four two-point ones.
std::vector<std::string> BoxTrace(const Point3& line, bool wireOnly, float fillShade)
{
    std::vector<std::string> lines;
    if (!wireOnly) {
        lines.push_back("fill " + Rgb(line * fillShade));
        lines.insert(lines.end(), 6, "polygonN 4");
    }
    Append(lines, {"line " + Rgb(line), "polyline 5", "polyline 5", "polyline 2", "polyline 2", "polyline 2", "polyline 2"});
    return lines;
}

// What Display draws for the instances of kColors in one mode.
std::vector<std::string> InstancesTrace(int mode, bool selected)
{
    // Mode 0 gives each instance one dot, marker 6, in its own colour; a selected node sets the
    // selection colour per instance and adds marker 1. Mode 1 draws shaded boxes (for the first
    // unselected instance, fill 0.35,0.175,0), mode 2 wire boxes, and mode 3 no instance at all.
    std::vector<std::string> lines;
    for (const Point3& color : kColors) {
        const Point3 line = selected ? Point3(1.0f, 1.0f, 0.2f) : color;
        if (mode == 0 && selected) Append(lines, {kSelection, "marker 6", "marker 1"});
        if (mode == 0 && !selected) Append(lines, {"line " + Rgb(color), "marker 6"});
        if (mode == 1) Append(lines, BoxTrace(line, false, selected ? 0.18f : 0.35f));
        if (mode == 2) Append(lines, BoxTrace(line, true, 0.0f));
    }
    return lines;
}

struct ModeCase {
    int displayMode;
    bool selected;
    bool withInstances;
};

class DisplayModeTest : public DisplayTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(DisplayModeTest, DrawsIconThenInstancesAndRestoresLimits)
{
    const ModeCase c = GetParam();
    SetInt(pb_displayMode, c.displayMode);
    node->SetSelected(c.selected);
    if (c.withInstances) {
        for (int k = 0; k < 2; ++k) {
            InstanceRecord record = InstanceAt(kPositions[k]);
            record.color = kColors[k];
            object->AddInstance(record);
        }
    }
    EXPECT_EQ(Display(), 0);
    // Positions are checked only for mode 0's markers; the boxes' corners are checked separately.
    if (c.withInstances && c.displayMode == 0) {
        // Each dot (and a selected node's extra box) sits at its instance's world position.
        std::vector<Point3> marked;
        for (const host::GraphicsCall& call : CallsOf(Kind::Marker)) marked.push_back(call.points.at(0));
        std::vector<Point3> expectedAt;
        // A selected node yields two markers per instance, both at the instance's position.
        for (const Point3& p : kPositions) expectedAt.insert(expectedAt.end(), c.selected ? 2 : 1, p);
        EXPECT_EQ(marked, expectedAt);
    }

    // Order: the node's transform and icon colour, the icon, the identity transform, the instances
    // in world space, then the viewport's limits restored.
    std::vector<std::string> expected{"tm node", c.selected ? kSelection : kIcon};
    Append(expected, IconTrace());
    expected.push_back("tm I");
    if (c.withInstances) Append(expected, InstancesTrace(c.displayMode, c.selected));
    expected.push_back(kRestore);
    EXPECT_EQ(Trace(), expected);
    // Display must leave the window's limits as it found them.
    EXPECT_EQ(viewport.Graphics().getRndLimits(), host::kDefaultRenderLimits);
}

// Mode 3 draws the icon but no instances; the last two cases check the path with no instances.
INSTANTIATE_TEST_SUITE_P(Modes, DisplayModeTest,
                         ::testing::Values(ModeCase{0, false, true}, ModeCase{0, true, true}, ModeCase{1, false, true},
                                           ModeCase{1, true, true}, ModeCase{2, false, true}, ModeCase{2, true, true},
                                           ModeCase{3, false, true}, ModeCase{3, true, true},
                                           ModeCase{0, false, false}, ModeCase{1, true, false}));

TEST_F(DisplayTest, BoxFacesAreFilledQuadsWithTheirUnitNormalAtEveryCorner)
{
    SetInt(pb_displayMode, 1);
    // The box spans -1 to 1 about the instance at (10,20,0), so the bottom face runs from
    // (9,19,-1) to (11,21,-1).
    object->AddInstance(InstanceAt(Point3(10, 20, 0)));
    Display();
    const std::vector<host::GraphicsCall> quads = CallsOf(Kind::PolygonN);
    ASSERT_EQ(quads.size(), 6u);
    // The bottom face (corners 0, 1, 2, 3 of the box from -1 to 1) and the faces' normals, which point inwards.
    EXPECT_EQ(quads[0].points[0], Point3(9, 19, -1));
    EXPECT_EQ(quads[0].points[2], Point3(11, 21, -1));
    // Face order is bottom, top, then the two Y faces and the two X faces; the bottom face's
    // normal is +Z, which points into the box.
    const Point3 normals[6] = {Point3(0, 0, 1),  Point3(0, 0, -1), Point3(0, 1, 0),
                               Point3(0, -1, 0), Point3(1, 0, 0),  Point3(-1, 0, 0)};
    for (size_t f = 0; f < 6; ++f) {
        ASSERT_EQ(quads[f].normals.size(), 4u);
        for (const Point3& n : quads[f].normals) EXPECT_EQ(n, normals[f]) << "face " << f;
        // Each quad carries no uvw and a texNum of 1.
        EXPECT_FALSE(quads[f].uvw);
        EXPECT_EQ(quads[f].texNum, 1);
    }
}

TEST_F(DisplayTest, EmptyBoundsDrawAsTheTenUnitCube)
{
    SetInt(pb_displayMode, 2);
    InstanceRecord record = InstanceAt(Point3(100, 0, 0));
    // Init leaves the bounds empty, and the box then spans ±5 about the instance: from 95 to 105
    // in X.
    record.bounds.Init();
    object->AddInstance(record);
    Display();
    const std::vector<host::GraphicsCall> lines = CallsOf(Kind::Polyline);
    // The icon's eleven polylines come first, so the next one is the box's bottom loop.
    const host::GraphicsCall& bottom = lines[IconTrace().size()];
    EXPECT_EQ(bottom.points[0], Point3(95, -5, -5));
    EXPECT_EQ(bottom.points[2], Point3(105, 5, -5));
}

struct PaintCase {
    const char* name;
    bool singleMode;
    bool eraseMode;
    bool onSurf;
    bool anchorValid;
    std::string color;
};

class PaintFeedbackTest : public DisplayTest, public ::testing::WithParamInterface<PaintCase> {};

TEST_P(PaintFeedbackTest, DrawsTheCursorOfTheModeAfterTheInstances)
{
    const PaintCase c = GetParam();
    // Paint state is set directly on the object and its mouse procedure rather than through a
    // paint session.
    object->painting = true;
    object->brushVisible = true;
    object->singleMode = c.singleMode;
    object->eraseMode = c.eraseMode;
    object->onSurf = c.onSurf;
    object->brushPos = Point3(30, 40, 0);
    object->paintCommandMode->mouseProc.anchorValid = c.anchorValid;
    object->paintCommandMode->mouseProc.anchor = Point3(-30, 40, 0);
    Display();

    std::vector<std::string> expected{"tm node", kIcon};
    Append(expected, IconTrace());
    Append(expected, {"tm I", kCursorLimits});
    // Single mode draws in window coordinates: a closed 31-point ring and a centre marker. With an
    // anchor it adds eight two-point strokes around the anchor, a marker, and a final stroke to
    // the cursor.
    if (c.singleMode) {
        Append(expected, {"tm I", c.color, "wpolyline 31 closed", "wmarker 0"});
        if (c.anchorValid) {
            Append(expected, {"tm I", "line 1,0.25,0.95"});
            expected.insert(expected.end(), 8, "wpolyline 2");
            Append(expected, {"wmarker 4", "wpolyline 2"});
        }
    } else {
        // The brush cursor is two 65-point rings in world space, a two-stroke cross and a centre
        // marker.
        Append(expected, {"tm I", c.color, "polyline 65", "polyline 65", "polyline 2", "polyline 2", "marker 0"});
    }
    expected.push_back(kRestore);
    EXPECT_EQ(Trace(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, PaintFeedbackTest,
    ::testing::Values(PaintCase{"BrushOnSurface", false, false, true, false, "line 0.2,1,0.35"},
                      PaintCase{"BrushOffSurface", false, false, false, false, "line 1,0.85,0.2"},
                      PaintCase{"EraseOnSurface", false, true, true, false, "line 1,0.25,0.2"},
                      PaintCase{"EraseOffSurface", false, true, false, false, "line 1,0.25,0.2"},
                      PaintCase{"SingleOnSurface", true, false, true, false, "line 0.2,1,0.35"},
                      PaintCase{"SingleOffSurface", true, false, false, false, "line 1,0.85,0.2"},
                      PaintCase{"SingleWithAnchor", true, false, true, true, "line 0.2,1,0.35"}),
    [](const ::testing::TestParamInfo<PaintCase>& info) { return std::string(info.param.name); });

TEST_F(DisplayTest, CursorIsHiddenUnlessPaintingWithAVisibleBrush)
{
    // Each pass sets only one of painting and brushVisible, so no cursor is drawn and only the
    // single restoring limits call appears.
    for (const bool painting : {false, true}) {
        object->painting = painting;
        object->brushVisible = !painting;
        viewport.Graphics().ClearCalls();
        Display();
        EXPECT_EQ(CallsOf(Kind::SetRndLimits).size(), 1u) << "painting " << painting;
        EXPECT_TRUE(CallsOf(Kind::WPolyline).empty());
    }
}

class NoWindowViewport : public host::HostViewport {
public:
    NoWindowViewport() : HostViewport(TopCamera()) {}
    GraphicsWindow* getGW() override { return nullptr; }
};

// Each missing piece returns 0 before any graphics call; Close makes the viewport report itself
// dead.
TEST_F(DisplayTest, DrawsNothingWithoutNodeOrLiveViewportOrWindow)
{
    NoWindowViewport windowless;
    EXPECT_EQ(object->Display(0, nullptr, &viewport, 0), 0);
    EXPECT_EQ(object->Display(0, node, nullptr, 0), 0);
    EXPECT_EQ(object->Display(0, node, &windowless, 0), 0);
    viewport.Close();
    EXPECT_EQ(object->Display(0, node, &viewport, 0), 0);
    EXPECT_TRUE(Calls().empty());
}

// The icon's grass blades: base offset along X, lean of the tip, height and base width, in icon sizes.
const float kBlades[10][4] = {
    {0, 0, 1.7f, 0.07f},          {-0.08f, -0.15f, 1.58f, 0.05f}, {0.10f, 0.18f, 1.52f, 0.05f},
    {-0.20f, -0.35f, 1.28f, 0.05f}, {0.22f, 0.38f, 1.22f, 0.05f},   {-0.35f, -0.55f, 0.95f, 0.05f},
    {0.38f, 0.58f, 0.92f, 0.05f},   {-0.5f, -0.72f, 0.6f, 0.05f},   {0.52f, 0.72f, 0.58f, 0.05f},
    {0.06f, 0.10f, 0.72f, 0.04f},
};

// A blade's closed outline, rising from the lowest point of the icon's circle (radius 1.15 sizes).
std::vector<Point3> BladeOutline(const float (&blade)[4], float size)
{
    // a is the base offset, b the lean of the tip, h the height and w the base width, all scaled
    // by the icon size.
    const float a = blade[0] * size, b = blade[1] * size, h = blade[2] * size, w = blade[3] * size;
    const float foot = -1.15f * size;
    // Eight points with the last repeating the first: the blade narrows from w at its foot to 0.7w
    // at 0.4h and 0.2w at 0.8h, ending at a point at the tip.
    return {Point3(a - 0.5f * w, foot, 0),         Point3(a + 0.3f * b - 0.35f * w, foot + 0.4f * h, 0),
            Point3(a + 0.75f * b - 0.1f * w, foot + 0.8f * h, 0), Point3(a + b, foot + h, 0),
            Point3(a + 0.75f * b + 0.1f * w, foot + 0.8f * h, 0), Point3(a + 0.3f * b + 0.35f * w, foot + 0.4f * h, 0),
            Point3(a + 0.5f * w, foot, 0),         Point3(a - 0.5f * w, foot, 0)};
}

TEST_F(DisplayTest, IconIsDrawnAtLeastEightAndPickedAtLeastTwelve)
{
    struct Case {
        float helperSize;
        float drawnRadius;
        float pickedRadius;
    } const cases[] = {{1.0f, 9.2f, 13.8f}, {20.0f, 23.0f, 32.2f}};
    for (const Case& c : cases) {
        SetFloat(pb_helperSize, c.helperSize);
        viewport.Graphics().ClearCalls();
        Display();
        HitAt(IPoint2(0, 0));
        const std::vector<host::GraphicsCall> lines = CallsOf(Kind::Polyline);
        const host::GraphicsCall& drawn = lines.front();
        // The hit test's calls follow Display's, whose eleven polylines come first, so the next
        // polyline is the picking circle.
        const host::GraphicsCall& picked = lines[IconTrace().size()];
        EXPECT_NEAR(drawn.points[0].x, c.drawnRadius, 1e-4) << c.helperSize;
        EXPECT_NEAR(picked.points[0].x, c.pickedRadius, 1e-4) << c.helperSize;
        // The circle has 49 points, the last back on the first.
        EXPECT_NEAR(Length(drawn.points[48] - drawn.points[0]), 0.0f, 1e-5) << "the circle closes on its first point";
        // The size that the blades are scaled by is recovered from the drawn circle's radius.
        const float size = c.drawnRadius / 1.15f;
        for (int row = 0; row < 10; ++row) {
            const std::vector<Point3> outline = BladeOutline(kBlades[row], size);
            const std::vector<Point3>& drawnBlade = lines[1 + row].points;
            ASSERT_EQ(drawnBlade.size(), outline.size());
            for (size_t k = 0; k < outline.size(); ++k) {
                EXPECT_NEAR(Length(drawnBlade[k] - outline[k]), 0.0f, 1e-4) << "blade " << row << " point " << k;
            }
        }
    }
}

TEST_F(DisplayTest, DotMarkerFollowsDotSize)
{
    const struct {
        float dotSize;
        MarkerType marker;
    } cases[] = {{3.0f, POINT_MRKR},   {3.5f, DIAMOND_MRKR}, {6.0f, DIAMOND_MRKR},
                 {6.5f, CIRCLE_MRKR},  {10.0f, CIRCLE_MRKR}, {10.5f, HOLLOW_BOX_MRKR}};
    SetInt(pb_displayMode, 0);
    object->AddInstance(InstanceAt(Point3(0, 0, 0)));
    for (const auto& c : cases) {
        SetFloat(pb_dotSize, c.dotSize);
        viewport.Graphics().ClearCalls();
        Display();
        ASSERT_EQ(CallsOf(Kind::Marker).size(), 1u);
        EXPECT_EQ(CallsOf(Kind::Marker)[0].marker, c.marker) << "dotSize " << c.dotSize;
    }
}

TEST_F(DisplayTest, BrushRingsLiftAlongTheNormalAndSpanItsPlane)
{
    const struct {
        Point3 normal;
        float radius;
        Point3 centre; // brushPos + lift x unit normal
        Point3 u;      // the direction of the outer ring's first point from the centre
    } cases[] = {
        {Point3(0, 0, 1), 100.0f, Point3(0, 0, 1), Point3(1, 0, 0)},
        {Point3(0, 0, 2), 10.0f, Point3(0, 0, 0.5f), Point3(1, 0, 0)},
        {Point3(0, 0, -1), 50.0f, Point3(0, 0, -0.5f), Point3(-1, 0, 0)},
        {Point3(1, 0, 0), 100.0f, Point3(1, 0, 0), Point3(0, 1, 0)},
        {Point3(0, 0, 0.0005f), 100.0f, Point3(0, 0, 1), Point3(1, 0, 0)},
        // Either side of the switch to the Y reference axis at a normal's z of 0.95.
        {Point3(0.315276f, 0, 0.949f), 10.0f, Point3(0.157638f, 0, 0.4745f), Point3(0, 1, 0)},
        {Point3(0.309191f, 0, 0.951f), 10.0f, Point3(0.154595f, 0, 0.4755f), Point3(0.951f, 0, -0.309191f)},
    };
    for (const auto& c : cases) {
        object->brushNormal = c.normal;
        object->brushPos = Point3(0, 0, 0);
        viewport.Graphics().ClearCalls();
        object->DrawBrushCursor(&viewport.Graphics(), c.radius);
        const std::vector<host::GraphicsCall> lines = CallsOf(Kind::Polyline);
        ASSERT_EQ(lines.size(), 4u);
        const Point3 centre = CallsOf(Kind::Marker)[0].points[0];
        const Point3 first = lines[0].points[0];
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(centre[axis], c.centre[axis], 1e-5) << "radius " << c.radius;
            EXPECT_NEAR(first[axis], c.centre[axis] + c.u[axis] * c.radius, 1e-4);
            // The inner ring starts at 0.2 radius along u, and the cross's first stroke ends at
            // 0.15 radius along u.
            EXPECT_NEAR(lines[1].points[0][axis], c.centre[axis] + c.u[axis] * 0.2f * c.radius, 1e-4);
            EXPECT_NEAR(lines[2].points[1][axis], c.centre[axis] + c.u[axis] * 0.15f * c.radius, 1e-4);
        }
        // Each ring closes: every point lies on it, the last back at the first.
        for (const auto& [ring, radius] : {std::pair{lines[0], c.radius}, std::pair{lines[1], 0.2f * c.radius}}) {
            for (const Point3& p : ring.points) EXPECT_NEAR(Length(p - centre), radius, 1e-4) << "radius " << radius;
            EXPECT_LT(Length(ring.points.back() - ring.points.front()), 1e-4) << "radius " << radius;
        }
    }
}

// The brush ring shows the reach the brush paints with: a radius in the block that is no finite number is drawn as
// the paint tools read it, its limit on that side (not a number: the low limit).
TEST_F(DisplayTest, BrushRingOfARadiusThatIsNoFiniteNumberShowsTheReachItPaints)
{
    const struct {
        float stored;
        float drawn;
    } cases[] = {
        {std::numeric_limits<float>::infinity(), 100000.0f},
        {-std::numeric_limits<float>::infinity(), 1.0f},
        {std::numeric_limits<float>::quiet_NaN(), 1.0f},
        {250.0f, 250.0f},
    };
    object->painting = true;
    object->brushVisible = true;
    object->brushPos = Point3(0, 0, 0);
    object->brushNormal = Point3(0, 0, 1);
    for (const auto& c : cases) {
        SetFloat(pb_brushRadius, c.stored);
        viewport.Graphics().ClearCalls();
        Display();
        // The cursor comes last: the outer ring, the inner ring, the cross's two strokes, the centre's marker.
        const std::vector<host::GraphicsCall> lines = CallsOf(Kind::Polyline);
        ASSERT_GE(lines.size(), 4u) << c.stored;
        // The cursor's four polylines come last, with the outer ring first among them.
        const Point3 outer = lines[lines.size() - 4].points[0];
        const Point3 centre = CallsOf(Kind::Marker).back().points[0];
        EXPECT_NEAR(Length(outer - centre), c.drawn, c.drawn * 1e-5f) << c.stored;
    }
}

// dotSize past its range of 1 to 50 pixels (the block stores any float) draws as the nearest end of it.
const float kHostileDotSize = 2147483520.0f;
const float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST_F(DisplayTest, SingleCursorRadiusInPixels)
{
    const struct {
        float dotSize;
        int radius;
    } cases[] = {{1.2f, 2}, {8.0f, 8}, {0.2f, 2}, {2.5f, 3}, {50.0f, 50}, {50.5f, 50}, {kHostileDotSize, 50},
                 {kInf, 50}, {kNaN, 2}};
    object->brushVisible = true;
    object->brushPos = Point3(30, 40, 0); // window 350, 200
    for (const auto& c : cases) {
        SetFloat(pb_dotSize, c.dotSize);
        viewport.Graphics().ClearCalls();
        object->DrawSingleCursor(&viewport.Graphics(), 0);
        const host::GraphicsCall ring = CallsOf(Kind::WPolyline).at(0);
        ASSERT_EQ(ring.windowPoints.size(), 31u);
        // The ring's first point lies radius pixels to the right of the centre, on the same row.
        EXPECT_EQ(ring.windowPoints[0].x, 350 + c.radius) << "dotSize " << c.dotSize;
        EXPECT_EQ(ring.windowPoints[0].y, 200);
        EXPECT_EQ(CallsOf(Kind::WMarker).at(0).windowPoints[0].x, 350);
    }
    // A hidden brush or a null window draws nothing.
    object->brushVisible = false;
    viewport.Graphics().ClearCalls();
    object->DrawSingleCursor(&viewport.Graphics(), 0);
    object->DrawSingleCursor(nullptr, 0);
    EXPECT_TRUE(Calls().empty());
}

TEST_F(DisplayTest, LineAnchorArmsGapsAndTicks)
{
    const struct {
        float dotSize;
        int arm, gap, tick;
    } cases[] = {{8.0f, 12, 4, 7},  {1.0f, 7, 2, 4},  {10.0f, 15, 5, 8}, {50.0f, 75, 25, 41},
                 {50.5f, 75, 25, 41}, {kHostileDotSize, 75, 25, 41}, {kNaN, 7, 2, 4}};
    object->brushVisible = true;
    object->brushPos = Point3(30, 40, 0);
    const Point3 anchor(-30, 40, 0); // window 290, 200 at depth 500
    for (const auto& c : cases) {
        SetFloat(pb_dotSize, c.dotSize);
        viewport.Graphics().ClearCalls();
        object->DrawLineAnchor(&viewport.Graphics(), anchor, 0);
        const std::vector<host::GraphicsCall> segments = CallsOf(Kind::WPolyline);
        ASSERT_EQ(segments.size(), 9u);
        // The first stroke runs along the horizontal from arm to gap left of the anchor, at the
        // anchor's depth of 500. The fifth starts on the diagonal at tick distance, and the ninth
        // ends at the cursor's window point.
        EXPECT_EQ(segments[0].windowPoints[0], IPoint3(290 - c.arm, 200, 500)) << "dotSize " << c.dotSize;
        EXPECT_EQ(segments[0].windowPoints[1], IPoint3(290 - c.gap, 200, 500));
        EXPECT_EQ(segments[4].windowPoints[0], IPoint3(290 - c.tick, 200 - c.tick, 500));
        EXPECT_EQ(segments[8].windowPoints[1], IPoint3(350, 200, 500)) << "the line runs to the cursor";
    }
}

} // namespace

} // namespace verdigo::test
