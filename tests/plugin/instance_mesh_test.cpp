// The combined mesh: every instance's source mesh placed by its transform, in the owner node's space.
#include <memory>

#include "store_fixture.h"

namespace verdigo::test {

namespace {

// The 2 x 4 x 3 box of StoreTest::AddSource: 8 vertices, 12 faces.
const int kBoxVerts = 8;
const int kBoxFaces = 12;

struct MeshDeleter {
    void operator()(Mesh* mesh) const { delete mesh; }
};
using MeshPtr = std::unique_ptr<Mesh, MeshDeleter>;

// A source that claims more vertices and faces than it holds, as a huge source would (its arrays stay empty, so
// only the counts matter).
class HugeSourceObject : public GeomObject {
public:
    explicit HugeSourceObject(int count) : count_(count) {}
    Class_ID ClassID() override { return Class_ID(0x7E5A00FF, 1); }
    int CanConvertToType(Class_ID type) override { return type == triObjectClassID; }
    Object* ConvertToType(TimeValue, Class_ID) override
    {
        TriObject* tri = CreateNewTriObject();
        tri->mesh.numVerts = count_;
        tri->mesh.numFaces = count_;
        return tri;
    }

private:
    int count_;
};

class InstanceMeshTest : public StoreTest {
protected:
    MeshPtr Build(INode* owner)
    {
        BOOL needDelete = FALSE;
        MeshPtr mesh(object->BuildInstanceMesh(0, owner, needDelete));
        EXPECT_TRUE(needDelete);
        return mesh;
    }
    InstanceRecord Scaled(const Point3& at, float scale, int source = 0)
    {
        InstanceRecord record = InstanceAt(at, source);
        record.tm = ScaleMatrix(Point3(scale, scale, scale)) * TransMatrix(at);
        return record;
    }
};

TEST_F(InstanceMeshTest, NoInstancesOrNoSourcesGiveAnEmptyMesh)
{
    EXPECT_EQ(Build(node)->getNumVerts(), 0);
    object->AddInstance(InstanceAt(Point3(0, 0, 0)));
    const MeshPtr mesh = Build(node);
    EXPECT_EQ(mesh->getNumVerts(), 0);
    EXPECT_EQ(mesh->getNumFaces(), 0);
}

TEST_F(InstanceMeshTest, TwoInstancesOfOneSourceOffsetTheSecondCopy)
{
    AddSource(L"Rock");
    object->AddInstance(InstanceAt(Point3(10, 0, 0)));
    object->AddInstance(InstanceAt(Point3(30, 0, 0)));
    const MeshPtr mesh = Build(nullptr);
    ASSERT_EQ(mesh->getNumVerts(), 2 * kBoxVerts);
    ASSERT_EQ(mesh->getNumFaces(), 2 * kBoxFaces);
    for (int f = 0; f < kBoxFaces; ++f) {
        for (int k = 0; k < 3; ++k) EXPECT_EQ(mesh->faces[kBoxFaces + f].v[k], mesh->faces[f].v[k] + kBoxVerts);
        EXPECT_EQ(mesh->faces[kBoxFaces + f].flags, mesh->faces[f].flags);
        EXPECT_EQ(mesh->faces[kBoxFaces + f].smGroup, mesh->faces[f].smGroup);
    }
    for (int v = 0; v < kBoxVerts; ++v) EXPECT_EQ(mesh->verts[kBoxVerts + v], mesh->verts[v] + Point3(20, 0, 0));
    EXPECT_EQ(mesh->getNumTVerts(), 0) << "no source is mapped";
    EXPECT_EQ(mesh->getNumTVFaces(), 0);
}

TEST_F(InstanceMeshTest, FaceFlagsCopyEdgesSmoothingAndMaterialOnly)
{
    HostNode* source = AddSource(L"Rock");
    Mesh& sourceMesh = static_cast<HostMeshObject*>(source->GetObjectRef())->GetMesh();
    sourceMesh.faces[0].flags = EDGE_A | EDGE_C | 0x0040 | (7u << FACE_MATID_SHIFT);
    sourceMesh.faces[0].smGroup = 5;
    object->AddInstance(InstanceAt(Point3(0, 0, 0)));
    const MeshPtr mesh = Build(nullptr);
    EXPECT_EQ(mesh->faces[0].flags, EDGE_A | EDGE_C | (7u << FACE_MATID_SHIFT));
    EXPECT_EQ(mesh->faces[0].smGroup, 5u);
}

TEST_F(InstanceMeshTest, DeletedSourceLeavesNoGap)
{
    AddSource(L"Rock");
    HostNode* gone = AddSource(L"Bush");
    object->AddInstance(InstanceAt(Point3(0, 0, 0), 0));
    object->AddInstance(InstanceAt(Point3(50, 0, 0), 1));
    object->AddInstance(InstanceAt(Point3(100, 0, 0), 0));
    // Records a damaged scene keeps: slots before the first and from the count of slots on.
    for (int slot : {-1, 2, 7}) object->AddInstance(InstanceAt(Point3(0, 0, 0), slot));
    core.DeleteNode(gone);
    const MeshPtr mesh = Build(nullptr);
    ASSERT_EQ(mesh->getNumVerts(), 2 * kBoxVerts);
    EXPECT_EQ(mesh->verts[kBoxVerts], mesh->verts[0] + Point3(100, 0, 0)) << "the third instance follows the first";
}

TEST_F(InstanceMeshTest, MixedMappedAndUnmappedSources)
{
    HostNode* mapped = AddSource(L"Mapped");
    AddSource(L"Plain");
    Mesh& m = static_cast<HostMeshObject*>(mapped->GetObjectRef())->GetMesh();
    const Point3 uvw[3] = {Point3(0.1f, 0.2f, 0), Point3(0.9f, 0.3f, 0), Point3(0.4f, 0.8f, 0.5f)};
    m.setNumTVerts(3);
    for (int k = 0; k < 3; ++k) m.setTVert(k, uvw[k]);
    m.setNumTVFaces(kBoxFaces);
    for (int f = 0; f < kBoxFaces; ++f) m.tvFace[f].setTVerts(0, 1, 2);
    object->AddInstance(InstanceAt(Point3(0, 0, 0), 1));
    object->AddInstance(InstanceAt(Point3(0, 0, 0), 0));
    object->AddInstance(InstanceAt(Point3(0, 0, 0), 0));

    const MeshPtr mesh = Build(nullptr);
    ASSERT_EQ(mesh->getNumTVFaces(), 3 * kBoxFaces);
    EXPECT_EQ(mesh->getNumTVerts(), 6) << "only the mapped instances bring texture vertices";
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(mesh->tvFace[0].t[k], 0u) << "the unmapped copy points at texture vertex 0";
        EXPECT_EQ(mesh->tvFace[kBoxFaces].t[k], static_cast<DWORD>(k));
        EXPECT_EQ(mesh->tvFace[2 * kBoxFaces].t[k], static_cast<DWORD>(k + 3));
        EXPECT_EQ(mesh->tVerts[k], uvw[k]) << "each mapped copy brings the source's own values";
        EXPECT_EQ(mesh->tVerts[k + 3], uvw[k]);
    }
}

TEST_F(InstanceMeshTest, SourceWhoseTextureFacesCoverOnlySomeFacesCountsAsUnmapped)
{
    HostNode* source = AddSource(L"HalfMapped");
    Mesh& m = static_cast<HostMeshObject*>(source->GetObjectRef())->GetMesh();
    m.setNumTVerts(3);
    m.setNumTVFaces(kBoxFaces / 2);
    for (int f = 0; f < kBoxFaces / 2; ++f) m.tvFace[f].setTVerts(0, 1, 2);
    object->AddInstance(InstanceAt(Point3(0, 0, 0)));

    const MeshPtr mesh = Build(nullptr);
    EXPECT_EQ(mesh->getNumFaces(), kBoxFaces);
    EXPECT_EQ(mesh->getNumTVerts(), 0);
    EXPECT_EQ(mesh->getNumTVFaces(), 0);
}

TEST_F(InstanceMeshTest, InstanceScaleAppliesAboutItsPositionSourceNodeScaleDoesNot)
{
    HostNode* source = AddSource(L"Rock");
    source->SetNodeTM(ScaleMatrix(Point3(5, 5, 5)) * TransMatrix(Point3(0, 0, 99)));
    object->AddInstance(InstanceAt(Point3(10, 20, 0)));
    object->AddInstance(Scaled(Point3(10, 20, 0), 2.0f));
    const MeshPtr mesh = Build(nullptr);
    const Mesh& sourceMesh = static_cast<HostMeshObject*>(source->GetObjectRef())->GetMesh();
    for (int v = 0; v < kBoxVerts; ++v) {
        EXPECT_EQ(mesh->verts[v], sourceMesh.verts[v] + Point3(10, 20, 0));
        EXPECT_EQ(mesh->verts[kBoxVerts + v], sourceMesh.verts[v] * 2.0f + Point3(10, 20, 0));
    }
}

TEST_F(InstanceMeshTest, MovingTheOwnerMovesTheMeshTheOtherWayInItsSpace)
{
    AddSource(L"Rock");
    object->AddInstance(InstanceAt(Point3(10, 20, 0)));
    const MeshPtr world = Build(nullptr);
    node->SetNodeTM(TransMatrix(Point3(100, 0, 0)));
    const MeshPtr local = Build(node);
    for (int v = 0; v < kBoxVerts; ++v) EXPECT_EQ(local->verts[v], world->verts[v] - Point3(100, 0, 0));
}

TEST_F(InstanceMeshTest, MeshLiesInTheSpaceOfTheOwnersObjectOffset)
{
    AddSource(L"Rock");
    object->AddInstance(InstanceAt(Point3(10, 20, 0)));
    const MeshPtr world = Build(nullptr);
    // The object sits 5 units up and turned a quarter about Z inside its node, which stands at x = 100.
    node->SetNodeTM(TransMatrix(Point3(100, 0, 0)));
    node->SetObjectOffset(Matrix3(Point3(0, 1, 0), Point3(-1, 0, 0), Point3(0, 0, 1), Point3(0, 0, 5)));
    const MeshPtr local = Build(node);
    for (int v = 0; v < kBoxVerts; ++v) {
        // World (x, y, z) is object (y, 100 - x, z - 5): the inverse of the offset's turn after the node's move.
        const Point3 w = world->verts[v];
        EXPECT_EQ(local->verts[v], Point3(w.y, 100.0f - w.x, w.z - 5.0f)) << "vertex " << v;
    }
}

TEST_F(InstanceMeshTest, ConversionAnswersTriAndDefaultClassesOnly)
{
    AddSource(L"Rock");
    object->AddInstance(InstanceAt(Point3(0, 0, 0)));
    EXPECT_TRUE(object->CanConvertToType(triObjectClassID));
    EXPECT_TRUE(object->CanConvertToType(defObjectClassID));
    EXPECT_FALSE(object->CanConvertToType(Class_ID(0x1234, 0)));
    EXPECT_EQ(object->ConvertToType(0, Class_ID(0x1234, 0)), nullptr);
    for (const Class_ID id : {triObjectClassID, defObjectClassID}) {
        Object* converted = object->ConvertToType(0, id);
        ASSERT_NE(converted, nullptr);
        EXPECT_EQ(static_cast<TriObject*>(converted)->GetMesh().getNumVerts(), kBoxVerts);
        converted->DeleteThis();
    }
    object->instances.clear();
    Object* empty = object->ConvertToType(0, triObjectClassID);
    EXPECT_EQ(static_cast<TriObject*>(empty)->GetMesh().getNumVerts(), 0);
    empty->DeleteThis();
}

// The smallest source a mesh can hold, one vertex and one face on it alone, converts whole: one vertex and one face.
TEST_F(InstanceMeshTest, ASourceOfOneVertexAndOneDegenerateFaceConvertsWhole)
{
    Mesh point;
    point.setNumVerts(1);
    point.setNumFaces(1);
    point.verts[0] = Point3(1, 2, 3);
    point.faces[0].setVerts(0, 0, 0);
    object->sourceHandles.push_back(AddNode(L"Point", new HostMeshObject(point))->GetHandle());
    object->AddInstance(InstanceAt(Point3(10, 0, 0)));
    Object* converted = object->ConvertToType(0, triObjectClassID);
    ASSERT_NE(converted, nullptr);
    const Mesh& mesh = static_cast<TriObject*>(converted)->GetMesh();
    ASSERT_EQ(mesh.getNumVerts(), 1);
    ASSERT_EQ(mesh.getNumFaces(), 1);
    EXPECT_EQ(mesh.verts[0], Point3(11, 2, 3));
    for (int k = 0; k < 3; ++k) EXPECT_EQ(mesh.faces[0].v[k], 0u);
    converted->DeleteThis();
}

TEST_F(InstanceMeshTest, RenderMeshIsAlwaysTheCallersToDelete)
{
    AddSource(L"Rock");
    object->AddInstance(InstanceAt(Point3(0, 0, 0)));
    View view;
    BOOL needDelete = FALSE;
    MeshPtr mesh(object->GetRenderMesh(0, node, view, needDelete));
    EXPECT_TRUE(needDelete);
    EXPECT_EQ(mesh->getNumFaces(), kBoxFaces);
}

TEST_F(InstanceMeshTest, StaleOwnerHandleIsDroppedAndTheTreeSearchedAgain)
{
    EXPECT_EQ(object->FindOwnerNode(), node);
    EXPECT_EQ(object->ownerHandle, node->GetHandle());

    HostNode* other = AddNode(L"Other", new HostMeshObject(host::MakeBoxMesh(1, 1, 1)));
    object->ownerHandle = other->GetHandle(); // now holds another object
    EXPECT_EQ(object->FindOwnerNode(), node);
    EXPECT_EQ(object->ownerHandle, node->GetHandle());

    object->ownerHandle = 9999; // no such node
    EXPECT_EQ(object->FindOwnerNode(), node);

    VerdigoToolObject* loose = CreateObject();
    EXPECT_EQ(loose->FindOwnerNode(), nullptr);
    EXPECT_EQ(loose->ownerHandle, 0u);
    loose->DeleteAllRefsFromMe();
    loose->DeleteThis();
}

// An object that several nodes hold answers with the first of them as a redraw meets them: pre-order, children in
// order (not the nearest to the root, nor the last child first).
TEST_F(InstanceMeshTest, TheOwnerOfASharedObjectIsItsFirstNodeInPreOrder)
{
    VerdigoToolObject* shared = CreateObject();
    HostNode* group = AddNode(L"Group", nullptr);
    HostNode* first = AddNode(L"First", shared);
    HostNode* second = AddNode(L"Second", shared);
    group->AttachChild(first);
    group->AttachChild(second);
    AddNode(L"Beside", shared);
    EXPECT_EQ(shared->FindOwnerNode(), first);
}

TEST_F(InstanceMeshTest, CopiesBeyondWhatAMeshCanCountGiveTheEmptyMesh)
{
    // Three copies: 3 x 2^30 wraps a 32-bit sum to a negative count, 3 x 1431655768 to the small positive 8.
    for (int count : {1 << 30, 1431655768}) {
        SCOPED_TRACE(count);
        HostNode* huge = AddNode(L"Huge", new HugeSourceObject(count));
        object->sourceHandles = {huge->GetHandle()};
        object->instances.assign(3, InstanceAt(Point3(0, 0, 0)));
        const MeshPtr mesh = Build(nullptr);
        EXPECT_EQ(mesh->getNumVerts(), 0);
        EXPECT_EQ(mesh->getNumFaces(), 0);
    }
}

// Copies a mesh can count but not make room for (the mesh's arrays fail as an exhausted heap would) give no mesh at
// all: the render mesh and the conversion are null, and so is that of an object using this one as its source, where
// an empty mesh would pass for the object's.
TEST_F(InstanceMeshTest, CopiesAMeshCannotMakeRoomForGiveNoMesh)
{
    // One copy of 200 million vertices: 2.4 GB of them, past the largest array a mesh makes.
    HostNode* huge = AddNode(L"Huge", new HugeSourceObject(200000000));
    object->sourceHandles = {huge->GetHandle()};
    object->AddInstance(InstanceAt(Point3(0, 0, 0)));
    VerdigoToolObject* user = CreateObject();
    AddNode(L"User", user);
    user->sourceHandles = {node->GetHandle()};
    user->AddInstance(InstanceAt(Point3(0, 0, 0)));
    const struct {
        const char* name;
        VerdigoToolObject* built;
    } cases[] = {{"the object", object}, {"an object using it as its source", user}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        BOOL needDelete = FALSE;
        EXPECT_EQ(row.built->BuildInstanceMesh(0, nullptr, needDelete), nullptr);
        View view;
        EXPECT_EQ(row.built->GetRenderMesh(0, nullptr, view, needDelete), nullptr);
        EXPECT_EQ(row.built->ConvertToType(0, triObjectClassID), nullptr);
        EXPECT_FALSE(row.built->buildingInstanceMesh);
    }
}

TEST_F(InstanceMeshTest, SourceChainsLeadingBackContributeNothing)
{
    AddSource(L"Rock");
    VerdigoToolObject* other = CreateObject();
    HostNode* otherNode = AddNode(L"Other", other);
    // This object uses the other one, which uses this one and the rock; this one also uses its own node.
    object->sourceHandles.push_back(otherNode->GetHandle());
    object->sourceHandles.push_back(node->GetHandle());
    other->sourceHandles = {node->GetHandle(), object->sourceHandles[0]};
    other->instances.push_back(InstanceAt(Point3(0, 0, 0), 0));
    other->instances.push_back(InstanceAt(Point3(0, 0, 0), 1));
    object->AddInstance(InstanceAt(Point3(0, 0, 0), 1));
    object->AddInstance(InstanceAt(Point3(0, 0, 0), 2));

    const MeshPtr mesh = Build(node);
    EXPECT_EQ(mesh->getNumVerts(), kBoxVerts) << "only the other object's rock arrives";
    EXPECT_FALSE(object->buildingInstanceMesh);
}

} // namespace

} // namespace verdigo::test
