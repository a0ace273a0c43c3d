/*
 * Keeps a mesh's vertices, faces, texture vertices and texture faces in vectors. It mirrors them
 * in raw pointers and counts, which pointArrays refreshes after each copy, assignment and resize.
 * Resizes go through resizeArray, which works all or nothing under a byte cap. Vertex and face
 * resizes clear the cached bounding box and face normals. getFaceNormal and getBoundingBox rebuild
 * these only when asked.
 */
#include "mesh.h"

#include <algorithm>
#include <new>

namespace {

// Resize store to n zeroed entries, keeping the first `kept` old ones (clamped to both sizes).
// All or nothing: on failure store is untouched.
template <typename T>
bool resizeArray(std::vector<T>& store, int n, size_t kept) {
    // Dividing the byte cap by sizeof(T) bounds n without multiplying, so n * sizeof(T) cannot
    // overflow.
    if (n < 0 || static_cast<size_t>(n) > Mesh::MaxArrayBytes / sizeof(T)) return false;
    try {
        std::vector<T> fresh(static_cast<size_t>(n));
        // Example: ten old entries resized to four with keep copies min(kept, 10, 4) = 4, and
        // growing them to twenty copies all ten.
        const size_t count = std::min({kept, store.size(), fresh.size()});
        std::copy(store.begin(), store.begin() + count, fresh.begin());
        store.swap(fresh);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

template <typename T>
T* firstOrNull(std::vector<T>& store) {
    return store.empty() ? nullptr : store.data();
}

// keep passes the largest size_t, which lets resizeArray clamp to both sizes; no keep copies
// nothing.
size_t keptCount(BOOL keep) { return keep ? static_cast<size_t>(-1) : 0; }

}  // namespace

void Face::setEdgeVisFlags(int va, int vb, int vc) {
    flags = (flags & ~EDGE_ALL) | (va ? EDGE_A : 0) | (vb ? EDGE_B : 0) | (vc ? EDGE_C : 0);
}

Mesh::Mesh(const Mesh& other)
    : vertStore(other.vertStore),
      faceStore(other.faceStore),
      tVertStore(other.tVertStore),
      tvFaceStore(other.tvFaceStore),
      faceNormals(other.faceNormals),
      bdgBox(other.bdgBox),
      boxValid(other.boxValid),
      normalsValid(other.normalsValid) {
    // The raw pointers must be aimed at this copy's own vectors, not at other's.
    pointArrays();
}

Mesh& Mesh::operator=(const Mesh& other) {
    if (this != &other) {
        // Copying first and then swapping leaves this mesh unchanged if the copy throws.
        Mesh copy(other);
        vertStore.swap(copy.vertStore);
        faceStore.swap(copy.faceStore);
        tVertStore.swap(copy.tVertStore);
        tvFaceStore.swap(copy.tvFaceStore);
        faceNormals.swap(copy.faceNormals);
        bdgBox = copy.bdgBox;
        boxValid = copy.boxValid;
        normalsValid = copy.normalsValid;
        pointArrays();
    }
    return *this;
}

void Mesh::pointArrays() {
    numVerts = static_cast<int>(vertStore.size());
    numFaces = static_cast<int>(faceStore.size());
    numTVerts = static_cast<int>(tVertStore.size());
    verts = firstOrNull(vertStore);
    faces = firstOrNull(faceStore);
    tVerts = firstOrNull(tVertStore);
    tvFace = firstOrNull(tvFaceStore);
}

BOOL Mesh::setNumVerts(int n, BOOL keep, BOOL) {
    if (!resizeArray(vertStore, n, keptCount(keep))) return FALSE;
    pointArrays();
    InvalidateGeomCache();
    return TRUE;
}

BOOL Mesh::setNumFaces(int n, BOOL keep, BOOL) {
    if (!resizeArray(faceStore, n, keptCount(keep))) return FALSE;
    pointArrays();
    // Topology changes clear the same caches as geometry ones.
    InvalidateTopologyCache();
    return TRUE;
}

// The cached box and normals use only vertices and faces, so resizing texture vertices invalidates
// nothing.
BOOL Mesh::setNumTVerts(int n, BOOL keep) {
    if (!resizeArray(tVertStore, n, keptCount(keep))) return FALSE;
    pointArrays();
    return TRUE;
}

BOOL Mesh::setNumTVFaces(int n, BOOL keep, int oldCt) {
    // With keep, a positive oldCt limits how many old texture faces are copied; otherwise the keep
    // rule of the other resizes applies.
    const size_t kept = keep && oldCt > 0 ? static_cast<size_t>(oldCt) : keptCount(keep);
    if (!resizeArray(tvFaceStore, n, kept)) return FALSE;
    pointArrays();
    return TRUE;
}

void Mesh::InvalidateGeomCache() {
    boxValid = false;
    normalsValid = false;
}

void Mesh::InvalidateTopologyCache() { InvalidateGeomCache(); }

void Mesh::buildNormals() {
    faceNormals.resize(faceStore.size());
    for (size_t f = 0; f < faceStore.size(); ++f) {
        const Face& face = faceStore[f];
        // A face with any vertex index past the vertex count gets a zero normal instead of reading
        // out of range.
        const bool indicesValid = std::all_of(face.v, face.v + 3, [&](DWORD v) { return v < vertStore.size(); });
        if (!indicesValid) {
            faceNormals[f] = Point3::Origin;
            continue;
        }
        const Point3& a = vertStore[face.v[0]];
        // The normal is the normalized cross product of the two edges from v[0], so its direction
        // follows the face's winding.
        faceNormals[f] = Normalize((vertStore[face.v[1]] - a) ^ (vertStore[face.v[2]] - a));
    }
    normalsValid = true;
}

Point3 Mesh::getFaceNormal(int face) {
    if (!normalsValid) buildNormals();
    return faceNormals[face];
}

void Mesh::buildBoundingBox() {
    bdgBox.Init();
    for (const Point3& p : vertStore) bdgBox += p;
    boxValid = true;
}

// With a transform, each vertex is transformed and bounded afresh, which fits tighter than
// transforming the cached box; the result is not cached.
Box3 Mesh::getBoundingBox(Matrix3* tm) {
    if (tm) {
        Box3 box;
        for (const Point3& p : vertStore) box += p * *tm;
        return box;
    }
    if (!boxValid) buildBoundingBox();
    return bdgBox;
}
