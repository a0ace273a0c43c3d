#include "scene/terrain.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "scene/mesh_room.h"

namespace verdigo::host {

namespace {

// The hash sees lattice indices modulo 2^32, so the noise repeats after that many cells. Taking whole periods off a
// coordinate changes nothing, and keeps one far out (or on a very fine lattice) within what floats and ints hold.
const double kLatticePeriod = 4294967296.0;

double WrapToLatticePeriod(double x)
{
    return std::fmod(x, kLatticePeriod);
}

// The index of a lattice line given as a whole number, modulo the period.
uint32_t LatticeIndex(float line)
{
    return static_cast<uint32_t>(static_cast<int64_t>(WrapToLatticePeriod(line)));
}

// A position in lattice units. Worked out in double, so that a tiny lattice size cannot overflow it; rounded to
// float only after the wrap (a float quotient rounded from double is the float quotient itself).
float LatticeCoordinate(float position, float latticeSize)
{
    return static_cast<float>(WrapToLatticePeriod(static_cast<double>(position) / static_cast<double>(latticeSize)));
}

// A well-mixed 32-bit hash of a lattice point (the finaliser of MurmurHash3 over a simple combination).
uint32_t LatticeHash(uint32_t ix, uint32_t iy, uint32_t seed)
{
    uint32_t h = seed ^ (ix * 0x9E3779B1u) ^ (iy * 0x85EBCA77u);
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return h;
}

float LatticeValue(uint32_t ix, uint32_t iy, uint32_t seed)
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
    const uint32_t ix = LatticeIndex(fx);
    const uint32_t iy = LatticeIndex(fy);
    const float sx = SmoothStep(x - fx);
    const float sy = SmoothStep(y - fy);
    const float bottom = Lerp(LatticeValue(ix, iy, seed), LatticeValue(ix + 1u, iy, seed), sx);
    const float top = Lerp(LatticeValue(ix, iy + 1u, seed), LatticeValue(ix + 1u, iy + 1u, seed), sx);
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
    RequireMeshRoom(mesh.setNumVerts(columns * rows));
    RequireMeshRoom(mesh.setNumFaces(2 * shape.widthSegments * shape.lengthSegments));
    for (int row = 0; row < rows; ++row) {
        const float y = shape.length * (static_cast<float>(row) / static_cast<float>(shape.lengthSegments) - 0.5f);
        for (int column = 0; column < columns; ++column) {
            const float x = shape.width * (static_cast<float>(column) / static_cast<float>(shape.widthSegments) - 0.5f);
            const float z = shape.noiseHeight == 0.0f
                                ? 0.0f
                                : shape.noiseHeight * TerrainNoise(LatticeCoordinate(x, shape.noiseSize),
                                                                   LatticeCoordinate(y, shape.noiseSize), shape.seed);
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
