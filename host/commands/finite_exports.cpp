#include "commands/finite_exports.h"

#include <string>

#include "core/narrow_text.h"
#include "scene/converted_mesh.h"
#include "scene/finite_point.h"
#include "script/script_error.h"

namespace verdigo::host {

namespace {

[[noreturn]] void FailForInstance(const script::Command& c, int instance, HostNode& node, const std::string& value)
{
    throw script::ScriptError(c.name + ": " +
                              InstanceBeyondTheFloatRange(instance, Narrow(node.GetName()), value));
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
    if (!object) return true;
    const ConvertedMesh mesh(*object, t);
    return !mesh.Get() || AllVerticesFinite(*mesh.Get(), tm);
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
    throw script::ScriptError(c.name + ": the mesh of " + Narrow(node.GetName()) + " has a vertex beyond the float range");
}

ParticleValues ReadParticle(IParticleObjectExt& particles, int index)
{
    return ParticleValues{particles.GetParticlePositionByIndex(index), particles.GetParticleOrientationByIndex(index),
                          particles.GetParticleScaleByIndex(index), particles.GetParticleScaleXYZByIndex(index)};
}

void RequireFiniteParticle(const script::Command& c, HostNode& node, int index, const ParticleValues& values)
{
    const Point3 scale(values.scale, 0.0f, 0.0f);
    const struct {
        const char* name;
        const Point3* value;
    } named[] = {{"a position", values.position},
                 {"an orientation", values.orientation},
                 {"a scale", &scale},
                 {"a scale", values.scaleXYZ}};
    for (const auto& value : named) {
        if (value.value && !IsFinitePoint(*value.value)) FailForInstance(c, index, node, value.name);
    }
}

} // namespace verdigo::host
