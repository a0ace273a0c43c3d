/*
 * Tests a spatial grid that answers whether any instance position lies strictly within a radius of
 * a point. Positions are bucketed into cubic cells keyed by a hash of the three integer cell
 * indices. The tests pin down the key hash and how coordinates map to cell indices, including NaN,
 * infinity and values out of range, as well as how the cell size is chosen. Query results are
 * compared with a brute-force scan over random clouds, near-neighbour queries, rounding cases at
 * cell borders and huge radii. Rebuild fills both positions and cells, while Insert touches only
 * cells.
 */
#include <cmath>
#include <limits>
#include <random>

#include "object/spatial_grid.h"
#include "plugin_test_support.h"

namespace verdigo::test {
namespace {

std::vector<InstanceRecord> InstancesAt(const std::vector<Point3>& positions)
{
    std::vector<InstanceRecord> instances(positions.size());
    // Only the translation is set; the rest of each transform is left at its default.
    for (size_t k = 0; k < positions.size(); ++k) instances[k].tm.SetTrans(positions[k]);
    return instances;
}

// The independent answer: every position tested directly.
bool BruteForceWithin(const std::vector<Point3>& positions, const Point3& p, float r)
{
    for (const Point3& q : positions) {
        const Point3 d = q - p;
        // Squared distances avoid a square root, and the strict "<" matches the grid's strict
        // radius.
        if (d.x * d.x + d.y * d.y + d.z * d.z < r * r) return true;
    }
    return false;
}

uint64_t FnvOfWords(uint32_t a, uint32_t b, uint32_t c)
{
    uint64_t h = 0xCBF29CE484222325ull;
    // An FNV-1a-style step is applied to each whole 32-bit word in the order x, y, z, rather than
    // to each byte.
    for (uint32_t word : {a, b, c}) h = (h ^ word) * 0x100000001B3ull;
    return h;
}

TEST(SpatialGrid, CellKeysMixWholeWords)
{
    const struct {
        int32_t cx, cy, cz;
    } cases[] = {{0, 0, 0}, {-1, 0, 0}, {1, -1, 2}, {INT32_MIN, INT32_MAX, -7}};
    for (const auto& c : cases) {
        EXPECT_EQ(SpatialGrid::CellKey(c.cx, c.cy, c.cz),
                  FnvOfWords(static_cast<uint32_t>(c.cx), static_cast<uint32_t>(c.cy), static_cast<uint32_t>(c.cz)));
    }
    // Cell -1 enters as 0x00000000FFFFFFFF, not sign-extended.
    const uint64_t h = (0xCBF29CE484222325ull ^ 0x00000000FFFFFFFFull) * 0x100000001B3ull;
    // The two trailing steps mix in y = 0 and z = 0.
    EXPECT_EQ(SpatialGrid::CellKey(-1, 0, 0), (((h ^ 0) * 0x100000001B3ull) ^ 0) * 0x100000001B3ull);
}

TEST(SpatialGrid, CellIndicesOfNegativeHugeAndInvalidCoordinates)
{
    SpatialGrid grid;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float coordinate;
        int32_t cell;
    } cases[] = {{-0.5f, -1}, {0.0f, 0}, {0.999f, 0}, {-1.0f, -1}, {2.5e9f, INT32_MIN}, {-2.5e9f, INT32_MIN},
                 {-2147483648.0f, INT32_MIN}, {nan, INT32_MIN}, {std::numeric_limits<float>::infinity(), INT32_MIN}};
    for (const auto& c : cases) EXPECT_EQ(grid.CellIndex(c.coordinate), c.cell) << c.coordinate;
}

TEST(SpatialGrid, CellSizeRules)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float wanted, cell;
    } cases[] = {{0.01f, 1.0f}, {0.0f, 1.0f}, {-3.0f, 1.0f}, {nan, 1.0f}, {0.02f, 0.02f}, {40.0f, 40.0f}};
    for (const auto& c : cases) {
        SpatialGrid grid;
        grid.Rebuild({}, c.wanted);
        EXPECT_FLOAT_EQ(grid.cellSize, c.cell) << c.wanted;
        EXPECT_FLOAT_EQ(grid.invCellSize, 1.0f / c.cell) << c.wanted;
    }
}

