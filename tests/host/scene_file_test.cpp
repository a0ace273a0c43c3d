#include "io/scene_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "io/chunk_stream.h"
#include "scene/mesh_object.h"
#include "scene/object_classes.h"
#include "scene/primitives.h"
#include "script_test_folder.h"

namespace verdigo::host {
namespace {

std::vector<uint8_t> ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class SceneFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = folder.Path("scene.vsc");
        HostNode* ground = core.AddNode(L"Ground", new HostMeshObject(MakePlaneMesh(100, 50, 2, 3)));
        ground->SetWireColor(0x00112233);
        Matrix3 tm(1);
        tm.SetTrans(Point3(1, 2, 3));
        ground->SetNodeTM(tm);
        HostNode* helper = core.AddNode(L"Helper", new HostHelperObject());
        HostNode* child = core.AddNode(L"Child", new HostMeshObject(MakeBoxMesh(1, 2, 3)));
        helper->AttachChild(child);
        core.DeleteNode(core.AddNode(L"Gone", nullptr));
    }

    // Every node as "name handle parent wire" lines, in handle order.
    std::string Describe()
    {
        std::string text;
        for (const auto& [handle, node] : core.Nodes()) {
            std::wstring name = node->GetName();
            text += std::string(name.begin(), name.end()) + " " + std::to_string(handle) + " " +
                    std::to_string(node->Parent() ? node->Parent()->GetHandle() : 999) + " " +
                    std::to_string(node->GetWireColor()) + " " +
                    std::to_string(node->GetObjectRef() ? node->GetObjectRef()->ClassID().PartA() : 0) + "\n";
        }
        return text;
    }

    // A folder of this test's own: runs of the suite side by side must not share the file.
    ScriptTestFolder folder;
    HostCore core;
    std::string path;
    const ObjectFactory factory = SceneObjectFactory(nullptr);
};

TEST_F(SceneFile, RoundTripKeepsNodesTreeTransformsAndMeshes)
{
    SaveScene(core, path);
    const std::string before = Describe();
    const ULONG nextHandle = core.NextHandle();
    core.DeleteAllNodes();
    LoadScene(core, path, factory);
    EXPECT_EQ(Describe(), before);
    // Siblings keep their order (the order a pick pass and a redraw visit them in).
    ASSERT_EQ(core.Root()->NumberOfChildren(), 2);
    EXPECT_STREQ(core.Root()->GetChildNode(0)->GetName(), L"Ground");
    EXPECT_STREQ(core.Root()->GetChildNode(1)->GetName(), L"Helper");
    HostNode* ground = core.FindNode(L"Ground");
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->GetNodeTM(0).GetTrans(), Point3(1, 2, 3));
    Mesh& mesh = static_cast<HostMeshObject*>(ground->GetObjectRef())->GetMesh();
    const Mesh expected = MakePlaneMesh(100, 50, 2, 3);
    ASSERT_EQ(mesh.getNumVerts(), expected.getNumVerts());
    ASSERT_EQ(mesh.getNumFaces(), expected.getNumFaces());
    for (int v = 0; v < mesh.getNumVerts(); ++v) EXPECT_EQ(mesh.verts[v], expected.verts[v]);
    for (int f = 0; f < mesh.getNumFaces(); ++f) EXPECT_EQ(mesh.faces[f].v[2], expected.faces[f].v[2]);
    // New nodes never take a handle that was handed out before the save.
    EXPECT_EQ(core.AddNode(L"New", nullptr)->GetHandle(), nextHandle);
}

TEST_F(SceneFile, EveryTruncationFailsAndKeepsTheOpenScene)
{
    SaveScene(core, path);
    const std::vector<uint8_t> bytes = ReadFile(path);
    core.AddNode(L"OnlyInTheOpenScene", nullptr);
    const std::string open = Describe();
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        WriteFile(path, std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(cut)));
        EXPECT_THROW(LoadScene(core, path, factory), SceneFileError) << "cut at " << cut;
        ASSERT_EQ(Describe(), open) << "cut at " << cut;
    }
}

