// Triangle mesh: vertices, faces and the default texture channel (texture vertices and one
// texture face per face).
//
// The public arrays (verts, faces, tVerts, tvFace) point at the mesh's own storage; they are valid
// after every successful resize and null while their count is 0. A resize that cannot allocate
// returns FALSE and leaves the mesh as it was.
#pragma once

#include <windows.h>

#include <vector>

#include "box3.h"
#include "matrix3.h"
#include "maxheap.h"
#include "point3.h"

typedef Point3 UVVert;
typedef unsigned short MtlID;

// Face flag bits: the visibility of the edges v0-v1, v1-v2 and v2-v0, and the material id in the
// upper 16 bits.
constexpr DWORD EDGE_A = 1;
constexpr DWORD EDGE_B = 2;
constexpr DWORD EDGE_C = 4;
constexpr DWORD EDGE_ALL = EDGE_A | EDGE_B | EDGE_C;
constexpr int FACE_MATID_SHIFT = 16;
constexpr DWORD FACE_MATID_MASK = 0xFFFF;

class Face {
public:
    DWORD v[3] = {0, 0, 0};
    DWORD smGroup = 0;
    DWORD flags = 0;

    void setVerts(DWORD a, DWORD b, DWORD c) { v[0] = a; v[1] = b; v[2] = c; }
    DWORD getVert(int i) const { return v[i]; }
    void setSmGroup(DWORD group) { smGroup = group; }
    DWORD getSmGroup() const { return smGroup; }
    // Each argument non-zero makes its edge visible (EDGE_A, EDGE_B, EDGE_C).
    void setEdgeVisFlags(int va, int vb, int vc);
    int getEdgeVis(int edge) const { return (flags >> edge) & 1; }
    void setMatID(MtlID id) { flags = (flags & ~(FACE_MATID_MASK << FACE_MATID_SHIFT)) | (DWORD(id) << FACE_MATID_SHIFT); }
    MtlID getMatID() const { return MtlID((flags >> FACE_MATID_SHIFT) & FACE_MATID_MASK); }
};

class TVFace {
public:
    DWORD t[3] = {0, 0, 0};

    void setTVerts(DWORD a, DWORD b, DWORD c) { t[0] = a; t[1] = b; t[2] = c; }
    DWORD getTVert(int i) const { return t[i]; }
};

class Mesh : public MaxHeapOperators {
public:
    int numVerts = 0;
    int numFaces = 0;
    int numTVerts = 0;
    Point3* verts = nullptr;
    Face* faces = nullptr;
    UVVert* tVerts = nullptr;
    TVFace* tvFace = nullptr;

    Mesh() = default;
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);
    virtual ~Mesh() = default;

    // Resize an array to n entries. With keep, the first min(n, old count) entries survive; every
    // other entry is zero. n < 0 or an array beyond MaxArrayBytes gives FALSE, mesh unchanged.
    // synchSel is accepted for the host's signature; this mesh keeps no selection.
    BOOL setNumVerts(int n, BOOL keep = FALSE, BOOL synchSel = TRUE);
    BOOL setNumFaces(int n, BOOL keep = FALSE, BOOL synchSel = TRUE);
    BOOL setNumTVerts(int n, BOOL keep = FALSE);
    // With keep and oldCt > 0, at most oldCt old texture faces survive.
    BOOL setNumTVFaces(int n, BOOL keep = FALSE, int oldCt = 0);

    int getNumVerts() const { return numVerts; }
    int getNumFaces() const { return numFaces; }
    int getNumTVerts() const { return numTVerts; }
    int getNumTVFaces() const { return static_cast<int>(tvFaceStore.size()); }

    void setVert(int i, const Point3& p) { verts[i] = p; }
    Point3& getVert(int i) { return verts[i]; }
    const Point3& getVert(int i) const { return verts[i]; }
    void setTVert(int i, const UVVert& uv) { tVerts[i] = uv; }
    UVVert& getTVert(int i) { return tVerts[i]; }

    // Call after moving vertices / after changing faces: drops the cached box and normals.
    void InvalidateGeomCache();
    void InvalidateTopologyCache();

    // Unit face normals in face order; zero for a degenerate face or one whose vertex index is out of range.
    void buildNormals();
    // Unit normal of one face; builds the normals when they are stale.
    Point3 getFaceNormal(int face);

    void buildBoundingBox();
    // The box of the vertices; with tm, the box of the vertices transformed by tm. Empty without vertices.
    Box3 getBoundingBox(Matrix3* tm = nullptr);

    // Largest array the mesh will allocate; larger requests fail as an exhausted heap would.
    static constexpr size_t MaxArrayBytes = size_t(1) << 31;

private:
    void pointArrays();

    std::vector<Point3> vertStore;
    std::vector<Face> faceStore;
    std::vector<UVVert> tVertStore;
    std::vector<TVFace> tvFaceStore;
    std::vector<Point3> faceNormals;
    Box3 bdgBox;
    bool boxValid = false;
    bool normalsValid = false;
};