TEST(SpatialGrid, RebuildRegistersEveryInstanceInItsCell)
{
    SpatialGrid grid;
    // At cell size 1, (-0.5, 0.2, 0) and (-0.7, 0.9, 0.1) both round down to cell (-1, 0, 0), and
    // (3, 3, 3) gets its own cell, so there are two cells.
    grid.Rebuild(InstancesAt({{-0.5f, 0.2f, 0}, {-0.7f, 0.9f, 0.1f}, {3, 3, 3}}), 1.0f);
    ASSERT_EQ(grid.positions.size(), 3u);
    EXPECT_EQ(grid.cells.size(), 2u);
    EXPECT_EQ(grid.cells.at(SpatialGrid::CellKey(-1, 0, 0)), (std::vector<int>{0, 1}));
    EXPECT_EQ(grid.cells.at(SpatialGrid::CellKey(3, 3, 3)), (std::vector<int>{2}));
}

TEST(SpatialGrid, RadiusIsStrict)
{
    SpatialGrid grid;
    // An empty grid finds nothing, whatever the radius.
    EXPECT_FALSE(grid.AnyWithin(Point3(0, 0, 0), 0.0f));
    EXPECT_FALSE(grid.AnyWithin(Point3(0, 0, 0), 1e30f));
    grid.Rebuild(InstancesAt({{3, 0, 0}}), 1.0f);
    const struct {
        float radius;
        bool found;
    } cases[] = {{0.0f, false}, {3.0f, false}, {std::nextafter(3.0f, 4.0f), true}, {2.999f, false}, {-4.0f, false}};
    for (const auto& c : cases) EXPECT_EQ(grid.AnyWithin(Point3(0, 0, 0), c.radius), c.found) << c.radius;
    EXPECT_FALSE(grid.AnyWithin(Point3(3, 0, 0), 0.0f));
}

TEST(SpatialGrid, AgreesWithBruteForceForRadiiFarBeyondTheCellSize)
{
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> coordinate(-50.0f, 50.0f);
    std::vector<Point3> positions;
    // There are 3000 points in a cube with 100-unit sides; at cell size 0.5 the largest radius,
    // 7.5, spans 15 cells.
    for (int k = 0; k < 3000; ++k) positions.emplace_back(coordinate(rng), coordinate(rng), coordinate(rng));
    SpatialGrid grid;
    grid.Rebuild(InstancesAt(positions), 0.5f);
    for (float radius : {0.1f, 0.5f, 1.0f, 2.5f, 4.0f, 7.5f}) {
        for (int query = 0; query < 200; ++query) {
            const Point3 p(coordinate(rng), coordinate(rng), coordinate(rng));
            ASSERT_EQ(grid.AnyWithin(p, radius), BruteForceWithin(positions, p, radius))
                << "radius " << radius << " at " << p.x << "," << p.y << "," << p.z;
        }
    }
}

// Queries a little nearer or farther than the radius from some position, so that about half of them have a
// neighbour, often in the next cell or the one after: a window that is one ring short loses some of them.
TEST(SpatialGrid, AgreesWithBruteForceForQueriesNearPositions)
{
    std::mt19937 rng(4321);
    std::uniform_real_distribution<float> coordinate(-20.0f, 20.0f);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::uniform_real_distribution<float> share(0.5f, 1.5f);
    std::vector<Point3> positions;
    for (int k = 0; k < 2000; ++k) positions.emplace_back(coordinate(rng), coordinate(rng), coordinate(rng));
    SpatialGrid grid;
    grid.Rebuild(InstancesAt(positions), 1.0f);
    int found = 0;
    int queries = 0;
    for (float radius : {0.3f, 0.7f, 1.0f, 1.6f, 2.5f}) {
        for (int query = 0; query < 300; ++query, ++queries) {
            Point3 direction(unit(rng), unit(rng), unit(rng));
            // A direction that is nearly zero is replaced, so that Normalize gets a usable vector.
            if (Length(direction) < 0.1f) direction = Point3(1, 0, 0);
            const Point3& near = positions[static_cast<size_t>(query) % positions.size()];
            // p lies between 0.5 and 1.5 radii from its chosen position, so it is inside for
            // shares below 1 and outside above 1, unless another position happens to be nearer.
            const Point3 p = near + Normalize(direction) * (radius * share(rng));
            const bool expected = BruteForceWithin(positions, p, radius);
            found += expected ? 1 : 0;
            ASSERT_EQ(grid.AnyWithin(p, radius), expected)
                << "radius " << radius << " at " << p.x << "," << p.y << "," << p.z;
        }
    }
    // Between a quarter and three quarters of the queries must have a neighbour, so both outcomes
    // are actually tested.
    EXPECT_GT(found, queries / 4) << "too few queries with a neighbour to test the window";
    EXPECT_LT(found, queries * 3 / 4) << "too few queries without one";
}