TEST_F(SceneFile, DamagedFilesFailWithAReason)
{
    SaveScene(core, path);
    const std::vector<uint8_t> good = ReadFile(path);
    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> damage;
    };
    const Case cases[] = {
        {"not a scene", [](std::vector<uint8_t>& b) { b[0] ^= 0xFF; }},
        {"outer length beyond the file", [](std::vector<uint8_t>& b) { b[5] = 0x7F; }},
        {"bytes after the scene", [](std::vector<uint8_t>& b) { b.push_back(0); }},
        {"an unknown object class",
         [](std::vector<uint8_t>& b) {
             // The first class id word of the host mesh class, 0x7E5A0001.
             const uint8_t word[] = {0x01, 0x00, 0x5A, 0x7E};
             const auto at = std::search(b.begin(), b.end(), std::begin(word), std::end(word));
             ASSERT_NE(at, b.end());
             *at = 0x99;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = good;
        c.damage(bytes);
        WriteFile(path, bytes);
        try {
            LoadScene(core, path, factory);
            ADD_FAILURE() << "loaded";
        } catch (const SceneFileError& error) {
            EXPECT_STRNE(error.what(), "");
        }
        EXPECT_NE(core.FindNode(L"Ground"), nullptr);
    }
}

// One node holding `objects` helper objects, each naming its class `classes` times.
std::vector<uint8_t> SceneOfOneNode(int objects, int classes)
{
    HostHelperObject helper;
    const uint32_t classWords[3] = {static_cast<uint32_t>(helper.SuperClassID()),
                                    static_cast<uint32_t>(helper.ClassID().PartA()),
                                    static_cast<uint32_t>(helper.ClassID().PartB())};
    const uint32_t version = 1;
    const uint32_t handle = 5;
    ChunkWriter out;
    ULONG written = 0;
    out.BeginChunk(0x5644);
    out.BeginChunk(0x0001);
    out.Write(&version, sizeof version, &written);
    out.EndChunk();
    out.BeginChunk(0x0010);
    out.BeginChunk(0x0011);
    out.Write(&handle, sizeof handle, &written);
    out.EndChunk();
    for (int o = 0; o < objects; ++o) {
        out.BeginChunk(0x0020);
        for (int c = 0; c < classes; ++c) {
            out.BeginChunk(0x0021);
            out.Write(classWords, sizeof classWords, &written);
            out.EndChunk();
        }
        out.EndChunk();
    }
    out.EndChunk();
    out.EndChunk();
    return out.TakeBytes();
}

// A second object in a node, or a second class in an object, used to delete the first object while the post-load
// callback it had registered still pointed at it (found by fuzz_scene_file with the scatter object).
TEST_F(SceneFile, NodeWithASecondObjectOrClassFails)
{
    struct Case {
        int objects;
        int classes;
        bool loads;
    };
    const Case cases[] = {{1, 1, true}, {2, 1, false}, {1, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.objects << " objects of " << c.classes << " classes");
        WriteFile(path, SceneOfOneNode(c.objects, c.classes));
        if (c.loads) {
            LoadScene(core, path, factory);
            ASSERT_EQ(core.Nodes().size(), 1u);
        } else {
            EXPECT_THROW(LoadScene(core, path, factory), SceneFileError);
        }
    }
}

TEST_F(SceneFile, MissingFileFails)
{
    EXPECT_THROW(LoadScene(core, path + ".absent", factory), SceneFileError);
}

TEST(ChunkStream, NestedChunksFrameTheirPayloads)
{
    ChunkWriter writer;
    ULONG written = 0;
    writer.BeginChunk(0x10);
    writer.BeginChunk(0x11);
    EXPECT_EQ(writer.Write("abc", 3, &written), IO_OK);
    EXPECT_EQ(written, 3u);
    writer.EndChunk();
    writer.EndChunk();
    const std::vector<uint8_t> expected = {0x10, 0, 9, 0, 0, 0, 0x11, 0, 3, 0, 0, 0, 'a', 'b', 'c'};
    EXPECT_EQ(writer.Bytes(), expected);

    ChunkReader reader(writer.Bytes());
    ASSERT_EQ(reader.OpenChunk(), IO_OK);
    EXPECT_EQ(reader.CurChunkID(), 0x10);
    EXPECT_EQ(reader.CurChunkLength(), 9u);
    ASSERT_EQ(reader.OpenChunk(), IO_OK);
    char text[8] = {};
    ULONG read = 0;
    EXPECT_EQ(reader.Read(text, 8, &read), IO_ERROR);
    EXPECT_EQ(read, 3u);
    EXPECT_STREQ(text, "abc");
    EXPECT_EQ(reader.OpenChunk(), IO_END);
    reader.CloseChunk();
    EXPECT_EQ(reader.OpenChunk(), IO_END);
    reader.CloseChunk();
    EXPECT_EQ(reader.OpenChunk(), IO_END);
    EXPECT_EQ(writer.Write("x", 1, &written), IO_ERROR);
}

TEST(ChunkStream, HeaderClaimingMoreThanItsParentIsAFault)
{
    const std::vector<uint8_t> bytes = {0x10, 0, 8, 0, 0, 0, 0x11, 0, 9, 0, 0, 0, 1, 2};
    ChunkReader reader(bytes);
    ASSERT_EQ(reader.OpenChunk(), IO_OK);
    EXPECT_EQ(reader.OpenChunk(), IO_ERROR);
    EXPECT_FALSE(reader.Fault().empty());
}

} // namespace
} // namespace verdigo::host
