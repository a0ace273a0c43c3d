#include "io/scene_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <limits>
#include <set>

#include "io/chunk_stream.h"
#include "scene/mesh_object.h"
#include "scene/object_classes.h"
#include "scene/primitives.h"
#include "crafted_scene.h"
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
    SaveSceneFile(core, path);
    const std::string before = Describe();
    const ULONG nextHandle = core.NextHandle();
    core.DeleteAllNodes();
    LoadScene(core, path, factory);
    EXPECT_EQ(Describe(), before);
    // Siblings keep their order (the order a pick pass and a redraw visit them in).
    ASSERT_EQ(core.Root()->NumberOfChildren(), 2);
    EXPECT_STREQ(core.Root()->GetChildNode(0)->GetName(), L"Ground");
    EXPECT_STREQ(core.Root()->GetChildNode(1)->GetName(), L"Helper");
    EXPECT_EQ(core.Root()->GetChildNode(2), nullptr);
    EXPECT_EQ(core.Root()->GetChildNode(-1), nullptr);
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
    SaveSceneFile(core, path);
    const std::vector<uint8_t> bytes = ReadFile(path);
    core.AddNode(L"OnlyInTheOpenScene", nullptr);
    const std::string open = Describe();
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        WriteFile(path, std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(cut)));
        EXPECT_THROW(LoadScene(core, path, factory), SceneFileError) << "cut at " << cut;
        ASSERT_EQ(Describe(), open) << "cut at " << cut;
    }
}

// Node 5 holding helper objects (which have no parameter block), each made of the chunks listed for it, in that
// order: a class chunk names the helper's class, any other holds one word.
std::vector<uint8_t> SceneOfHelperObjects(const std::vector<std::vector<WORD>>& objects)
{
    HostHelperObject helper;
    const std::vector<uint32_t> classWords = {static_cast<uint32_t>(helper.SuperClassID()),
                                              static_cast<uint32_t>(helper.ClassID().PartA()),
                                              static_cast<uint32_t>(helper.ClassID().PartB())};
    CraftedScene scene;
    scene.Begin(CraftedScene::kNode);
    scene.U32(CraftedScene::kHandle, 5);
    for (const std::vector<WORD>& chunks : objects) {
        scene.Begin(CraftedScene::kObject);
        for (const WORD id : chunks) {
            if (id == CraftedScene::kClass) {
                scene.Words(id, classWords);
            } else {
                scene.U32(id, 0);
            }
        }
        scene.End();
    }
    scene.End();
    return scene.Finish();
}

TEST_F(SceneFile, DamagedFilesFailWithAReason)
{
    SaveSceneFile(core, path);
    const std::vector<uint8_t> good = ReadFile(path);
    const std::string notAScene = "not a scene file: " + path;
    const std::string text = "Name:\tcat\nUmask:\t0022\n";   // its first six bytes claim 154821997 bytes
    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> damage;
        std::string reason;   // the start of the error's text
    };
    const Case cases[] = {
        {"another first byte", [](std::vector<uint8_t>& b) { b[0] ^= 0xFF; }, notAScene},
        {"another second byte", [](std::vector<uint8_t>& b) { b[1] ^= 0xFF; }, notAScene},
        {"a text file", [&](std::vector<uint8_t>& b) { b.assign(text.begin(), text.end()); }, notAScene},
        {"an empty file", [](std::vector<uint8_t>& b) { b.clear(); }, notAScene},
        // The scene chunk's id with a header one byte short, and with the whole header.
        {"a header cut short", [](std::vector<uint8_t>& b) { b.resize(kChunkHeaderBytes - 1); }, notAScene},
        {"a header alone",
         [](std::vector<uint8_t>& b) {
             b.resize(kChunkHeaderBytes);
             std::fill(b.begin() + 2, b.end(), 0);
         },
         "the format version is missing"},
        {"outer length beyond the file", [](std::vector<uint8_t>& b) { b[5] = 0x7F; }, "chunk 22084 at byte 0 claims "},
        {"bytes after the scene", [](std::vector<uint8_t>& b) { b.push_back(0); },
         "a chunk header is cut off at byte "},
        {"an unknown object class",
         [](std::vector<uint8_t>& b) {
             // The first class id word of the host mesh class, 0x7E5A0001.
             const uint8_t word[] = {0x01, 0x00, 0x5A, 0x7E};
             const auto at = std::search(b.begin(), b.end(), std::begin(word), std::end(word));
             ASSERT_NE(at, b.end());
             *at = 0x99;
         },
         "an object of unknown class "},
        {"a parameter block before its object's class",
         [](std::vector<uint8_t>& b) { b = SceneOfHelperObjects({{CraftedScene::kReference0, CraftedScene::kClass}}); },
         "object data comes before its class"},
        {"a parameter block for an object of a class without one",
         [](std::vector<uint8_t>& b) { b = SceneOfHelperObjects({{CraftedScene::kClass, CraftedScene::kReference0}}); },
         "an object without a parameter block gives one"},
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
            EXPECT_EQ(std::string(error.what()).rfind(c.reason, 0), 0u) << error.what();
        }
        EXPECT_NE(core.FindNode(L"Ground"), nullptr);
    }
}

