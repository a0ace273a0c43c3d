// Picking nodes by a window point: the objects' own hit tests and a ray through the point against every triangle
// mesh the scene's objects give.

#include <algorithm>
#include <cmath>
#include <limits>

#include "scene/converted_mesh.h"
#include "viewport/host_viewport.h"

namespace verdigo::host {

namespace {

// A determinant this close to zero means the ray runs in or almost in the triangle's plane, which
// counts as a miss.
const float kParallel = 1e-9f;

struct Candidate {
    INode* node;
    float distance;
};

// The distance along the ray to the triangle, or infinity (two-sided; Moller-Trumbore).
float RayTriangle(const Ray& ray, const Point3& a, const Point3& b, const Point3& c)
{
    const float none = std::numeric_limits<float>::infinity();
    const Point3 edge1 = b - a;
    const Point3 edge2 = c - a;
    const Point3 p = CrossProd(ray.dir, edge2);
    const float determinant = DotProd(edge1, p);
    // Only the size of the determinant is tested, not its sign, so a triangle is hit from either
    // side.
    if (std::fabs(determinant) < kParallel) return none;
    const float inverse = 1.0f / determinant;
    const Point3 s = ray.p - a;
    const float u = DotProd(s, p) * inverse;
    // u and v are the crossing's barycentric weights for b and c; outside [0, 1] or with u + v > 1
    // the crossing lies off the triangle.
    if (u < 0.0f || u > 1.0f) return none;
    const Point3 q = CrossProd(s, edge1);
    const float v = DotProd(ray.dir, q) * inverse;
    if (v < 0.0f || u + v > 1.0f) return none;
    const float distance = DotProd(edge2, q) * inverse;
    // The distance is in units of ray.dir, and crossings at or behind the ray's start are ignored.
    return distance > 0.0f ? distance : none;
}

// The nearest crossing of the ray with the node's triangle mesh in world space, or infinity.
float RayMesh(INode* node, Object* object, TimeValue t, const Ray& ray)
{
    float nearest = std::numeric_limits<float>::infinity();
    const ConvertedMesh converted(*object, t);
    // An object that gives no triangle mesh has no crossing.
    if (!converted.Get()) return nearest;
    const Mesh& mesh = *converted.Get();
    // The vertices are taken into world space, where MapScreenToWorldRay puts the ray, using the
    // transform after space warps.
    const Matrix3 worldFromObject = node->GetObjTMAfterWSM(t);
    for (int f = 0; f < mesh.getNumFaces(); ++f) {
        const Face& face = mesh.faces[f];
        nearest = std::min(nearest, RayTriangle(ray, mesh.verts[face.v[0]] * worldFromObject,
                                                mesh.verts[face.v[1]] * worldFromObject,
                                                mesh.verts[face.v[2]] * worldFromObject));
    }
    return nearest;
}

} // namespace

std::vector<INode*> HostViewport::NodesUnder(INode* root, TimeValue t, IPoint2 point)
{
    Ray ray;
    MapScreenToWorldRay(static_cast<float>(point.x), static_cast<float>(point.y), ray);
    std::vector<Candidate> candidates;
    ForEachNode(root, [&](INode* node) {
        Object* object = node->GetObjectRef();
        if (!object) return;
        graphics_.Reset();
        // An object whose own hit test takes the point skips the mesh test. Its distance is to the
        // node's origin, not to the surface under the point.
        if (object->HitTest(t, node, HITTYPE_POINT, 0, 0, &point, this)) {
            candidates.push_back({node, Length(node->GetNodeTM(t).GetTrans() - ray.p)});
            return;
        }
        const float distance = RayMesh(node, object, t, ray);
        if (std::isfinite(distance)) candidates.push_back({node, distance});
    });
    graphics_.Reset();
    // Stable, so nodes at equal distances keep their visiting order. With two nodes both at 10,
    // the one visited first stays first and becomes the closest hit.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
    std::vector<INode*> nodes;
    for (const Candidate& candidate : candidates) nodes.push_back(candidate.node);
    closestHit_ = nodes.empty() ? nullptr : nodes.front();
    return nodes;
}

} // namespace verdigo::host
