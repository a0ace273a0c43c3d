#include <gtest/gtest.h>
#include <stdexcept>

#include "scene/terrain.h"

namespace verdigo::host {
namespace {

TEST(Terrain, FlatTerrainIsAGridOfUpFacingTriangles)
{
    TerrainSpec spec;
    spec.width = 40;
    spec.length = 20;
    spec.widthSegments = 4;
    spec.lengthSegments = 2;
    Mesh mesh = BuildTerrainMesh(spec);
    EXPECT_EQ(mesh.getNumVerts(), 15);
    ASSERT_EQ(mesh.getNumFaces(), 16);
    const Box3 box = mesh.getBoundingBox();
    EXPECT_EQ(box.pmin, Point3(-20, -10, 0));
    EXPECT_EQ(box.pmax, Point3(20, 10, 0));
    for (int f = 0; f < mesh.getNumFaces(); ++f) EXPECT_EQ(mesh.getFaceNormal(f), Point3(0, 0, 1)) << "face " << f;
}

TEST(Terrain, NoiseIsFixedByTheSeedAndStaysWithinTheHeight)
{
    TerrainSpec spec;
    spec.widthSegments = spec.lengthSegments = 30;
    spec.noiseHeight = 5;
    spec.seed = 7;
    const Mesh a = BuildTerrainMesh(spec);
    const Mesh b = BuildTerrainMesh(spec);
    spec.seed = 8;
    const Mesh other = BuildTerrainMesh(spec);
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
        TerrainSpec spec;
        change(spec);
        return spec;
    };
    const TerrainSpec bad[] = {
        with([](TerrainSpec& s) { s.widthSegments = 0; }),
        with([](TerrainSpec& s) { s.lengthSegments = kMaxTerrainSegments + 1; }),
        with([](TerrainSpec& s) { s.width = -1; }),
        with([](TerrainSpec& s) { s.length = 0; }),
        with([](TerrainSpec& s) { s.noiseSize = 0; }),
        with([](TerrainSpec& s) { s.noiseHeight = INFINITY; }),
    };
    for (const TerrainSpec& spec : bad) EXPECT_THROW(BuildTerrainMesh(spec), std::invalid_argument);
}

} // namespace
} // namespace verdigo::host