// One node holding `objects` helper objects, each naming its class `classes` times.
std::vector<uint8_t> SceneOfOneNode(int objects, int classes)
{
    return SceneOfHelperObjects(std::vector<std::vector<WORD>>(static_cast<size_t>(objects),
                                                               std::vector<WORD>(static_cast<size_t>(classes),
                                                                                 CraftedScene::kClass)));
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

// Node 5 with a helper object, naming handle 6 after the object, and another node 5 beside it: the first, made as 5
// and filed under 6, would leave two nodes answering to 5, and deleting one would free the other while the tree
// still held it.
std::vector<uint8_t> SceneWithAHandleAgainAfterTheObject()
{
    HostHelperObject helper;
    CraftedScene scene;
    scene.Begin(CraftedScene::kNode);
    scene.U32(CraftedScene::kHandle, 5);
    scene.Begin(CraftedScene::kObject);
    scene.Words(CraftedScene::kClass, {static_cast<uint32_t>(helper.SuperClassID()),
                                       static_cast<uint32_t>(helper.ClassID().PartA()),
                                       static_cast<uint32_t>(helper.ClassID().PartB())});
    scene.End();
    scene.U32(CraftedScene::kHandle, 6);
    scene.End();
    scene.Begin(CraftedScene::kNode);
    scene.U32(CraftedScene::kHandle, 5);
    scene.End();
    return scene.Finish();
}

// Each chunk that the format holds once where it stands is refused when given again: a reader that kept the last
// (or appended) would build another scene than the one the file's first chunk describes.
TEST_F(SceneFile, AChunkGivenTwiceIsRefusedAndKeepsTheOpenScene)
{
    SaveSceneFile(core, path);
    const std::vector<uint8_t> good = ReadFile(path);
    const std::string open = Describe();
    using C = CraftedScene;
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* reason;
    } cases[] = {
        {"the format version", GivenTwice(good, {C::kVersion}), "the scene gives its format version twice"},
        {"the next handle", GivenTwice(good, {C::kNextHandle}), "the scene gives its next handle twice"},
        {"a handle", GivenTwice(good, {C::kNode, C::kHandle}), "a node gives its handle twice"},
        {"a handle naming another node after the object", SceneWithAHandleAgainAfterTheObject(),
         "a node gives its handle twice"},
        {"a parent", GivenTwice(good, {C::kNode, C::kParent}), "a node gives its parent twice"},
        {"a name", GivenTwice(good, {C::kNode, C::kName}), "a node gives its name twice"},
        {"a transform", GivenTwice(good, {C::kNode, C::kNodeTM}), "a node gives its transform twice"},
        {"an object offset", GivenTwice(good, {C::kNode, C::kObjectOffset}), "a node gives its object offset twice"},
        {"a wire colour", GivenTwice(good, {C::kNode, C::kWireColor}), "a node gives its wire colour twice"},
        {"an object", GivenTwice(good, {C::kNode, C::kObject}), "node 1 holds two objects"},
        {"a class", GivenTwice(good, {C::kNode, C::kObject, C::kClass}), "an object names its class twice"},
        {"an object's data", GivenTwice(good, {C::kNode, C::kObject, C::kObjectData}), "an object gives its data twice"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        WriteFile(path, row.bytes);
        try {
            LoadScene(core, path, factory);
            ADD_FAILURE() << "loaded";
        } catch (const SceneFileError& error) {
            EXPECT_STREQ(error.what(), row.reason);
        }
        EXPECT_EQ(Describe(), open);
    }
}

// Nodes of the given handles under the root, with a next-handle chunk of `namedNext` before or after them.
std::vector<uint8_t> SceneOfHandles(const std::vector<uint32_t>& handles, uint32_t namedNext, bool nextFirst)
{
    CraftedScene scene;
    if (nextFirst) scene.U32(CraftedScene::kNextHandle, namedNext);
    for (const uint32_t handle : handles) {
        scene.Begin(CraftedScene::kNode);
        scene.U32(CraftedScene::kHandle, handle);
        scene.End();
    }
    if (!nextFirst) scene.U32(CraftedScene::kNextHandle, namedNext);
    return scene.Finish();
}

std::set<ULONG> HandlesOf(const HostCore& core)
{
    std::set<ULONG> handles;
    for (const auto& [handle, node] : core.Nodes()) handles.insert(handle);
    return handles;
}

TEST(SceneFileHandles, StayUniqueWhateverTheFileSays)
{
    const uint32_t last = kLastNodeHandle;
    const struct {
        std::vector<uint32_t> handles;
        uint32_t namedNext;
        bool nextFirst;
        HandleCounter next;
        int madeBefore = 0;  // nodes the session made before the load: the load never lowers the counter
    } cases[] = {
        {{1, 2, 3}, 1, false, 4},
        {{1, 2, 3}, 1, true, 4},
        {{3, 1, 2}, 3, false, 4},
        {{5}, 5, false, 6},
        {{5}, 6, false, 6},
        {{5}, 7, true, 7},
        {{5}, 0, false, 6},
        {{last - 1}, 2, false, last},
        {{last}, 1, false, HandleCounter(last) + 1},
        {{5}, last, false, HandleCounter(last) + 1},  // the last named as the next: none left
        {{1, 2}, 3, false, 11, 10},
    };
    ScriptTestFolder folder;
    const std::string path = folder.Path("handles.vsc");
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << "first handle " << row.handles[0] << ", named next " << row.namedNext
                                        << (row.nextFirst ? " first" : " last"));
        std::set<ULONG> live(row.handles.begin(), row.handles.end());
        HandleCounter next = 0;
        {
            HostCore core;   // each row's own: the counter never goes back within a session
            for (int made = 0; made < row.madeBefore; ++made) core.AddNode(L"Earlier", nullptr);
            WriteFile(path, SceneOfHandles(row.handles, row.namedNext, row.nextFirst));
            LoadScene(core, path, SceneObjectFactory(nullptr));
            EXPECT_EQ(core.NextHandle(), row.next);
            // Nodes go in until the handles run out; none takes a live handle or the root's.
            for (HandleCounter expected = row.next; expected <= std::min<HandleCounter>(row.next + 1, last);
                 ++expected) {
                const ULONG handle = core.AddNode(L"New", nullptr)->GetHandle();
                EXPECT_EQ(handle, expected);
                EXPECT_TRUE(live.insert(handle).second) << handle << " was live";
            }
            if (row.next + 1 >= last) {
                EXPECT_THROW(core.AddNode(L"Refused", new HostHelperObject()), NodeHandlesExhausted);
                EXPECT_EQ(core.FindNode(L"Refused"), nullptr);
            }
            next = core.NextHandle();
            SaveSceneFile(core, path);
        }
        // What is saved loads again with the same handles, and handles go on after them.
        HostCore reloaded;
        LoadScene(reloaded, path, SceneObjectFactory(nullptr));
        EXPECT_EQ(HandlesOf(reloaded), live);
        EXPECT_EQ(reloaded.NextHandle(), next);
    }
}

