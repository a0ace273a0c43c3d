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

// Fails unless the position, orientation, scale and scale per axis of each of the first `count` particles are finite.
void RequireFiniteParticles(const script::Command& c, HostNode& node, IParticleObjectExt& particles, int count);

} // namespace verdigo::host
