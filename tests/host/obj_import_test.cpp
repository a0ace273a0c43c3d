#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "scene/obj_import.h"

namespace verdigo::host {
namespace {

const std::string kModels = "/usr/share/assimp/models/";

bool Installed()
{
    struct stat info {};
    return stat(kModels.c_str(), &info) == 0;
}

struct GoodFile {
    const char* file;
    int vertices;
    int faces;
};

TEST(ObjImport, ReadsEveryShapesFacesAsTriangles)
{
    if (!Installed()) GTEST_SKIP() << kModels << " is not installed (package assimp-testmodels)";
    const GoodFile files[] = {
        {"OBJ/WusonOBJ.obj", 2117, 3732},
        {"OBJ/box.obj", 8, 12},  // six quads
    };
    for (const GoodFile& f : files) {
        const Mesh mesh = ReadObjMesh(kModels + f.file);
        EXPECT_EQ(mesh.getNumVerts(), f.vertices) << f.file;
        ASSERT_EQ(mesh.getNumFaces(), f.faces) << f.file;
        for (int i = 0; i < mesh.getNumFaces(); ++i) {
            for (int k = 0; k < 3; ++k) ASSERT_LT(mesh.faces[i].v[k], static_cast<DWORD>(f.vertices)) << f.file;
        }
    }
}

struct BadFile {
    const char* file;
    const char* fault;
};

TEST(ObjImport, RefusesMalformedFilesNamingTheFault)
{
    if (!Installed()) GTEST_SKIP() << kModels << " is not installed (package assimp-testmodels)";
    const BadFile files[] = {
        {"invalid/empty.obj", "no faces"},
        {"OBJ/point_cloud.obj", "no faces"},
        {"invalid/malformed.obj", "face index"},
        {"OBJ/does-not-exist.obj", "does-not-exist.obj"},
    };
    for (const BadFile& f : files) {
        try {
            ReadObjMesh(kModels + f.file);
            ADD_FAILURE() << f.file << " was read";
        } catch (const ObjImportError& error) {
            EXPECT_NE(std::string(error.what()).find(f.fault), std::string::npos) << f.file << ": " << error.what();
            EXPECT_NE(std::string(error.what()).find(f.file), std::string::npos) << error.what();
        }
    }
}

TEST(ObjImport, RefusesAFaceNamingAVertexPastTheEnd)
{
    char path[] = "/tmp/verdigo-obj-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    const std::string text = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 9\n";
    ASSERT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    close(fd);
    EXPECT_THROW(
        try { ReadObjMesh(path); } catch (const ObjImportError& error) {
            EXPECT_NE(std::string(error.what()).find("vertex 9 of 3"), std::string::npos) << error.what();
            throw;
        },
        ObjImportError);
    unlink(path);
}

} // namespace
} // namespace verdigo::host