// Once the last handle is taken, the scene saves with none left, and so it loads, even when the node that took the
// last one is gone: an object may still name that handle, and a new node must not answer to it.
TEST(SceneFileHandles, AnExhaustedCounterReloadsExhausted)
{
    ScriptTestFolder folder;
    const std::string path = folder.Path("exhausted.vsc");
    WriteFile(path, SceneOfHandles({5, kLastNodeHandle}, 1, false));
    {
        HostCore core;
        LoadScene(core, path, SceneObjectFactory(nullptr));
        core.DeleteNode(static_cast<HostNode*>(core.GetINodeByHandle(kLastNodeHandle)));
        ASSERT_EQ(core.NextHandle(), HandleCounter(kLastNodeHandle) + 1);
        SaveSceneFile(core, path);
    }
    HostCore reloaded;
    LoadScene(reloaded, path, SceneObjectFactory(nullptr));
    EXPECT_EQ(HandlesOf(reloaded), std::set<ULONG>{5});
    EXPECT_EQ(reloaded.NextHandle(), HandleCounter(kLastNodeHandle) + 1);
    EXPECT_THROW(reloaded.AddNode(L"Refused", new HostHelperObject()), NodeHandlesExhausted);
}

// A mesh's chunks as a loader meets them: vertex chunks of the given points and face chunks of the given corners.
struct MeshChunk {
    std::vector<Point3> verts;
    std::vector<DWORD> corners;   // used when `verts` is empty
};

