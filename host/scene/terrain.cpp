#include "scene/terrain.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace verdigo::host {

namespace {

// A well-mixed 32-bit hash of a lattice point (the finaliser of MurmurHash3 over a simple combination).
uint32_t LatticeHash(int32_t ix, int32_t iy, uint32_t seed)
{
    uint32_t h = seed ^ (static_cast<uint32_t>(ix) * 0x9E3779B1u) ^ (static_cast<uint32_t>(iy) * 0x85EBCA77u);
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return h;
}

float LatticeValue(int32_t ix, int32_t iy, uint32_t seed)
{
    return static_cast<float>(LatticeHash(ix, iy, seed) >> 8) * (2.0f / 16777216.0f) - 1.0f;
}

float SmoothStep(float f)
{
    return f * f * (3.0f - 2.0f * f);
}

float Lerp(float a, float b, float f)
{
    return a + (b - a) * f;
}

void Require(bool condition, const std::string& what)
{
    if (!condition) throw std::invalid_argument(what);
}

} // namespace

float TerrainNoise(float x, float y, uint32_t seed)
{
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    const auto ix = static_cast<int32_t>(fx);
    const auto iy = static_cast<int32_t>(fy);
    const float sx = SmoothStep(x - fx);
    const float sy = SmoothStep(y - fy);
    const float bottom = Lerp(LatticeValue(ix, iy, seed), LatticeValue(ix + 1, iy, seed), sx);
    const float top = Lerp(LatticeValue(ix, iy + 1, seed), LatticeValue(ix + 1, iy + 1, seed), sx);
    return Lerp(bottom, top, sy);
}

Mesh BuildTerrainMesh(const TerrainShape& shape)
{
    const std::string segmentRange = " must lie in [1, " + std::to_string(kMaxTerrainSegments) + "]";
    Require(shape.widthSegments >= 1 && shape.widthSegments <= kMaxTerrainSegments, "width segments" + segmentRange);
    Require(shape.lengthSegments >= 1 && shape.lengthSegments <= kMaxTerrainSegments, "length segments" + segmentRange);
    Require(std::isfinite(shape.width) && shape.width > 0.0f, "width must be positive");
    Require(std::isfinite(shape.length) && shape.length > 0.0f, "length must be positive");
    Require(std::isfinite(shape.noiseHeight), "noise height must be finite");
    Require(std::isfinite(shape.noiseSize) && shape.noiseSize > 0.0f, "noise size must be positive");

    const int columns = shape.widthSegments + 1;
    const int rows = shape.lengthSegments + 1;
    Mesh mesh;
    mesh.setNumVerts(columns * rows);
    mesh.setNumFaces(2 * shape.widthSegments * shape.lengthSegments);
    for (int row = 0; row < rows; ++row) {
        const float y = shape.length * (static_cast<float>(row) / static_cast<float>(shape.lengthSegments) - 0.5f);
        for (int column = 0; column < columns; ++column) {
            const float x = shape.width * (static_cast<float>(column) / static_cast<float>(shape.widthSegments) - 0.5f);
            const float z = shape.noiseHeight == 0.0f
                                ? 0.0f
                                : shape.noiseHeight * TerrainNoise(x / shape.noiseSize, y / shape.noiseSize, shape.seed);
            mesh.verts[row * columns + column] = Point3(x, y, z);
        }
    }
    int face = 0;
    for (int row = 0; row < shape.lengthSegments; ++row) {
        for (int column = 0; column < shape.widthSegments; ++column) {
            const auto corner = static_cast<DWORD>(row * columns + column);
            const DWORD right = corner + 1;
            const DWORD up = corner + static_cast<DWORD>(columns);
            mesh.faces[face].setVerts(corner, right, up + 1);
            mesh.faces[face++].setEdgeVisFlags(1, 1, 0);
            mesh.faces[face].setVerts(up + 1, up, corner);
            mesh.faces[face++].setEdgeVisFlags(1, 1, 0);
        }
    }
    mesh.InvalidateGeomCache();
    mesh.InvalidateTopologyCache();
    return mesh;
}

} // namespace verdigo::host
