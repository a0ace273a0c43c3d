#include <gtest/gtest.h>
#include <cmath>
#include <set>
#include <stdexcept>

#include "scene/terrain.h"

namespace verdigo::host {
namespace {

TEST(Terrain, FlatTerrainIsAGridOfUpFacingTriangles)
{
    TerrainShape shape;
    shape.width = 40;
    shape.length = 20;
    shape.widthSegments = 4;
    shape.lengthSegments = 2;
    Mesh mesh = BuildTerrainMesh(shape);
    EXPECT_EQ(mesh.getNumVerts(), 15);
    ASSERT_EQ(mesh.getNumFaces(), 16);
    const Box3 box = mesh.getBoundingBox();
    EXPECT_EQ(box.pmin, Point3(-20, -10, 0));
    EXPECT_EQ(box.pmax, Point3(20, 10, 0));
    for (int f = 0; f < mesh.getNumFaces(); ++f) EXPECT_EQ(mesh.getFaceNormal(f), Point3(0, 0, 1)) << "face " << f;
}

TEST(Terrain, NoiseIsFixedByTheSeedAndStaysWithinTheHeight)
{
    TerrainShape shape;
    shape.widthSegments = shape.lengthSegments = 30;
    shape.noiseHeight = 5;
    shape.seed = 7;
    const Mesh a = BuildTerrainMesh(shape);
    const Mesh b = BuildTerrainMesh(shape);
    shape.seed = 8;
    const Mesh other = BuildTerrainMesh(shape);
    int differing = 0;
    for (int v = 0; v < a.getNumVerts(); ++v) {
        EXPECT_EQ(a.verts[v], b.verts[v]);
        EXPECT_LE(std::fabs(a.verts[v].z), 5.0f);
        if (a.verts[v].z != other.verts[v].z) ++differing;
    }
    EXPECT_GT(differing, a.getNumVerts() / 2);
}

TEST(Terrain, NoiseIsContinuousAcrossLatticeCells)
{
    for (float x = -3.0f; x <= 3.0f; x += 1.0f) {
        EXPECT_NEAR(TerrainNoise(x - 1e-4f, 0.5f, 3), TerrainNoise(x + 1e-4f, 0.5f, 3), 1e-3f) << "x = " << x;
    }
}

// A lattice far finer than the terrain, or a terrain far wider than the lattice, puts vertices beyond the float and
// int ranges in lattice units: the heights there are still finite and within the noise height. Within the noise's
// period of 2^32 cells they still vary; beyond it the vertices lie on whole periods and share one height.
TEST(Terrain, FarLatticeCoordinatesGiveFiniteHeights)
{
    const struct {
        float width;
        float noiseSize;
        bool varies;
    } cases[] = {
        {100, 1e-38f, false},   // 5e39 cells out: beyond the float range
        {100, 1e-30f, false},   // 5e31 cells out: beyond the int range
        {100, 1e-45f, false},   // the smallest float
        {3.4e38f, 1, false},
        {100, 2e-8f, true},   // 2.5e9 cells out: beyond int32, within the period
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << "width " << row.width << ", noise size " << row.noiseSize);
        TerrainShape shape;
        shape.width = row.width;
        shape.noiseSize = row.noiseSize;
        shape.noiseHeight = 5;
        const Mesh mesh = BuildTerrainMesh(shape);
        std::set<float> heights;
        for (int v = 0; v < mesh.getNumVerts(); ++v) {
            ASSERT_TRUE(std::isfinite(mesh.verts[v].x) && std::isfinite(mesh.verts[v].y)) << "vertex " << v;
            ASSERT_LE(std::fabs(mesh.verts[v].z), 5.0f) << "vertex " << v;
            heights.insert(mesh.verts[v].z);
        }
        if (row.varies) {
            EXPECT_GT(heights.size(), static_cast<size_t>(mesh.getNumVerts() / 2));
        }
    }
    // The noise repeats every 2^32 lattice points, the hash's own period: a wrap by any other amount breaks it.
    EXPECT_EQ(TerrainNoise(3e9f, 0.5f, 9), TerrainNoise(3e9f - 4294967296.0f, 0.5f, 9));
    // Any finite point of the float range.
    for (const float far : {3.4e38f, -3.4e38f, 4294967296.0f, -2147483904.0f}) {
        const float lift = TerrainNoise(far, -far, 9);
        EXPECT_TRUE(lift >= -1.0f && lift <= 1.0f) << far << ": " << lift;
    }
}

TEST(Terrain, RefusesUnusableSpecs)
{
    const auto with = [](auto change) {
        TerrainShape shape;
        change(shape);
        return shape;
    };
    const TerrainShape bad[] = {
        with([](TerrainShape& s) { s.widthSegments = 0; }),
        with([](TerrainShape& s) { s.lengthSegments = kMaxTerrainSegments + 1; }),
        with([](TerrainShape& s) { s.width = -1; }),
        with([](TerrainShape& s) { s.length = 0; }),
        with([](TerrainShape& s) { s.noiseSize = 0; }),
        with([](TerrainShape& s) { s.noiseHeight = INFINITY; }),
    };
    for (const TerrainShape& shape : bad) EXPECT_THROW(BuildTerrainMesh(shape), std::invalid_argument);
}

} // namespace
} // namespace verdigo::host
