#pragma once
// Triangle meshes written as Wavefront OBJ: positions, the default texture channel when the mesh has one, and one
// triangle per face with 1-based indices.
#include <max.h>
#include <ostream>

namespace verdigo::host {

void WriteObjMesh(const Mesh& mesh, std::ostream& out);

} // namespace verdigo::host
