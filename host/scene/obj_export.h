#pragma once
// Triangle meshes written as Wavefront OBJ: positions, the default texture channel when the mesh has one, and one
// triangle per face with 1-based indices.
#include <max.h>
#include <string>

namespace verdigo::host {

// Throws std::runtime_error naming the file when it cannot be written.
void WriteObjMesh(const Mesh& mesh, const std::string& path);

} // namespace verdigo::host
