/*
 * Checks the Mesh container: its four counted arrays (vertices, faces, texture vertices, texture
 * faces), resizing with or without keeping entries, refusal of sizes that cannot be allocated,
 * deep copies, the bounding box and face normals, face flag packing, and allocation on the heap,
 * as arrays and in place. makeQuad builds the shared fixture. Edits to vertices or faces are
 * followed by the matching Invalidate call before derived values are read again.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "maxsdk_geom_expect.h"
#include "mesh.h"

namespace {

// A unit quad of two faces in the z = 0 plane, with texture coordinates.
Mesh makeQuad() {
    Mesh m;
    m.setNumVerts(4);
    m.setVert(0, Point3(0, 0, 0));
    m.setVert(1, Point3(1, 0, 0));
    m.setVert(2, Point3(1, 1, 0));
    m.setVert(3, Point3(0, 1, 0));
    m.setNumFaces(2);
    // Both faces wind counterclockwise seen from +Z, so their normals point along +Z.
    m.faces[0].setVerts(0, 1, 2);
    m.faces[1].setVerts(0, 2, 3);
    m.setNumTVerts(4);
    m.setNumTVFaces(2);
    // Each texture vertex copies its position, so texture faces can reuse the face indices.
    for (int i = 0; i < 4; ++i) m.tVerts[i] = m.verts[i];
    m.tvFace[0].setTVerts(0, 1, 2);
    m.tvFace[1].setTVerts(0, 2, 3);
    return m;
}

TEST(MaxsdkGeomMesh, NewMeshIsEmptyWithNullArrays) {
    const Mesh m;
    EXPECT_EQ(m.getNumVerts(), 0);
    EXPECT_EQ(m.getNumFaces(), 0);
    EXPECT_EQ(m.getNumTVerts(), 0);
    EXPECT_EQ(m.getNumTVFaces(), 0);
    // A new mesh allocates nothing; every array stays null until a count is set.
    EXPECT_EQ(m.verts, nullptr);
    EXPECT_EQ(m.faces, nullptr);
    EXPECT_EQ(m.tVerts, nullptr);
    EXPECT_EQ(m.tvFace, nullptr);
}

TEST(MaxsdkGeomMesh, ResizeKeepsOrZeroesEntries) {
    const struct {
        const char* name;
        int newCount;
        BOOL keep;
        // keptPrefix is how many leading entries must survive the resize. Growing with keep keeps
        // all 4 vertices, shrinking keeps 2, and a fresh grow keeps none.
        int keptPrefix;
    } cases[] = {
        {"grow keep", 6, TRUE, 4}, {"shrink keep", 2, TRUE, 2}, {"grow fresh", 6, FALSE, 0}, {"to zero", 0, TRUE, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh m = makeQuad();
        const Mesh original = m;
        ASSERT_TRUE(m.setNumVerts(c.newCount, c.keep));
        ASSERT_TRUE(m.setNumFaces(c.newCount, c.keep));
        ASSERT_TRUE(m.setNumTVerts(c.newCount, c.keep));
        ASSERT_TRUE(m.setNumTVFaces(c.newCount, c.keep));
        EXPECT_EQ(m.numVerts, c.newCount);
        EXPECT_EQ(m.numFaces, c.newCount);
        EXPECT_EQ(m.numTVerts, c.newCount);
        EXPECT_EQ(m.getNumTVFaces(), c.newCount);
        for (int i = 0; i < c.newCount; ++i) {
            const bool kept = i < c.keptPrefix;
            EXPECT_EQ(m.verts[i], kept ? original.verts[i] : Point3::Origin) << i;
            // The quad has only 2 faces, so even when keeping, entries from index 2 on are new and
            // read as zero.
            EXPECT_EQ(m.faces[i].v[1], kept && i < 2 ? original.faces[i].v[1] : 0u) << i;
            EXPECT_EQ(m.tVerts[i], kept ? original.tVerts[i] : Point3::Origin) << i;
            EXPECT_EQ(m.tvFace[i].t[2], kept && i < 2 ? original.tvFace[i].t[2] : 0u) << i;
        }
        if (c.newCount == 0) {
            // Resizing to zero frees the array and leaves its pointer null.
            EXPECT_EQ(m.verts, nullptr);
        }
    }
}

TEST(MaxsdkGeomMesh, TextureFacesKeepAtMostOldCount) {
    Mesh m = makeQuad();
    // The third argument caps how many old entries are copied. With a cap of 1, face 0 keeps t[1]
    // = 1, while face 1 reads zero although it existed.
    ASSERT_TRUE(m.setNumTVFaces(3, TRUE, 1));
    EXPECT_EQ(m.tvFace[0].t[1], 1u);
    EXPECT_EQ(m.tvFace[1].t[1], 0u);
}

// Sizes that cannot be allocated fail with FALSE and leave the mesh as it was.
TEST(MaxsdkGeomMesh, UnallocatableSizesFailAndKeepTheMesh) {
    // INT_MAX cannot be allocated and negative counts are invalid. Each setter must return FALSE
    // and leave the mesh untouched.
    const int badCounts[] = {INT_MAX, -1, INT_MIN};
    for (int n : badCounts) {
        SCOPED_TRACE(n);
        Mesh m = makeQuad();
        EXPECT_FALSE(m.setNumVerts(n, TRUE));
        EXPECT_FALSE(m.setNumFaces(n));
        EXPECT_FALSE(m.setNumTVerts(n));
        EXPECT_FALSE(m.setNumTVFaces(n));
        EXPECT_EQ(m.numVerts, 4);
        EXPECT_EQ(m.numFaces, 2);
        EXPECT_EQ(m.numTVerts, 4);
        EXPECT_EQ(m.getNumTVFaces(), 2);
        // Contents, not only counts, must be unchanged.
        EXPECT_EQ(m.verts[2], Point3(1, 1, 0));
        EXPECT_EQ(m.faces[1].v[2], 3u);
    }
}

TEST(MaxsdkGeomMesh, CopiesAreDeep) {
    Mesh a = makeQuad();
    Mesh b(a);
    Mesh c;
    c = a;
    a.setVert(0, Point3(9, 9, 9));
    a.faces[0].setVerts(3, 3, 3);
    a.tVerts[0] = Point3(7, 7, 7);
    for (const Mesh* copy : {&b, &c}) {
        // Distinct pointers show the copies own their storage, so the edits to a do not reach
        // them.
        EXPECT_NE(copy->verts, a.verts);
        EXPECT_EQ(copy->numVerts, 4);
        EXPECT_EQ(copy->getVert(0), Point3::Origin);
        EXPECT_EQ(copy->faces[0].v[0], 0u);
        EXPECT_EQ(copy->tVerts[0], Point3::Origin);
        EXPECT_EQ(copy->tvFace[1].t[2], 3u);
    }
    Mesh& same = c;  // through a reference, as self-assignment happens in real code
    c = same;
    EXPECT_EQ(c.numFaces, 2);
    // Assigning an empty mesh frees the arrays.
    c = Mesh();
    EXPECT_EQ(c.numVerts, 0);
    EXPECT_EQ(c.verts, nullptr);
}

TEST(MaxsdkGeomMesh, BoundingBoxFollowsVertices) {
    Mesh m = makeQuad();
    Box3 b = m.getBoundingBox();
    EXPECT_EQ(b.pmin, Point3(0, 0, 0));
    EXPECT_EQ(b.pmax, Point3(1, 1, 0));
    m.setVert(2, Point3(5, 1, 2));
    m.InvalidateGeomCache();
    // The new maximum (5, 1, 2) shows the box is recomputed after InvalidateGeomCache.
    EXPECT_EQ(m.getBoundingBox().pmax, Point3(5, 1, 2));
    Matrix3 tm = TransMatrix(Point3(10, 0, 0));
    // With a transform, the box bounds the moved vertices: the minimum (0,0,0) shifts to (10,0,0).
    EXPECT_EQ(m.getBoundingBox(&tm).pmin, Point3(10, 0, 0));
    // A mesh without vertices gives an empty box.
    EXPECT_TRUE(Mesh().getBoundingBox().IsEmpty());
}

TEST(MaxsdkGeomMesh, FaceNormalsFollowWinding) {
    Mesh m = makeQuad();
    m.buildNormals();
    EXPECT_EQ(m.getFaceNormal(0), Point3::ZAxis);
    // Reversing the winding to 0, 3, 2 flips the normal to -Z.
    m.faces[1].setVerts(0, 3, 2);
    m.InvalidateTopologyCache();
    EXPECT_EQ(m.getFaceNormal(1), -Point3::ZAxis);
    // Out of range, far beyond the four vertices and at the first index past them: no read beyond the vertices.
    for (const DWORD missing : {99u, 4u}) {
        m.faces[1].setVerts(0, 1, missing);
        m.InvalidateTopologyCache();
        // A face with an index outside the vertices gets a zero normal.
        EXPECT_EQ(m.getFaceNormal(1), Point3::Origin) << missing;
    }
}

TEST(MaxsdkGeomMesh, FaceFlagsHoldEdgesAndMaterial) {
    Face f;
    f.setEdgeVisFlags(1, 0, 1);
    // Each visible edge sets one flag bit; edges A and C are set here.
    EXPECT_EQ(f.flags, EDGE_A | EDGE_C);
    f.setMatID(0xABCD);
    EXPECT_EQ(f.getMatID(), 0xABCD);
    // The material ID sits in the upper 16 bits, beside the edge bits.
    EXPECT_EQ(f.flags, (0xABCDu << 16) | EDGE_A | EDGE_C);
    // The call replaces all three edge bits, clearing A and C and setting B, without disturbing
    // the material ID.
    f.setEdgeVisFlags(0, 1, 0);
    EXPECT_EQ(f.getEdgeVis(1), 1);
    EXPECT_EQ(f.getEdgeVis(0), 0);
    EXPECT_EQ(f.getMatID(), 0xABCD);
    f.setSmGroup(5);
    EXPECT_EQ(f.getSmGroup(), 5u);
    TVFace t;
    t.setTVerts(4, 5, 6);
    EXPECT_EQ(t.getTVert(2), 6u);
}

TEST(MaxsdkGeomMesh, AllocatedOnTheHostHeap) {
    std::unique_ptr<Mesh> m(new Mesh(makeQuad()));
    EXPECT_EQ(m->numFaces, 2);
    Mesh* several = new Mesh[3];
    several[2].setNumVerts(1);
    delete[] several;
    // Placement new uses suitably aligned stack storage. The destructor is called by hand because
    // this storage is never deleted.
    alignas(Mesh) unsigned char storage[sizeof(Mesh)];
    Mesh* placed = new (storage) Mesh();
    EXPECT_EQ(static_cast<void*>(placed), storage);
    placed->~Mesh();
}

}  // namespace
