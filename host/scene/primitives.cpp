/*
 * Builds the host's primitive meshes: each generator lays out points and index triangles, and
 * MeshFrom copies both into a sized Mesh. Every quad goes through AddQuad as two triangles sharing
 * its a-c diagonal, so its corner order fixes which way it faces.
 */
#include "scene/primitives.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "scene/mesh_room.h"

namespace verdigo::host {

namespace {

using Triangle = std::array<DWORD, 3>;

const float kPi = 3.14159265358979f;

Mesh MeshFrom(const std::vector<Point3>& points, const std::vector<Triangle>& triangles)
{
    Mesh mesh;
    RequireMeshRoom(mesh.setNumVerts(static_cast<int>(points.size())));
    RequireMeshRoom(mesh.setNumFaces(static_cast<int>(triangles.size())));
    for (size_t v = 0; v < points.size(); ++v) mesh.setVert(static_cast<int>(v), points[v]);
    for (size_t f = 0; f < triangles.size(); ++f) {
        mesh.faces[f].setVerts(triangles[f][0], triangles[f][1], triangles[f][2]);
        // Edges a-b and b-c show and c-a is hidden: in each AddQuad pair that hidden edge is the
        // shared diagonal, so a quad shows only its four sides.
        mesh.faces[f].setEdgeVisFlags(1, 1, 0);
    }
    mesh.InvalidateGeomCache();
    return mesh;
}

// Two triangles over the quad a-b-c-d given counterclockwise as seen from its front.
void AddQuad(std::vector<Triangle>& triangles, DWORD a, DWORD b, DWORD c, DWORD d)
{
    triangles.push_back({a, b, c});
    triangles.push_back({c, d, a});
}

} // namespace

Mesh MakeBoxMesh(float width, float length, float height)
{
    const float x = width * 0.5f;
    const float y = length * 0.5f;
    const std::vector<Point3> points = {{-x, -y, 0}, {x, -y, 0}, {x, y, 0}, {-x, y, 0},
                                        {-x, -y, height}, {x, -y, height}, {x, y, height}, {-x, y, height}};
    std::vector<Triangle> triangles;
    // The bottom runs 0-3-2-1, counterclockwise seen from below, and the top 4-5-6-7
    // counterclockwise from above; each side runs along a bottom edge, then up.
    AddQuad(triangles, 0, 3, 2, 1);
    AddQuad(triangles, 4, 5, 6, 7);
    AddQuad(triangles, 0, 1, 5, 4);
    AddQuad(triangles, 1, 2, 6, 5);
    AddQuad(triangles, 2, 3, 7, 6);
    AddQuad(triangles, 3, 0, 4, 7);
    return MeshFrom(points, triangles);
}

Mesh MakeSphereMesh(float radius, int segments)
{
    // Example: segments 8 gives 4 bands, hence 3 rings of 8 points plus two poles (26 points) and
    // 6 triangles per column (48); odd counts round bands down.
    const int around = std::max(segments, kFewestSphereSegments);
    const int bands = around / 2;
    std::vector<Point3> points = {{0, 0, radius}};
    for (int band = 1; band < bands; ++band) {
        const float polar = kPi * static_cast<float>(band) / static_cast<float>(bands);
        for (int k = 0; k < around; ++k) {
            const float azimuth = 2.0f * kPi * static_cast<float>(k) / static_cast<float>(around);
            points.emplace_back(radius * std::sin(polar) * std::cos(azimuth), radius * std::sin(polar) * std::sin(azimuth),
                                radius * std::cos(polar));
        }
    }
    const auto bottom = static_cast<DWORD>(points.size());
    points.emplace_back(0.0f, 0.0f, -radius);
    // Ring points follow the north pole at index 0, ring by ring; k % around makes k + 1 on the
    // last column wrap back to column 0.
    const auto ring = [around](int band, int k) { return static_cast<DWORD>(1 + (band - 1) * around + k % around); };
    std::vector<Triangle> triangles;
    for (int k = 0; k < around; ++k) {
        triangles.push_back({0, ring(1, k), ring(1, k + 1)});
        for (int band = 1; band + 1 < bands; ++band) AddQuad(triangles, ring(band, k), ring(band + 1, k), ring(band + 1, k + 1), ring(band, k + 1));
        // The south cap takes its ring points in the opposite order to the north cap's, as the two
        // caps face opposite ways.
        triangles.push_back({bottom, ring(bands - 1, k + 1), ring(bands - 1, k)});
    }
    return MeshFrom(points, triangles);
}

Mesh MakeCylinderMesh(float radius, float height, int sides)
{
    const int around = std::max(sides, kFewestCylinderSides);
    // Points 0 and 1 are the cap centres; ring point k lies at 2 + 2k on the bottom and 3 + 2k on
    // top, which low and high recompute.
    std::vector<Point3> points = {{0, 0, 0}, {0, 0, height}};
    for (int k = 0; k < around; ++k) {
        const float azimuth = 2.0f * kPi * static_cast<float>(k) / static_cast<float>(around);
        points.emplace_back(radius * std::cos(azimuth), radius * std::sin(azimuth), 0.0f);
        points.emplace_back(radius * std::cos(azimuth), radius * std::sin(azimuth), height);
    }
    const auto low = [around](int k) { return static_cast<DWORD>(2 + 2 * (k % around)); };
    const auto high = [around](int k) { return static_cast<DWORD>(3 + 2 * (k % around)); };
    std::vector<Triangle> triangles;
    for (int k = 0; k < around; ++k) {
        // The bottom cap takes low(k + 1) before low(k), the reverse of the top's order, so the
        // two caps face opposite ways.
        triangles.push_back({0, low(k + 1), low(k)});
        triangles.push_back({1, high(k), high(k + 1)});
        AddQuad(triangles, low(k), low(k + 1), high(k + 1), high(k));
    }
    return MeshFrom(points, triangles);
}

Mesh MakePlaneMesh(float width, float length, int widthSegments, int lengthSegments)
{
    // Counts below 1 count as 1; c x r quads need (c + 1) x (r + 1) points, e.g. 2 x 1 gives 6
    // points and 4 triangles.
    const int columns = std::max(widthSegments, 1);
    const int rows = std::max(lengthSegments, 1);
    std::vector<Point3> points;
    for (int j = 0; j <= rows; ++j) {
        for (int i = 0; i <= columns; ++i) {
            points.emplace_back(width * (static_cast<float>(i) / static_cast<float>(columns) - 0.5f),
                                length * (static_cast<float>(j) / static_cast<float>(rows) - 0.5f), 0.0f);
        }
    }
    // Points are stored row by row, so at(i, j) skips j rows of columns + 1 points.
    const auto at = [columns](int i, int j) { return static_cast<DWORD>(j * (columns + 1) + i); };
    std::vector<Triangle> triangles;
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < columns; ++i) AddQuad(triangles, at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
    }
    return MeshFrom(points, triangles);
}

} // namespace verdigo::host
