/*
 * Finds the closest point where a world-space ray meets any of the object's surface nodes, with
 * the face normal there. UpdateSurfaceSnapshots turns each surface handle's node into a triangle
 * mesh at time t and caches it with its transforms, local bounds and per-face corner-and-edge
 * data. RaycastSurfaces refreshes that cache first, then hands the ray to each snapshot in turn. A
 * snapshot moves the ray into object space, rejects it by its bounding box, tests every triangle,
 * and keeps a hit only if it is nearer in world space than the best so far across all snapshots.
 * The cache is rebuilt only when snapshotsDirty is set or t differs from snapshotTime.
 */
#include "object/verdigo_tool_object.h"

#include <algorithm>
#include <triobj.h>

namespace {

// Each triangle is stored as corner a plus edges b-a and c-a, so the hit test needs no index
// lookups. Faces with an out-of-range vertex index are skipped, so there can be fewer triangles
// than faces.
std::vector<RayTriangle> TrianglesOf(const Mesh& mesh)
{
    std::vector<RayTriangle> triangles;
    triangles.reserve(static_cast<size_t>(mesh.getNumFaces()));
    const DWORD vertexCount = static_cast<DWORD>(mesh.getNumVerts());
    for (int f = 0; f < mesh.getNumFaces(); ++f) {
        const DWORD* v = mesh.faces[f].v;
        if (v[0] >= vertexCount || v[1] >= vertexCount || v[2] >= vertexCount) continue;
        const Point3& a = mesh.verts[v[0]];
        triangles.push_back(RayTriangle{a, mesh.verts[v[1]] - a, mesh.verts[v[2]] - a});
    }
    return triangles;
}

// The snapshot of one surface node at t; false when the node is gone or gives no triangle mesh.
bool TakeSnapshot(Interface& core, ULONG handle, TimeValue t, SurfaceSnapshot& snapshot)
{
    INode* node = core.GetINodeByHandle(handle);
    if (!node) return false;
    // EvalWorldState gives the node's object as evaluated at t; only an object that can become a
    // triangle object is used.
    Object* object = node->EvalWorldState(t, TRUE).obj;
    if (!object || !object->CanConvertToType(triObjectClassID)) return false;
    // ConvertToType may hand back the object itself or a new TriObject; the mesh is copied into
    // the snapshot before any new one is deleted below.
    auto* tri = static_cast<TriObject*>(object->ConvertToType(t, triObjectClassID));
    if (!tri) return false;

    snapshot.node = node;
    snapshot.objectTM = node->GetObjectTM(t);
    // The inverse is computed once per snapshot, so each ray cast needs only a transform, not an
    // inversion.
    snapshot.inverseTM = Inverse(snapshot.objectTM);
    snapshot.mesh = tri->GetMesh();
    snapshot.localBounds.Init();
    for (int v = 0; v < snapshot.mesh.getNumVerts(); ++v) snapshot.localBounds += snapshot.mesh.verts[v];
    snapshot.triangles = TrianglesOf(snapshot.mesh);
    // Only a TriObject made by the conversion is deleted; when tri is the evaluated object itself,
    // it belongs to the node's world state.
    if (tri != object) tri->DeleteThis();
    return true;
}

// Casts the world ray on one snapshot; improves best (squared world distance), outPos and outNormal on a closer hit.
bool CastOnSnapshot(const SurfaceSnapshot& snapshot, const Ray& ray, float& best, Point3& outPos, Point3& outNormal)
{
    if (snapshot.mesh.getNumVerts() == 0 || snapshot.mesh.getNumFaces() == 0) return false;
    const Point3 o = snapshot.inverseTM.PointTransform(ray.p);
    // The direction is normalized again because a scaled object transform changes its length. The
    // hit parameter tt is therefore an object-space distance, so hits are compared by their world
    // positions instead.
    const Point3 d = Normalize(VectorTransform(snapshot.inverseTM, ray.dir));
    if (!RayMeetsBox(o, d, snapshot.localBounds)) return false;

    bool hit = false;
    for (const RayTriangle& triangle : snapshot.triangles) {
        float tt = 0.0f;
        if (!RayHitsTriangle(o, d, triangle, tt)) continue;
        const Point3 world = snapshot.objectTM.PointTransform(o + d * tt);
        // Squared distances are compared, avoiding a square root. Because best is shared across
        // snapshots, a later snapshot's hit replaces the result only when it is closer.
        const float dist2 = LengthSquared(world - ray.p);
        if (dist2 < best) {
            best = dist2;
            outPos = world;
            // Carried as a direction by the object transform (not its inverse transpose), as the face is drawn.
            outNormal = Normalize(VectorTransform(snapshot.objectTM, Normalize(triangle.e1 ^ triangle.e2)));
            hit = true;
        }
    }
    return hit;
}

} // namespace

// Slab test: along each axis the ray enters and leaves the box at t1 and t2, and the overlap of
// these spans must not be empty. For example, o=(0,0,-5), d=(0,0,1) and a box spanning z in [-1,1]
// give t1=4 and t2=6, so the ray meets the box. On the x and y axes the direction is parallel, so
// o must lie inside the box's range there. tNear starts at 0, so the part of the span behind the
// origin is ignored.
bool RayMeetsBox(const Point3& o, const Point3& d, const Box3& box)
{
    float tNear = 0.0f;
    float tFar = kFarthestDistance;
    for (int axis = 0; axis < 3; ++axis) {
        if (std::fabs(d[axis]) < kParallelComponent) {
            if (o[axis] < box.pmin[axis] || o[axis] > box.pmax[axis]) return false;
            continue;
        }
        const float inv = 1.0f / d[axis];
        const float t1 = (box.pmin[axis] - o[axis]) * inv;
        const float t2 = (box.pmax[axis] - o[axis]) * inv;
        tNear = std::max(tNear, std::min(t1, t2));
        tFar = std::min(tFar, std::max(t1, t2));
        if (tNear > tFar) return false;
    }
    // A ray starting inside the box has tNear 0 and a positive tFar, so it passes.
    return tFar >= 0.0f;
}

void VerdigoToolObject::UpdateSurfaceSnapshots(TimeValue t)
{
    // The cache is kept when it is clean and was built at the same time.
    if (!snapshotsDirty && snapshotTime == t) return;
    surfaceSnapshots.clear();
    if (surfaceSnapshots.capacity() < surfaceHandles.size()) surfaceSnapshots.reserve(surfaceHandles.size());
    // Current from here on, even when every surface fails: failing conversions are not retried at the same time.
    snapshotTime = t;
    snapshotsDirty = false;

    Interface* core = GetCOREInterface();
    if (!core) return;
    // A node that fails to convert adds no snapshot, so positions in surfaceSnapshots need not
    // match positions in surfaceHandles.
    for (int i = 0; i < static_cast<int>(surfaceHandles.size()); ++i) {
        SurfaceSnapshot snapshot;
        if (TakeSnapshot(*core, surfaceHandles[static_cast<size_t>(i)], t, snapshot)) {
            surfaceSnapshots.push_back(std::move(snapshot));
        }
    }
}

bool VerdigoToolObject::RaycastSurfaces(const Ray& ray, Point3& outPos, Point3& outNormal, TimeValue t)
{
    UpdateSurfaceSnapshots(t);
    // outPos and outNormal are written only on a closer hit; when the result is false they keep
    // whatever the caller passed in.
    float best = kFarthestDistance;
    bool hit = false;
    for (const SurfaceSnapshot& snapshot : surfaceSnapshots) {
        if (CastOnSnapshot(snapshot, ray, best, outPos, outNormal)) hit = true;
    }
    return hit;
}
