// The OBJ import: a file either becomes a mesh whose faces name existing vertices or is refused with ObjImportError.
#include <cstdlib>

#include "scene/obj_import.h"
#include "support/input_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = verdigo::fuzz::InputFile(data, size, ".obj");
    try {
        const Mesh mesh = verdigo::host::ReadObjMesh(path);
        for (int f = 0; f < mesh.getNumFaces(); ++f) {
            for (DWORD v : mesh.faces[f].v) {
                if (v >= static_cast<DWORD>(mesh.getNumVerts())) std::abort();
            }
        }
    } catch (const verdigo::host::ObjImportError&) {
    }
    return 0;
}