// A coordinate's cell is its product with the inverse cell size, rounded down, and the product itself rounds: here
// a neighbour one radius (one cell) away lies two cells away, one ring past the radius, along each axis either way.
TEST(SpatialGrid, NeighboursThatRoundingPutsARingPastTheRadiusAreFound)
{
    const float cell = 1.6589582f;
    // low lies just below zero, so it rounds down to -1, while the distance from low to high stays
    // below the cell size used as the radius.
    const float low = -1.40129846e-45f;   // cell -1
    const float high = 1.65895808f;       // cell 1: its product rounds up to 1
    const struct {
        const char* what;
        Point3 query, neighbour;
    } cases[] = {
        {"+x", {low, 0, 0}, {high, 0, 0}}, {"-x", {high, 0, 0}, {low, 0, 0}},
        {"+y", {0, low, 0}, {0, high, 0}}, {"-y", {0, high, 0}, {0, low, 0}},
        {"+z", {0, 0, low}, {0, 0, high}}, {"-z", {0, 0, high}, {0, 0, low}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Far positions enough that the window of cells is searched rather than every position.
        std::vector<Point3> positions{c.neighbour};
        // The 125 far positions run along x from 1000 in steps of 10.
        for (int k = 0; k < 125; ++k) positions.emplace_back(1000.0f + static_cast<float>(k) * 10.0f, 0.0f, 0.0f);
        SpatialGrid grid;
        grid.Rebuild(InstancesAt(positions), cell);
        ASSERT_EQ(grid.CellIndex(low), -1);
        ASSERT_EQ(grid.CellIndex(high), 1);
        // The brute-force check confirms that the neighbour really is within the radius, so the
        // grid's answer is being measured against a true positive.
        ASSERT_TRUE(BruteForceWithin(positions, c.query, cell));
        EXPECT_TRUE(grid.AnyWithin(c.query, cell));
    }
}

TEST(SpatialGrid, HugeRadiiAreAnsweredExactly)
{
    SpatialGrid grid;
    // At cell size 0.02, radii of 1e7 and more span vastly many cells, yet the answers must still
    // match the exact distances.
    grid.Rebuild(InstancesAt({{1e6f, -1e6f, 5}, {-3, 2, 1}}), 0.02f);
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        Point3 p;
        float radius;
        bool found;
    } cases[] = {{{0, 0, 0}, 1e7f, true}, {{0, 0, 0}, 3e38f, true}, {{0, 0, 0}, inf, true},
                 {{1e8f, 1e8f, 1e8f}, 1e6f, false}, {{0, 0, 0}, std::numeric_limits<float>::quiet_NaN(), false}};
    for (const auto& c : cases) EXPECT_EQ(grid.AnyWithin(c.p, c.radius), c.found) << c.radius;
}

TEST(SpatialGrid, InsertAddsToTheCellWithoutTouchingPositions)
{
    SpatialGrid grid;
    // Index 4 is stored even though positions is empty, so Insert does not check the index against
    // positions.
    grid.Insert(Point3(-0.5f, 0, 0), 4);
    EXPECT_TRUE(grid.positions.empty());
    EXPECT_EQ(grid.cells.at(SpatialGrid::CellKey(-1, 0, 0)), (std::vector<int>{4}));
}

} // namespace
} // namespace verdigo::test
