#include "scene/obj_import.h"

#include <tiny_obj_loader.h>

namespace verdigo::host {

namespace {

[[noreturn]] void Fail(const std::string& path, const std::string& fault)
{
    throw ObjImportError("OBJ file " + path + ": " + fault);
}

// The reader's own messages end with a newline and may hold several lines; keep the first.
std::string FirstLine(const std::string& text)
{
    return text.substr(0, text.find('\n'));
}

} // namespace

Mesh ReadObjMesh(const std::string& path)
{
    tinyobj::ObjReaderConfig config;
    config.triangulate = true;
    config.vertex_color = false;
    config.mtl_search_path = "";
    tinyobj::ObjReader reader;
    if (!reader.ParseFromFile(path, config)) {
        Fail(path, reader.Error().empty() ? "cannot be read" : FirstLine(reader.Error()));
    }
    const std::vector<tinyobj::real_t>& positions = reader.GetAttrib().vertices;
    const int vertexCount = static_cast<int>(positions.size() / 3);

    size_t corners = 0;
    for (const tinyobj::shape_t& shape : reader.GetShapes()) corners += shape.mesh.indices.size();
    if (corners == 0) Fail(path, "no faces");

    Mesh mesh;
    if (!mesh.setNumVerts(vertexCount) || !mesh.setNumFaces(static_cast<int>(corners / 3))) {
        Fail(path, "too large");
    }
    for (int v = 0; v < vertexCount; ++v) {
        const size_t i = static_cast<size_t>(v) * 3;
        mesh.verts[v] = Point3(positions[i], positions[i + 1], positions[i + 2]);
    }
    int face = 0;
    for (const tinyobj::shape_t& shape : reader.GetShapes()) {
        const std::vector<tinyobj::index_t>& indices = shape.mesh.indices;
        for (size_t corner = 0; corner + 2 < indices.size(); corner += 3, ++face) {
            DWORD v[3];
            for (int k = 0; k < 3; ++k) {
                const int index = indices[corner + static_cast<size_t>(k)].vertex_index;
                if (index < 0 || index >= vertexCount) {
                    Fail(path, "shape \"" + shape.name + "\" names vertex " + std::to_string(index + 1) + " of " +
                                   std::to_string(vertexCount));
                }
                v[k] = static_cast<DWORD>(index);
            }
            mesh.faces[face].setVerts(v[0], v[1], v[2]);
            mesh.faces[face].setEdgeVisFlags(1, 1, 1);
        }
    }
    mesh.InvalidateGeomCache();
    mesh.InvalidateTopologyCache();
    return mesh;
}

} // namespace verdigo::host
