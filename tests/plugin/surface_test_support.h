#pragma once
// Scene pieces for the ray cast and placement tests: meshes from triangles and surface nodes with transforms.
#include <array>
#include <vector>

#include "plugin_test_support.h"
#include "scene/mesh_object.h"

namespace verdigo::test {

using Triangle = std::array<Point3, 3>;

// One face per triangle, corners in the given order (the order decides the face normal).
Mesh MeshOf(const std::vector<Triangle>& triangles);
// A square of edge `size` on the plane z = height, centred on the z axis, facing +z (or -z when flipped).
Mesh Square(float size, float height, bool flipped = false);

// A scatter object on its own node, and helpers that give it surfaces.
class SurfaceTest : public PluginTest {
protected:
    void SetUp() override;

    // A node holding `mesh` with the given transforms; its handle is appended to the object's surface list.
    HostNode* AddSurface(const Mesh& mesh, const Matrix3& nodeTM = Matrix3(1), const Matrix3& offset = Matrix3(1));
    bool Cast(const Point3& from, const Point3& dir, Point3& pos, Point3& normal, TimeValue t = 0);

    VerdigoToolObject* object = nullptr;
};

// A rotation, a non-uniform scale and a translation in one node transform.
Matrix3 TiltedStretchedMoved();

} // namespace verdigo::test
