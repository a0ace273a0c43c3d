/*
 * Builds the meshes and scene the ray-cast tests use. MeshOf gives each triangle its own three
 * vertices, and Square splits a square along its a–c diagonal, with the winding reversed when
 * flipped. AddSurface puts a mesh node in the scatter object's surface list and marks the
 * snapshots dirty, so the next Cast, which calls RaycastSurfaces, rebuilds them.
 */
#include "surface_test_support.h"

namespace verdigo::test {

Mesh MeshOf(const std::vector<Triangle>& triangles)
{
    Mesh mesh;
    // No vertices are shared, so n triangles need 3n vertices; Square has 6.
    mesh.setNumVerts(static_cast<int>(3 * triangles.size()));
    mesh.setNumFaces(static_cast<int>(triangles.size()));
    for (size_t f = 0; f < triangles.size(); ++f) {
        const auto first = static_cast<DWORD>(3 * f);
        for (DWORD k = 0; k < 3; ++k) mesh.verts[first + k] = triangles[f][k];
        mesh.faces[f].setVerts(first, first + 1, first + 2);
    }
    return mesh;
}

Mesh Square(float size, float height, bool flipped)
{
    const float h = size / 2;
    const Point3 a(-h, -h, height), b(h, -h, height), c(h, h, height), d(-h, h, height);
    if (flipped) return MeshOf({{a, c, b}, {a, d, c}});
    return MeshOf({{a, b, c}, {a, c, d}});
}

void SurfaceTest::SetUp()
{
    PluginTest::SetUp();
    object = CreateObject();
    AddNode(L"Verdigo001", object);
}

HostNode* SurfaceTest::AddSurface(const Mesh& mesh, const Matrix3& nodeTM, const Matrix3& offset)
{
    HostNode* node = AddNode(L"Surface", new HostMeshObject(mesh));
    node->SetNodeTM(nodeTM);
    node->SetObjectOffset(offset);
    object->surfaceHandles.push_back(node->GetHandle());
    // Without this flag the snapshots built for an earlier cast at the same time would be reused
    // and the new surface would go unseen.
    object->snapshotsDirty = true;
    return node;
}

bool SurfaceTest::Cast(const Point3& from, const Point3& dir, Point3& pos, Point3& normal, TimeValue t)
{
    return object->RaycastSurfaces(Ray{from, dir}, pos, normal, t);
}

Matrix3 TiltedStretchedMoved()
{
    Matrix3 tm = ScaleMatrix(Point3(2.0f, 0.5f, 3.0f));
    tm.RotateX(0.4f);
    tm.RotateZ(-1.1f);
    tm.Translate(Point3(10.0f, -4.0f, 2.5f));
    return tm;
}

} // namespace verdigo::test
