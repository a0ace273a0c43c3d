#pragma once
// A surface node's triangle mesh copied once per time, so that every ray of a brush dab reads plain memory.
#include <max.h>
#include <vector>

#include "paint/ray_triangle.h"

struct SurfaceSnapshot {
    INode* node = nullptr;
    Mesh mesh;               // object space
    Box3 localBounds;
    Matrix3 objectTM;        // worldFromObject
    Matrix3 inverseTM;       // objectFromWorld
    // The mesh's faces in face order, as corner and edges: the cast reads them front to back with no index
    // lookups. Faces naming a vertex the mesh does not have are left out.
    std::vector<RayTriangle> triangles;
};
