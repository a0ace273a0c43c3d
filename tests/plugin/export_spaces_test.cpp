// Each export writes the space its documentation names: the mesh in the object's own space, the particles and the
// render report in world space, whatever camera the active viewport has.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "scene/obj_import.h"
#include "session_commands_fixture.h"

namespace verdigo::test {
namespace {

// px,py,pz of the first particle of a particles file's text.
Point3 FirstParticle(const std::string& particles)
{
    std::istringstream lines(particles);
    std::string header, row;
    std::getline(lines, header);
    std::getline(lines, row);
    std::vector<std::string> fields;
    std::istringstream cells(row);
    for (std::string cell; std::getline(cells, cell, ',');) fields.push_back(cell);
    EXPECT_GE(fields.size(), 5u) << row;
    if (fields.size() < 5) return Point3(0, 0, 0);
    return Point3(std::stof(fields[2]), std::stof(fields[3]), std::stof(fields[4]));
}

// The position of the first instance of a render report's text.
Point3 FirstRenderedPosition(const std::string& report)
{
    const nlohmann::json offset = nlohmann::json::parse(report)["frames"][0]["instances"][0]["transform"][3];
    return Point3(offset[0].get<float>(), offset[1].get<float>(), offset[2].get<float>());
}

void ExpectNear(const Point3& got, const Point3& expected)
{
    for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(got[axis], expected[axis], 1e-3) << "axis " << axis;
}

class ExportSpaces : public SessionCommandsTest {
protected:
    ExportSpaces() { std::filesystem::create_directories(folder.Path("out")); }
};

TEST_F(ExportSpaces, TheMeshIsInTheObjectsSpaceParticlesAndTheRenderInTheWorlds)
{
    const Point3 painted(10, 0, 0);
    const script::RunResult run =
        Run("add-box Rock size=2,2,2\ncreate-object S\nadd-source S Rock\nadd-instance S 0 10,0,0\n"
            "node-transform S position=100,0,0 rotation=0,0,90\nexport-mesh S mesh.obj\n"
            "dump-particles S particles.csv\nrender\nwrite-render-report unviewed.json\n"
            "viewport P eye=300,200,100 target=0,0,0 up=0,0,1\nrender\nwrite-render-report viewed.json\n");
    ASSERT_TRUE(run.ok) << run.error;
    const Mesh mesh = host::ReadObjMesh(folder.Path("out/mesh.obj"));
    Box3 box;
    for (int v = 0; v < mesh.getNumVerts(); ++v) box += mesh.verts[v];
    const Matrix3 worldFromObject = session.Core().FindNode(L"S")->GetNodeTM(0);
    // The rock stands on z = 0, so its centre lies one unit above the painted point.
    ExpectNear(box.Center(), (painted + Point3(0, 0, 1)) * Inverse(worldFromObject));
    ExpectNear(FirstParticle(folder.Read("out/particles.csv")), painted);
    ExpectNear(FirstRenderedPosition(folder.Read("out/unviewed.json")), painted);
    EXPECT_EQ(folder.Read("out/viewed.json"), folder.Read("out/unviewed.json"));
}

} // namespace
} // namespace verdigo::test
