#pragma once
// Wavefront OBJ files as triangle meshes: every shape's faces in file order (polygons fanned into triangles),
// positions only.
#include <max.h>
#include <stdexcept>
#include <string>

namespace verdigo::host {

// A file that cannot be read or is not a usable OBJ mesh; what() names the file and the fault.
class ObjImportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws ObjImportError for a missing file, a parse error, a face naming a vertex the file does not have
// (index 0 or past the end), or a file without faces.
Mesh ReadObjMesh(const std::string& path);

} // namespace verdigo::host
