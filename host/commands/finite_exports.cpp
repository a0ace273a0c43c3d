#include "commands/finite_exports.h"

#include <memory>
#include <string>
#include <triobj.h>

#include "core/narrow_text.h"
#include "scene/finite_point.h"
#include "script/script_error.h"

namespace verdigo::host {

namespace {

const char* const kBeyond = " beyond the float range";

[[noreturn]] void FailForInstance(const script::Command& c, int instance, HostNode& node, const std::string& value)
{
    throw script::ScriptError(c.name + ": instance " + std::to_string(instance) + " of " + Narrow(node.GetName()) +
                              " has " + value + kBeyond);
}

bool AllVerticesFinite(const Mesh& mesh, const Matrix3& tm)
{
    for (int k = 0; k < mesh.getNumVerts(); ++k) {
        if (!IsFinitePoint(mesh.verts[k] * tm)) return false;
    }
    return true;
}

// Whether the source's mesh placed by `tm` stays finite, computed as the object builds its mesh: the source's world
// state converted to a mesh, each vertex through the instance's transform into the object's space.
bool SourceFits(INode& source, const Matrix3& tm, TimeValue t)
{
    Object* object = source.EvalWorldState(t, TRUE).obj;
    if (!object || !object->CanConvertToType(triObjectClassID)) return true;
    auto* tri = static_cast<TriObject*>(object->ConvertToType(t, triObjectClassID));
    if (!tri) return true;
    const auto release = [object](TriObject* made) {
        if (made != object) made->DeleteThis();
    };
    const std::unique_ptr<TriObject, decltype(release)> owned(tri, release);
    return AllVerticesFinite(tri->GetMesh(), tm);
}

// The first particle whose source's vertices pass the float range in the node's mesh, or -1.
int InstanceBeyondTheFloatRange(HostNode& node, IParticleObjectExt& particles, TimeValue t)
{
    const Matrix3 toLocal = Inverse(node.GetObjTMAfterWSM(t));
    for (int i = 0; i < particles.NumParticles(); ++i) {
        INode* source = particles.GetParticleGroup(i);
        const Matrix3* tm = particles.GetParticleTMByIndex(i);
        if (source && tm && !SourceFits(*source, *tm * toLocal, t)) return i;
    }
    return -1;
}

} // namespace

void RequireFiniteMesh(const script::Command& c, HostNode& node, const Mesh& mesh, TimeValue t)
{
    if (AllVerticesFinite(mesh, Matrix3(1))) return;
    Object* object = node.GetObjectRef();
    BaseInterface* found = object ? object->GetInterface(PARTICLEOBJECTEXT_INTERFACE) : nullptr;
    const int instance = found ? InstanceBeyondTheFloatRange(node, *static_cast<IParticleObjectExt*>(found), t) : -1;
    if (instance >= 0) FailForInstance(c, instance, node, "a vertex");
    // Should no particle account for the vertex, the object alone is named: the file still never holds it.
    throw script::ScriptError(c.name + ": the mesh of " + Narrow(node.GetName()) + " has a vertex" + kBeyond);
}

void RequireFiniteParticles(const script::Command& c, HostNode& node, IParticleObjectExt& particles, int count)
{
    for (int i = 0; i < count; ++i) {
        const Point3 scale(particles.GetParticleScaleByIndex(i), 0.0f, 0.0f);
        // Each getter hands out its own value, so the four stay valid together.
        const struct {
            const char* name;
            const Point3* value;
        } values[] = {{"a position", particles.GetParticlePositionByIndex(i)},
                      {"an orientation", particles.GetParticleOrientationByIndex(i)},
                      {"a scale", &scale},
                      {"a scale", particles.GetParticleScaleXYZByIndex(i)}};
        for (const auto& value : values) {
            if (value.value && !IsFinitePoint(*value.value)) FailForInstance(c, i, node, value.name);
        }
    }
}

} // namespace verdigo::host
