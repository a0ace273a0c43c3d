#pragma once
// Wavefront OBJ files as triangle meshes: every shape's faces in file order (a quad split along its shorter
// diagonal, larger polygons fanned into triangles), positions only.
#include <max.h>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace verdigo::host {

// A file that cannot be read or is not a usable OBJ mesh; what() names the file and the fault.
class ObjImportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A larger file fails unread.
constexpr std::uintmax_t kMaxObjFileBytes = std::uintmax_t(256) << 20;
// The most corners of one face (the reader keeps the count in a byte).
constexpr int kMostFaceCorners = 255;

// Whether a file without faces is a mesh: a node's geometry needs faces, but an exported empty object has none.
enum class ObjFaces { Required, MayBeNone };

// Throws ObjImportError for a missing or unreadable file, a face of more than kMostFaceCorners corners, a parse
// error, a face naming a vertex the file does not have (index 0 or past the end) or an index beyond the int range,
// a coordinate beyond the float range, or, where faces are required, a file without faces.
Mesh ReadObjMesh(const std::string& path, ObjFaces faces = ObjFaces::Required);

} // namespace verdigo::host
