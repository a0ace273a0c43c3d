// The OBJ import: a file either becomes a mesh of finite vertices whose faces name existing vertices, or is refused
// with ObjImportError. A file that loads holds no face index beyond the int range (read independently here with
// strtoll), so no index the mesh uses can be one wrapped from another.
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>

#include "scene/obj_import.h"
#include "support/input_file.h"

namespace {

bool IsFaceLine(const std::string& line)
{
    const size_t first = line.find_first_not_of(" \t");
    return first != std::string::npos && first + 1 < line.size() && line[first] == 'f' &&
           (line[first + 1] == ' ' || line[first + 1] == '\t');
}

// Whether some index part of some face line reads as a number outside the int range.
bool HoldsAnIndexBeyondInt(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    for (char& c : text) {
        if (c == '\r') c = '\n';
    }
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        line = line.substr(0, line.find('\0'));
        if (!IsFaceLine(line)) continue;
        std::string rest = line.substr(line.find('f') + 1);
        for (char& c : rest) {
            if (c == '\t') c = ' ';
        }
        std::istringstream corners(rest);
        for (std::string corner; std::getline(corners, corner, ' ');) {
            std::istringstream parts(corner);
            for (std::string part; std::getline(parts, part, '/');) {
                errno = 0;
                const long long value = std::strtoll(part.c_str(), nullptr, 10);
                if (errno == ERANGE || value > INT_MAX || value < INT_MIN) return true;
            }
        }
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = verdigo::fuzz::InputFile(data, size, ".obj");
    try {
        const Mesh mesh = verdigo::host::ReadObjMesh(path);
        if (HoldsAnIndexBeyondInt(data, size)) std::abort();
        for (int v = 0; v < mesh.getNumVerts(); ++v) {
            const Point3& p = mesh.verts[v];
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) std::abort();
        }
        for (int f = 0; f < mesh.getNumFaces(); ++f) {
            for (DWORD v : mesh.faces[f].v) {
                if (v >= static_cast<DWORD>(mesh.getNumVerts())) std::abort();
            }
        }
    } catch (const verdigo::host::ObjImportError&) {
    }
    return 0;
}