std::vector<uint8_t> MeshChunks(const std::vector<MeshChunk>& chunks)
{
    ChunkWriter out;
    ULONG written = 0;
    for (const MeshChunk& chunk : chunks) {
        const bool verts = !chunk.verts.empty();
        const auto count = static_cast<uint32_t>(verts ? chunk.verts.size() : chunk.corners.size() / 3);
        out.BeginChunk(verts ? 0x0100 : 0x0110);
        out.Write(&count, sizeof count, &written);
        if (verts) out.Write(chunk.verts.data(), static_cast<ULONG>(count * sizeof(Point3)), &written);
        if (!verts) out.Write(chunk.corners.data(), static_cast<ULONG>(count * 3 * sizeof(DWORD)), &written);
        out.EndChunk();
    }
    return out.TakeBytes();
}

// Faces are checked against the vertices the mesh ends with (a vertex chunk may come again after them, and a face
// chunk too: the last of each kind stands for the mesh), and every vertex is finite, so that what loads also saves a
// file that loads.
TEST(MeshObjectLoad, FacesNameTheFinalVerticesAndVerticesAreFinite)
{
    const std::vector<Point3> three = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const std::vector<Point3> two = {{0, 0, 0}, {1, 0, 0}};
    const float largest = std::numeric_limits<float>::max();
    const struct {
        const char* name;
        std::vector<MeshChunk> chunks;
        bool loads;
    } cases[] = {
        {"faces on three vertices", {{three, {}}, {{}, {0, 1, 2}}}, true},
        {"a face naming the fourth of three", {{three, {}}, {{}, {0, 1, 3}}}, false},
        {"a face naming the fourth of three first", {{three, {}}, {{}, {3, 1, 2}}}, false},
        {"a face naming the fourth of three second", {{three, {}}, {{}, {0, 3, 2}}}, false},
        {"fewer vertices after the faces", {{three, {}}, {{}, {0, 1, 2}}, {two, {}}}, false},
        {"more vertices after the faces", {{two, {}}, {{}, {0, 1, 2}}, {three, {}}}, true},
        {"faces again, the last naming the fourth of three", {{three, {}}, {{}, {0, 1, 2}}, {{}, {0, 1, 3}}}, false},
        {"faces again, the first naming the fourth of three", {{three, {}}, {{}, {0, 1, 3}}, {{}, {0, 1, 2}}}, true},
        {"the largest float", {{{{largest, -largest, 0}, {1, 0, 0}, {0, 1, 0}}, {}}}, true},
        {"an infinite vertex", {{{{0, 0, 0}, {INFINITY, 0, 0}, {0, 1, 0}}, {}}}, false},
        {"a NaN vertex", {{{{0, 0, 0}, {1, 0, 0}, {0, 0, NAN}}, {}}}, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        ChunkReader reader(MeshChunks(row.chunks));
        HostMeshObject mesh;
        EXPECT_EQ(mesh.Load(&reader), row.loads ? IO_OK : IO_ERROR);
    }
}

// A crafted scene whose mesh holds a NaN vertex is refused whole, with a reason.
TEST_F(SceneFile, AMeshWithANaNVertexIsRefused)
{
    Mesh mesh = MakeBoxMesh(1, 1, 1);
    mesh.verts[3].y = NAN;
    core.AddNode(L"Damaged", new HostMeshObject(mesh));
    SaveSceneFile(core, path);
    try {
        LoadScene(core, path, factory);
        ADD_FAILURE() << "loaded";
    } catch (const SceneFileError& error) {
        EXPECT_STREQ(error.what(), "an object's data is damaged");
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
