#pragma once
// Exported files hold finite numbers only. Where a value of an export cannot be held in a float (an instance scaled
// so far that its vertices or its scale pass the float range), the export fails before anything is written and
// names the object and the instance.
#include <IParticleObjectExt.h>
#include <max.h>

#include "core/host_node.h"
#include "script/command.h"

namespace verdigo::host {

// Fails unless every vertex of `mesh`, the export of node's object at t, is finite.
void RequireFiniteMesh(const script::Command& c, HostNode& node, const Mesh& mesh, TimeValue t);

// A particle's values as dump-particles writes them; a getter that gives nothing leaves its value null.
struct ParticleValues {
    const Point3* position;
    const Point3* orientation;
    float scale;
    const Point3* scaleXYZ;
};
// Each getter hands out its own value, so the values stay valid together.
ParticleValues ReadParticle(IParticleObjectExt& particles, int index);

// Fails unless every value of the particle at `index` is finite.
void RequireFiniteParticle(const script::Command& c, HostNode& node, int index, const ParticleValues& values);

} // namespace verdigo::host
