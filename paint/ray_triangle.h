#pragma once
// Ray tests on plain values, free of meshes and nodes, so that the cast's hot loop and its tests read the same code.
#include <max.h>

#include <cmath>

// The largest finite float: the distance of "no hit yet" and the far end of an unbounded ray.
constexpr float kFarthestDistance = 3.4028235e38f;
// A direction component below this is treated as parallel to that slab of a box.
constexpr float kParallelComponent = 1e-8f;
// Triangles whose determinant is below this (in magnitude) are edge-on or degenerate and never hit.
constexpr float kDegenerateDeterminant = 1e-9f;
// Hits this close to the ray origin (object units along the unit direction) are the surface the ray starts on.
constexpr float kSelfHitDistance = 0.001f;

// A triangle as the intersection test reads it: the first corner and the two edges leaving it (B - A, C - A).
struct RayTriangle {
    Point3 a;
    Point3 e1;
    Point3 e2;
};

// Whether the ray o + s * d (s >= 0) meets the box; an origin inside the box always does.
bool RayMeetsBox(const Point3& o, const Point3& d, const Box3& box);

// Moller-Trumbore for either winding: true with the distance tt along d when the ray meets the triangle (edges
// included) farther than kSelfHitDistance.
inline bool RayHitsTriangle(const Point3& o, const Point3& d, const RayTriangle& tri, float& tt)
{
    const Point3 p = d ^ tri.e2;
    const float det = tri.e1 % p;
    if (std::fabs(det) < kDegenerateDeterminant) return false;
    const float inv = 1.0f / det;
    const Point3 s = o - tri.a;
    const float u = (s % p) * inv;
    if (u < 0.0f || u > 1.0f) return false;
    const Point3 q = s ^ tri.e1;
    const float v = (d % q) * inv;
    if (v < 0.0f || u + v > 1.0f) return false;
    tt = (tri.e2 % q) * inv;
    return tt > kSelfHitDistance;
}
