#include <gtest/gtest.h>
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
