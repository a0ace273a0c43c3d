#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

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

// A temporary OBJ file holding `text`, removed with the object.
class ObjText {
public:
    explicit ObjText(const std::string& text)
    {
        const int fd = mkstemp(path_);
        EXPECT_GE(fd, 0);
        EXPECT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
        close(fd);
    }
    ~ObjText() { unlink(path_); }
    std::string Path() const { return path_; }

private:
    char path_[32] = "/tmp/verdigo-obj-XXXXXX";
};

// `corners` vertices on a circle and one face through them all.
std::string Polygon(int corners)
{
    std::string text;
    for (int k = 0; k < corners; ++k) {
        const double angle = 6.283185307179586 * k / corners;
        text += "v " + std::to_string(std::cos(angle)) + " " + std::to_string(std::sin(angle)) + " 0\n";
    }
    text += "f";
    for (int k = 1; k <= corners; ++k) text += " " + std::to_string(k);
    return text + "\n";
}

// Quads split along their shorter diagonal, larger polygons fan from their first corner: linear in the corners.
TEST(ObjImport, SplitsPolygonsIntoTriangles)
{
    const struct {
        std::string text;
        std::vector<std::array<DWORD, 3>> triangles;
    } cases[] = {
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", {{0, 1, 2}}},
        // 0-2 is the shorter diagonal, then 1-3.
        {"v 0 0 0\nv 4 0 0\nv 1 1 0\nv 0 4 0\nf 1 2 3 4\n", {{0, 1, 2}, {0, 2, 3}}},
        {"v 0 0 0\nv 1 0 0\nv 4 4 0\nv 0 1 0\nf 1 2 3 4\n", {{0, 1, 3}, {1, 2, 3}}},
        {Polygon(6), {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {0, 4, 5}}},
        // Coordinates at the float range's ends, signed and relative indices, lines ending in CR LF and CR.
        {"v 0 0 0\r\nv 3.4e38 0 0\rv 0 -3.4e38 0\nf 1 +2 -1\n", {{0, 1, 2}}},
        // The reader ends a line at a NUL byte: what follows it is no index.
        {std::string("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\0 99999999999\n", 45), {{0, 1, 2}}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.text);
        const ObjText file(row.text);
        const Mesh mesh = ReadObjMesh(file.Path());
        ASSERT_EQ(mesh.getNumFaces(), static_cast<int>(row.triangles.size()));
        for (int f = 0; f < mesh.getNumFaces(); ++f) {
            const std::array<DWORD, 3> face = {mesh.faces[f].v[0], mesh.faces[f].v[1], mesh.faces[f].v[2]};
            EXPECT_EQ(face, row.triangles[static_cast<size_t>(f)]) << "face " << f;
        }
    }
    const ObjText largest(Polygon(kMostFaceCorners));
    EXPECT_EQ(ReadObjMesh(largest.Path()).getNumFaces(), kMostFaceCorners - 2);
}

TEST(ObjImport, RefusesWhatItCannotReadNamingTheFault)
{
    const struct {
        std::string text;
        const char* fault;
    } cases[] = {
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 9\n", "vertex 9 of 3"},
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 4\n", "vertex 4 of 3"},
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nf 1 2 4 7\n", "vertex 7 of 4"},
        // The reader keeps corner counts in a byte; 256 and 259 corners would read as 0 and 3.
        {Polygon(kMostFaceCorners + 1), "a face of more than 255 corners"},
        {Polygon(kMostFaceCorners + 4), "a face of more than 255 corners"},
        // The reader's atoi skips leading white space before an index too.
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 \v99999999999\n", "lies beyond the int range"},
    };
    for (const auto& row : cases) {
        const ObjText file(row.text);
        try {
            ReadObjMesh(file.Path());
            ADD_FAILURE() << row.fault << ": read";
        } catch (const ObjImportError& error) {
            EXPECT_NE(std::string(error.what()).find(row.fault), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find(file.Path()), std::string::npos) << error.what();
        }
    }
    for (const char* device : {"/dev/zero", "/tmp"}) {
        EXPECT_THROW(ReadObjMesh(device), ObjImportError) << device;
    }
}

} // namespace
} // namespace verdigo::host
