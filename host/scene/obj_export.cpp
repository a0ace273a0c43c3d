/*
 * Writes a mesh as OBJ text: vertex positions, then texture vertices when they are usable, then
 * one face line per triangle with indices moved to OBJ's 1-based numbering.
 */
#include "scene/obj_export.h"

namespace verdigo::host {

void WriteObjMesh(const Mesh& mesh, std::ostream& out)
{
    // Nine significant digits are enough for every float to read back as the same value.
    out.precision(9);
    for (int v = 0; v < mesh.getNumVerts(); ++v) {
        const Point3& p = mesh.verts[v];
        out << "v " << p.x << ' ' << p.y << ' ' << p.z << '\n';
    }
    // Texture coordinates are written only when there is one texture face per face; otherwise the
    // face lines carry positions alone.
    const bool mapped = mesh.getNumTVerts() > 0 && mesh.getNumTVFaces() == mesh.getNumFaces();
    if (mapped) {
        for (int t = 0; t < mesh.getNumTVerts(); ++t) out << "vt " << mesh.tVerts[t].x << ' ' << mesh.tVerts[t].y << '\n';
    }
    for (int f = 0; f < mesh.getNumFaces(); ++f) {
        out << 'f';
        for (int k = 0; k < 3; ++k) {
            out << ' ' << mesh.faces[f].v[k] + 1;
            if (mapped) out << '/' << mesh.tvFace[f].t[k] + 1;
        }
        out << '\n';
    }
}

} // namespace verdigo::host
