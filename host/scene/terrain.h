#pragma once
// The terrain primitive: a plane on z = 0 centred on the origin, cut into segments, optionally lifted by a
// smooth height noise that a seed fixes (the same seed gives the same terrain on every run).
#include <max.h>
#include <cstdint>

namespace verdigo::host {

struct TerrainShape {
    float width = 100.0f;   // along x
    float length = 100.0f;  // along y
    int widthSegments = 10;
    int lengthSegments = 10;
    float noiseHeight = 0.0f;   // largest lift above or below z = 0
    float noiseSize = 25.0f;    // distance between the noise's lattice points
    uint32_t seed = 1;
};

// The largest segment count along one side.
constexpr int kMaxTerrainSegments = 4096;

// Two triangles per cell, both facing +z when the noise is flat. Throws std::invalid_argument for segment counts
// outside [1, kMaxTerrainSegments], a size that is not positive and finite, or a noise size that is not.
Mesh BuildTerrainMesh(const TerrainShape& shape);

// The noise lift in [-1, 1] at finite (x, y) in lattice units; smooth, and a pure function of its arguments.
float TerrainNoise(float x, float y, uint32_t seed);

} // namespace verdigo::host
