#include "scene/obj_import.h"

#include <tiny_obj_loader.h>

#include "io/file_read.h"
#include "scene/finite_point.h"
#include "scene/obj_lines.h"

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

float SquaredDistance(const Point3& a, const Point3& b)
{
    const Point3 d = b - a;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

// One face's triangles as corner positions within the face: a quad split along its shorter diagonal, a larger
// polygon fanned from its first corner. Linear in the corners, whatever their number.
void AddTriangles(const DWORD* corners, int count, const Mesh& mesh, std::vector<DWORD>& triangles)
{
    const auto add = [&](int a, int b, int c) {
        triangles.insert(triangles.end(), {corners[a], corners[b], corners[c]});
    };
    if (count == 4) {
        const bool firstDiagonal =
            SquaredDistance(mesh.verts[corners[0]], mesh.verts[corners[2]]) <
            SquaredDistance(mesh.verts[corners[1]], mesh.verts[corners[3]]);
        if (firstDiagonal) {
            add(0, 1, 2);
            add(0, 2, 3);
        } else {
            add(0, 1, 3);
            add(1, 2, 3);
        }
        return;
    }
    for (int k = 1; k + 1 < count; ++k) add(0, k, k + 1);
}

} // namespace

Mesh ReadObjMesh(const std::string& path, ObjFaces faces)
{
    std::string text;
    try {
        text = ReadWholeFile(path, kMaxObjFileBytes, "OBJ file");
    } catch (const FileReadError& error) {
        throw ObjImportError(error.what());
    }
    std::vector<int> vertexLines;
    try {
        vertexLines = ScanObjLines(text);
    } catch (const ObjLineError& error) {
        Fail(path, error.what());
    }
    tinyobj::ObjReaderConfig config;
    config.triangulate = false;   // the reader's own triangulation takes quadratic time on large polygons
    config.vertex_color = false;
    tinyobj::ObjReader reader;
    if (!reader.ParseFromString(text, std::string(), config)) {
        Fail(path, reader.Error().empty() ? "cannot be read" : FirstLine(reader.Error()));
    }
    const std::vector<tinyobj::real_t>& positions = reader.GetAttrib().vertices;
    const int vertexCount = static_cast<int>(positions.size() / 3);
    Mesh mesh;
    if (!mesh.setNumVerts(vertexCount)) Fail(path, "too large");
    for (int v = 0; v < vertexCount; ++v) {
        const size_t i = static_cast<size_t>(v) * 3;
        mesh.verts[v] = Point3(positions[i], positions[i + 1], positions[i + 2]);
        if (!IsFinitePoint(mesh.verts[v])) {
            // The scan and the reader take the same lines for vertices, so every vertex has its line.
            Fail(path, "line " + std::to_string(vertexLines.at(static_cast<size_t>(v))) + ": vertex " +
                           std::to_string(v + 1) + " has a coordinate beyond the float range");
        }
    }

    std::vector<DWORD> triangles;
    std::vector<DWORD> corners;
    for (const tinyobj::shape_t& shape : reader.GetShapes()) {
        const std::vector<tinyobj::index_t>& indices = shape.mesh.indices;
        // The reader keeps a face's corner count in a byte: a larger face leaves corners that no count covers.
        size_t counted = 0;
        for (const unsigned char count : shape.mesh.num_face_vertices) counted += count;
        if (counted != indices.size()) {
            Fail(path, "shape \"" + shape.name + "\" has a face of more than " + std::to_string(kMostFaceCorners) +
                           " corners");
        }
        size_t next = 0;
        for (const unsigned char count : shape.mesh.num_face_vertices) {
            corners.clear();
            for (int k = 0; k < count; ++k, ++next) {
                const int index = indices[next].vertex_index;
                if (index < 0 || index >= vertexCount) {
                    Fail(path, "shape \"" + shape.name + "\" names vertex " + std::to_string(index + 1) + " of " +
                                   std::to_string(vertexCount));
                }
                corners.push_back(static_cast<DWORD>(index));
            }
            if (corners.size() >= 3) AddTriangles(corners.data(), static_cast<int>(corners.size()), mesh, triangles);
        }
    }
    if (triangles.empty() && faces == ObjFaces::Required) Fail(path, "no faces");
    if (!mesh.setNumFaces(static_cast<int>(triangles.size() / 3))) Fail(path, "too large");
    for (int face = 0; face < mesh.getNumFaces(); ++face) {
        const DWORD* v = &triangles[static_cast<size_t>(face) * 3];
        mesh.faces[face].setVerts(v[0], v[1], v[2]);
        mesh.faces[face].setEdgeVisFlags(1, 1, 1);
    }
    mesh.InvalidateGeomCache();
    mesh.InvalidateTopologyCache();
    return mesh;
}

} // namespace verdigo::host
