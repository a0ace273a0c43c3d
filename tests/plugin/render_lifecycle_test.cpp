/*
 * Tests the render instance that the Verdigo geometry hands out for a render, and the RenderDriver
 * report built on it. frameBegin turns painted instance records into sub-instances, giving each
 * its id, stretched transform, material, first-sibling link and time. It registers the
 * parent-transform provider while those instances are created. It also acquires, keeps or deletes
 * the source render objects across frames. Each test builds a scene through the RenderTest fixture
 * (AddSource, AddPainted), gets an instance from NewInstance, drives frameBegin/frameEnd and
 * closes with EndRender. Several tests then check that the live counts of render objects and
 * instances are back where they started.
 */
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <sstream>

#include "render/render_driver.h"
#include "render/render_report.h"
#include "render_test_support.h"

namespace verdigo::test {
namespace {

using RenderLifecycle = RenderTest;

// A sub-instance's id is the index of its painted record, not a running count, so a skipped record
// leaves a hole in the numbering.
TEST_F(RenderLifecycle, SkippedInstanceLeavesAGapInIds)
{
    AddSource(L"A");
    // Kept so it can be deleted after painting, which leaves source slot 1 unresolvable while
    // records still point at it.
    HostNode* gone = AddSource(L"Gone");
    // The last two are records a damaged scene keeps: a slot before the first and the slot count itself.
    const int sources[] = {0, 0, 1, 0, 0, -1, 2};
    for (int i = 0; i < 7; ++i) AddPainted(Point3(static_cast<float>(i), 0, 0), sources[i]);
    // Deleting after the records are painted means the records keep index 1, and only the render
    // finds that slot empty.
    core.DeleteNode(gone);

    MPRenderInstance* ri = NewInstance();
    ri->frameBegin(0, &setup.core);
    ASSERT_EQ(ri->createdInstances.size(), 4u);
    // Records 2 (the deleted source), 5 (-1) and 6 (2, equal to the two-slot count) are dropped,
    // so the four records on source 0 keep their indices 0, 1, 3 and 4.
    const int expectedIds[] = {0, 1, 3, 4};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(ri->getSubInstance(i)->instanceID, expectedIds[i]);
        EXPECT_EQ(ri->createdInstances[static_cast<size_t>(i)].instanceIndex, expectedIds[i]);
        // The tag is -1 for every created sub-instance here.
        EXPECT_EQ(ri->getSubInstance(i)->instanceTag, -1);
    }
    EndRender(ri);
}

// y sheared over x by 0.5 and z scaled 3, followed by a rotation and a move that the stretch rows
// must not show.
Matrix3 ShearedNodeTM()
{
    Matrix3 shear(1);
    shear.SetRow(1, Point3(0.5f, 1, 0));
    return shear * ScaleMatrix(Point3(1, 1, 3)) * RotateXMatrix(0.3f) * TransMatrix(Point3(-4, 0, 9));
}

// The world transform of a node turned in its parent's xy plane under a parent with a non-uniform scale: sheared.
Matrix3 ChildOfAStretchedParentTM()
{
    // Rows (0.6, 0.8, 0) and (-0.8, 0.6, 0) are unit length and orthogonal: a pure turn in the xy
    // plane.
    Matrix3 turn(1);
    turn.SetRow(0, Point3(0.6f, 0.8f, 0));
    turn.SetRow(1, Point3(-0.8f, 0.6f, 0));
    // The turn comes first, so the parent's (2, 3, 1) scale acts on turned axes and yields the
    // sheared rows worked out in the case below.
    return turn * ScaleMatrix(Point3(2, 3, 1)) * RotateXMatrix(0.7f) * TransMatrix(Point3(12, -3, 5));
}

// z sheared over x by 0.5 and over y by 0.25, then scaled 2 along z: the z row (1, 0.5, 2).
Matrix3 ZShearedAndScaledTM()
{
    // Only the z row differs from the identity, so the expected stretch equals the matrix itself.
    Matrix3 tm(1);
    tm.SetRow(2, Point3(1, 0.5f, 2));
    return tm;
}

// The instance transform must be the source node's scale and shear, as a 3x3 applied before the
// painted record's transform. The node's rotation and translation and the object offset are left
// out.
TEST_F(RenderLifecycle, SourceScaleAndShearReachTheInstancesButNotItsRotationOrPosition)
{
    // Each case names one source node transform and the three stretch rows expected to survive
    // from it.
    struct Case {
        const char* name;
        Matrix3 nodeTM;
        Matrix3 objectOffset;  // the pivot: not part of the node transform, so it must not stretch
        Point3 stretch[3];     // the expected scale-and-shear rows
    };
    // First case: the 90 degree turn and the move vanish, leaving only the x scale of 2.
    const Case cases[] = {
        {"scale (2, 1, 1), 90 degrees about Z, moved",
         ScaleMatrix(Point3(2, 1, 1)) * RotateZMatrix(1.5707963f) * TransMatrix(Point3(50, 60, 70)), Matrix3(1),
         {Point3(2, 0, 0), Point3(0, 1, 0), Point3(0, 0, 1)}},
        {"y sheared over x, z scaled 3, rotated about X, moved", ShearedNodeTM(), Matrix3(1),
         {Point3(1, 0, 0), Point3(0.5f, 1, 0), Point3(0, 0, 3)}},
        {"z sheared over x and y, then scaled 2", ZShearedAndScaledTM(), Matrix3(1),
         {Point3(1, 0, 0), Point3(0, 1, 0), Point3(1, 0.5f, 2)}},
        {"z scaled 2 under a pivot scaled (3, 1, 1) and moved", ScaleMatrix(Point3(1, 1, 2)),
         ScaleMatrix(Point3(3, 1, 1)) * TransMatrix(Point3(0, 0, 4)),
         {Point3(1, 0, 0), Point3(0, 1, 0), Point3(0, 0, 2)}},
        // Rows (1.2, 2.4, 0) and (-1.6, 1.8, 0): x is sqrt 7.2 long; y projects 2.4 / sqrt 7.2 onto it and leaves a
        // residual 6 / sqrt 7.2 long, so y's shear is 0.4 and its scale is not 1.
        {"child turned (0.6, 0.8) in the plane under a parent scaled (2, 3, 1), rotated about X and moved",
         ChildOfAStretchedParentTM(), Matrix3(1),
         {Point3(std::sqrt(7.2f), 0, 0), Point3(2.4f / std::sqrt(7.2f), 6 / std::sqrt(7.2f), 0), Point3(0, 0, 1)}},
    };
    InstanceRecord painted;
    // One painted record with its own rotation, uniform scale and move, shared by every case, so
    // any difference comes from the source.
    painted.tm = RotateZMatrix(0.5f) * ScaleMatrix(Point3(1.5f, 1.5f, 1.5f)) * TransMatrix(Point3(3, 4, 5));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case adds a new source, so the newest one sits at the last handle index.
        HostNode* source = AddSource(L"Stretched", c.nodeTM);
        source->SetObjectOffset(c.objectOffset);
        source->SetMtl(materials.Material("Bronze"));
        painted.sourceIndex = static_cast<int>(object->sourceHandles.size()) - 1;
        // Replaces all records with a single one that points at this case's source.
        object->instances.assign(1, painted);

        MPRenderInstance* ri = NewInstance();
        ri->frameBegin(0, &setup.core);
        // Exactly one sub-instance, and it must be marked as made by the instancer.
        ASSERT_EQ(ri->getNumSubInstances(), 1);
        HostMeshRenderInstance* rendered = HostInstance(ri->getSubInstance(0));
        ASSERT_NE(rendered, nullptr);
        ASSERT_TRUE(rendered->fromInstancer);
        const VUtils::Vector4f* rows[4] = {&rendered->transform.axes[0], &rendered->transform.axes[1],
                                           &rendered->transform.axes[2], &rendered->transform.offs};
        for (int r = 0; r < 4; ++r) {
            // The offset row is the painted translation alone. Each axis row is the stretch row
            // times the painted 3x3, e.g. stretch (2, 0, 0) gives twice painted row 0.
            const Point3 expected = r == 3 ? painted.tm.GetRow(3)
                                           : painted.tm.GetRow(0) * c.stretch[r].x +
                                                 painted.tm.GetRow(1) * c.stretch[r].y +
                                                 painted.tm.GetRow(2) * c.stretch[r].z;
            EXPECT_NEAR(rows[r]->x, expected.x, 1e-5f) << "row " << r;
            EXPECT_NEAR(rows[r]->y, expected.y, 1e-5f) << "row " << r;
            EXPECT_NEAR(rows[r]->z, expected.z, 1e-5f) << "row " << r;
            // The fourth lane of every row repeats the z lane.
            EXPECT_EQ(rows[r]->w, rows[r]->z);
        }
        EXPECT_EQ(rendered->material, materials.Material("Bronze"));
        // Frame 0 gives a start time of 0.
        EXPECT_EQ(rendered->timeStart, 0.0);
        // The sub-instance carries the fixture's instancer context.
        EXPECT_EQ(rendered->instancerContext, &setup.instancerContext);
        EndRender(ri);
    }
}

// Only the first sub-instance of each source has no sibling. Every later one on the same source is
// handed that first one and a sibling flag of 1.
TEST_F(RenderLifecycle, FirstInstancePerSourceIsHandedToLaterOnes)
{
    AddSource(L"A");
    AddSource(L"B");
    // Sources alternate A, B, A, B, A, so sub-instances 0 and 1 are the firsts, for A and B.
    const int sources[] = {0, 1, 0, 1, 0};
    for (int i = 0; i < 5; ++i) AddPainted(Point3(static_cast<float>(i), 0, 0), sources[i]);
    MPRenderInstance* ri = NewInstance();
    ri->frameBegin(0, &setup.core);
    ASSERT_EQ(ri->getNumSubInstances(), 5);
    for (int i = 0; i < 5; ++i) {
        HostMeshRenderInstance* rendered = HostInstance(ri->getSubInstance(i));
        // For i of 2 or more, the first sub-instance of source sources[i] sits at index
        // sources[i], because 0 and 1 were created first.
        VUtils::VRenderInstance* first = i < 2 ? nullptr : ri->getSubInstance(sources[i]);
        EXPECT_EQ(rendered->firstSibling, first) << i;
        EXPECT_EQ(rendered->hadSibling, first ? 1 : 0) << i;
    }
    EndRender(ri);
}

// A renderer whose instances read the parent-transform provider when they begin rather than when made.
class BeginReadingInstance : public VUtils::VRenderInstance {
public:
    // The defaults mean nothing was read: found false, no material, and a start time of -1 that no
    // frame here uses.
    struct Answers {
        bool found = false;
        float offsetX = 0.0f;
        Mtl* material = nullptr;
        double timeStart = -1.0;
    };

    // Each begin call reads the provider as it stands at that moment, so the two readings show
    // what is live during renderBegin and during frameBegin.
    void renderBegin(TimeValue, VUtils::VRayCore* core) override { atRenderBegin = Read(core); }
    void frameBegin(TimeValue, VUtils::VRayCore* core) override { atFrameBegin = Read(core); }

    Answers atRenderBegin;
    Answers atFrameBegin;

private:
    // Asks the core for the parent-transform interface. When none is registered, it returns the
    // defaults with found still false.
    static Answers Read(VUtils::VRayCore* core)
    {
        Answers answers;
        auto* parent = static_cast<VUtils::VRenderParentTransform4*>(
            core->newInterface(VUtils::VRENDER_PARENT_TRANSFORM4_EXT));
        if (!parent) return answers;
        answers.found = true;
        VUtils::VRayTransform tm;
        parent->getTransform(tm);
        answers.offsetX = tm.offs.x;
        answers.material = parent->getMaterial();
        // The end of the interval is read into a local and discarded; only the start is checked.
        double end = 0.0;
        parent->getTimeInterval(&answers.timeStart, &end);
        return answers;
    }
};

// A render context whose only render object makes BeginReadingInstance instances, so the test sees
// what each instance reads while it begins.
class BeginReadingContext : public VUtils::VRayRenderGlobalContext {
    class Object : public VUtils::VRenderObject {
        VUtils::VRenderInstance* newRenderInstance(INode* node, VUtils::VRayCore* core, int renderID,
                                                   VUtils::PluginInterface*) override
        {
            auto* ri = new BeginReadingInstance();
            // Instances are initialised with this object, the node, the core and the render id
            // they were asked for.
            ri->init(this, node, core, renderID);
            return ri;
        }
    };

public:
    // Hands out the same member object for any node and marks it shared. A shared render object is
    // kept rather than deleted, and this one is owned by the context.
    VUtils::VRenderObject* getRenderObject(ObjectState*, INode*, int* shared) override
    {
        *shared = 1;
        return &object;
    }
    Object object;
};

TEST_F(RenderLifecycle, CreatedInstancesReadTheirOwnEntriesWhileTheyBegin)
{
    BeginReadingContext context;
    // Installed as the production context, so source render objects come from it.
    VUtils::setRenderGlobalContext2(0, &context);
    AddSource(L"A")->SetMtl(materials.Material("Bronze"));
    AddPainted(Point3(3, 0, 0), 0);
    AddPainted(Point3(8, 0, 0), 0);
    MPRenderInstance* ri = NewInstance();
    // Frame time 160 is what both readings must report as the interval start.
    ri->frameBegin(160, &setup.core);
    ASSERT_EQ(ri->getNumSubInstances(), 2);
    // Once frameBegin returns, the core no longer answers for the provider interface.
    EXPECT_EQ(setup.core.newInterface(VUtils::VRENDER_PARENT_TRANSFORM4_EXT), nullptr)
        << "the provider is registered only while instances are created";
    // Each instance must read its own record, at x = 3 or 8, not another instance's entry.
    const float offsets[] = {3.0f, 8.0f};
    for (int i = 0; i < 2; ++i) {
        auto* created = static_cast<BeginReadingInstance*>(ri->getSubInstance(i));
        for (const BeginReadingInstance::Answers* answers : {&created->atRenderBegin, &created->atFrameBegin}) {
            EXPECT_TRUE(answers->found) << i;
            EXPECT_EQ(answers->offsetX, offsets[i]) << i;
            EXPECT_EQ(answers->material, materials.Material("Bronze")) << i;
            EXPECT_EQ(answers->timeStart, 160.0) << i;
        }
    }
    EndRender(ri);
    // Restores the fixture's context so later tests acquire objects from it again.
    VUtils::setRenderGlobalContext2(0, &setup.context);
}

// The creating thread must have provider entries, or its instances would render at the identity with no
// material: a render reporting no threads still has entry 0, and a thread past the tables creates nothing.
TEST_F(RenderLifecycle, InstancesAreCreatedOnlyWhereTheCreatingThreadHasEntries)
{
    // Each case sets how many threads the sequence reports, which thread index creates the
    // instances, how many records are painted, and whether they get created.
    struct Case {
        const char* name;
        int reportedThreads;
        unsigned creatingThread;
        int painted;
        bool created;
    };
    // With no threads reported, the tables still hold entry 0, which serves both thread 0 and a
    // thread without an index. Index kThreads + 3 lies past a table sized for kThreads.
    const Case cases[] = {
        {"no threads reported, thread without an index", 0, VUtils::NO_THREAD_INDEX, 2, true},
        {"no threads reported, thread 0", 0, 0, 2, true},
        {"thread index past the reported threads", kThreads, kThreads + 3, 2, false},
        {"one instance, thread index past the reported threads", kThreads, kThreads + 3, 1, false},
    };
    AddSource(L"A")->SetMtl(materials.Material("Bronze"));
    const TimeValue frames[] = {0, 160};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous case's records and rebuilds the grid, so each case starts with
        // exactly c.painted records.
        object->instances.clear();
        object->RebuildSpatialGrid();
        const float positions[] = {3, 8};
        for (int i = 0; i < c.painted; ++i) AddPainted(Point3(positions[i], 0, 0), 0);
        // The thread count and the creating thread's index are both set before NewInstance, which
        // is where the provider tables are sized.
        setup.sequence.numThreads = c.reportedThreads;
        VUtils::ThreadIndexSource::setCurrentThreadIndex(c.creatingThread);
        // Marks the log so only this case's skip messages are compared.
        const long mark = LogSize();
        MPRenderInstance* ri = NewInstance();
        for (TimeValue t : frames) {
            ri->frameBegin(t, &setup.core);
            // A creating thread without an entry yields no sub-instances in any frame, not just
            // the first.
            ASSERT_EQ(ri->getNumSubInstances(), c.created ? c.painted : 0);
            for (int i = 0; i < ri->getNumSubInstances(); ++i) {
                HostMeshRenderInstance* rendered = HostInstance(ri->getSubInstance(i));
                // Created instances read their own records: the first at x = 3, the second at x =
                // 8, both with the source's material.
                EXPECT_EQ(rendered->transform.offs.x, i == 0 ? 3.0f : 8.0f);
                EXPECT_EQ(rendered->material, materials.Material("Bronze"));
            }
            ri->frameEnd(&setup.core);
        }
        EndRender(ri);
        // Puts the thread index back so later cases and tests do not inherit it.
        VUtils::ThreadIndexSource::setCurrentThreadIndex(VUtils::NO_THREAD_INDEX);
        std::vector<std::string> expected;
        // A skipped case logs one line per frame, carrying the record count and the frame time; a
        // created case logs none.
        if (!c.created) {
            for (TimeValue t : frames) {
                expected.push_back("VerdigoTool: " + std::to_string(c.painted) + " instances skipped at t=" +
                                   std::to_string(t) + ": the render thread has no parent-transform entry");
            }
        }
        std::vector<std::string> skips;
        for (const std::string& line : LogLinesSince(mark)) {
            if (line.find("skipped") != std::string::npos) skips.push_back(line);
        }
        EXPECT_EQ(skips, expected);
    }
}

// keepMeshObjects decides whether the source render object is shared. A shared object outlives
// EndRender (one more live object), and an owned one is deleted.
TEST_F(RenderLifecycle, OwnedSourceObjectsAreDeletedSharedOnesKept)
{
    AddSource(L"A");
    AddPainted(Point3(0, 0, 0), 0);
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        setup.context.keepMeshObjects = keep;
        const int before = HostMeshRenderObject::LiveCount();
        MPRenderInstance* ri = NewInstance();
        ri->frameBegin(0, &setup.core);
        // The render object acquired for source 0 is kept in its source record.
        auto* renderObject = static_cast<HostMeshRenderObject*>(ri->sourceRecords[0].renderObject);
        EXPECT_EQ(ri->sourceRecords[0].renderObjectShared, keep ? 1 : 0);
        EXPECT_EQ(renderObject->renderBegins, 1);
        EXPECT_EQ(renderObject->frameBegins, 1);
        if (keep) {
            // With a kept object, frameEnd already brings both its frame-end and render-end counts
            // to 1.
            ri->frameEnd(&setup.core);
            EXPECT_EQ(renderObject->frameEnds, 1);
            EXPECT_EQ(renderObject->renderEnds, 1);
        }
        EndRender(ri);
        EXPECT_EQ(HostMeshRenderObject::LiveCount(), before + (keep ? 1 : 0));
        // Clears the geometry's snapshot before the next pass.
        Geometry()->clearSnapshot();
    }
}

// Creating the instance looks up one render object per source (two here). The first frame reuses
// them; every later frame looks them up again.
TEST_F(RenderLifecycle, FirstFrameUsesTheObjectsAcquiredAtCreation)
{
    AddSource(L"A");
    AddSource(L"B");
    AddPainted(Point3(0, 0, 0), 0);
    MPRenderInstance* ri = NewInstance();
    // objectsFresh marks objects acquired at creation that are still unused.
    EXPECT_TRUE(ri->objectsFresh);
    EXPECT_EQ(setup.context.lookups, 2);
    ri->frameBegin(0, &setup.core);
    EXPECT_FALSE(ri->objectsFresh);
    EXPECT_EQ(setup.context.lookups, 2) << "no second acquisition in the first frame";
    ri->frameEnd(&setup.core);
    ri->frameBegin(160, &setup.core);
    // The second frame adds one lookup per source, giving 2 + 2 = 4.
    EXPECT_EQ(setup.context.lookups, 4) << "later frames acquire anew";
    // The source record's transform time follows the latest frame.
    EXPECT_EQ(ri->sourceRecords[0].tmTime, 160);
    EndRender(ri);
}

// A source whose render ID is 0 gets a nonzero one assigned during the render. A nonzero ID is
// left as it is, and the sub-instance reports whichever ID the source ends up with.
TEST_F(RenderLifecycle, OnlyASourceWithRenderIdZeroGetsAFreshOne)
{
    for (WORD given : {WORD(0), WORD(42)}) {
        SCOPED_TRACE(given);
        HostNode* source = AddSource(L"A");
        source->SetRenderID(given);
        object->instances.clear();
        // The records are cleared, so the single record points at the source just added.
        AddPainted(Point3(0, 0, 0), static_cast<int>(object->sourceHandles.size()) - 1);
        MPRenderInstance* ri = NewInstance();
        ri->frameBegin(0, &setup.core);
        if (given == 0) {
            EXPECT_NE(source->GetRenderID(), 0);
        } else {
            EXPECT_EQ(source->GetRenderID(), given);
        }
        EXPECT_EQ(ri->getSubInstance(0)->renderID, source->GetRenderID());
        EXPECT_EQ(ri->getSubInstanceRenderID(0), source->GetRenderID());
        EndRender(ri);
    }
}

TEST_F(RenderLifecycle, NullNodeGivesIdentityTransforms)
{
    AddSource(L"A");
    AddPainted(Point3(0, 0, 0), 0);
    // Called straight on the geometry with a null node and render ID 3, bypassing NewInstance.
    auto* ri = static_cast<MPRenderInstance*>(Geometry()->newRenderInstance(nullptr, &setup.core, 3));
    ri->frameBegin(0, &setup.core);
    // With no node, the object-to-world matrix and both of its row forms are the identity.
    EXPECT_TRUE(ri->objToWorld == Matrix3(1));
    const VUtils::VRayTransform* both[2] = {&ri->objToWorldRows, &ri->worldToObjRows};
    for (const VUtils::VRayTransform* tm : both) {
        EXPECT_EQ(tm->axes[0].x, 1.0f);
        EXPECT_EQ(tm->axes[1].y, 1.0f);
        EXPECT_EQ(tm->axes[2].z, 1.0f);
        EXPECT_EQ(tm->axes[0].y, 0.0f);
        EXPECT_EQ(tm->offs.x, 0.0f);
    }
    // The mesh points at the instance's own empty mesh, and the instance is still marked active
    // for the frame.
    EXPECT_EQ(ri->mesh, &ri->emptyRenderMesh);
    EXPECT_EQ(ri->instanceFlags & VUtils::RI_FRAME_ACTIVE, VUtils::RI_FRAME_ACTIVE);
    EndRender(ri);
}

// objToCam must equal objToWorld followed by worldToCamera, and camToObj must undo it; three
// points are checked to 1e-4.
TEST_F(RenderLifecycle, CameraMatricesJoinTheObjectAndTheCamera)
{
    // Rotation, non-uniform scale and a move, so neither matrix can pass as the identity.
    const Matrix3 objToWorld = RotateZMatrix(0.7f) * ScaleMatrix(Point3(1, 2, 1)) * TransMatrix(Point3(5, -2, 3));
    const Matrix3 cameraToWorld = RotateXMatrix(1.1f) * RotateZMatrix(0.3f) * TransMatrix(Point3(10, 20, 30));
    const Matrix3 worldToCamera = Inverse(cameraToWorld);
    scatterNode->SetNodeTM(objToWorld);
    setup.SetCamera(worldToCamera);
    AddSource(L"A");
    AddPainted(Point3(0, 0, 0), 0);
    MPRenderInstance* ri = NewInstance();
    ri->frameBegin(0, &setup.core);
    for (const Point3& p : {Point3(0, 0, 0), Point3(1, 2, 3), Point3(-4, 0.5f, 2)}) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y << "," << p.z);
        // Row-vector points: the object transform is applied first, then the world-to-camera one.
        const Point3 inCamera = (p * objToWorld) * worldToCamera;
        const Point3 got = p * ri->objToCam;
        const Point3 back = inCamera * ri->camToObj;
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(got[k], inCamera[k], 1e-4f) << "object to camera, axis " << k;
            EXPECT_NEAR(back[k], p[k], 1e-4f) << "camera to object, axis " << k;
        }
    }
    EndRender(ri);
}

// The frame's source render objects come from the material editor's context in a material-editor render
// and from the production context otherwise, each falling back to the other when it is missing.
TEST_F(RenderLifecycle, FrameAsksTheRenderKindsOwnContextFirst)
{
    // materialEditor selects the render kind. The two flags say which of the two contexts is
    // installed, and fromEditor says which one the later frame must ask.
    struct Case {
        const char* name;
        int materialEditor;
        bool productionContext;
        bool editorContext;
        bool fromEditor;
    };
    // Each render kind asks its own context; when that one is missing it falls back to the other.
    const Case cases[] = {
        {"production render", 0, true, true, false},
        {"material-editor render", 1, true, true, true},
        {"material-editor render without its context", 1, true, false, false},
        {"production render without its context", 0, false, true, true},
    };
    AddSource(L"A");
    AddPainted(Point3(0, 0, 0), 0);
    HostRenderContext editor;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setup.sequence.materialEditorRender = c.materialEditor;
        VUtils::setRenderGlobalContext2(0, c.productionContext ? &setup.context : nullptr);
        VUtils::setRenderGlobalContext2(1, c.editorContext ? &editor : nullptr);
        MPRenderInstance* ri = NewInstance();
        ri->frameBegin(0, &setup.core);  // uses the objects acquired at creation
        ri->frameEnd(&setup.core);
        // Zeroes both counters, so only the second frame's acquisition is counted.
        setup.context.lookups = editor.lookups = 0;
        ri->frameBegin(160, &setup.core);
        // One source, so exactly one lookup, made on exactly one of the two contexts.
        EXPECT_EQ(editor.lookups, c.fromEditor ? 1 : 0);
        EXPECT_EQ(setup.context.lookups, c.fromEditor ? 0 : 1);
        EXPECT_EQ(ri->getNumSubInstances(), 1);
        EndRender(ri);
    }
    // Restores production to the fixture's context and empties the editor slot.
    VUtils::setRenderGlobalContext2(0, &setup.context);
    VUtils::setRenderGlobalContext2(1, nullptr);
    // There are two server types: a third is neither kept nor found.
    VUtils::setRenderGlobalContext2(2, &editor);
    // Slot 2 was set but reads back as null.
    EXPECT_EQ(VUtils::getRenderGlobalContext2(2), nullptr);
}

// Calling frameBegin again without frameEnd must not pile up objects: three instances and one
// render object stay live, because each frameBegin deletes what the previous frame made.
TEST_F(RenderLifecycle, FrameBeginDeletesWhatThePreviousFrameLeft)
{
    AddSource(L"A");
    for (int i = 0; i < 3; ++i) AddPainted(Point3(static_cast<float>(i), 0, 0), 0);
    const int liveObjects = HostMeshRenderObject::LiveCount();
    const int liveInstances = HostMeshRenderInstance::LiveCount();
    MPRenderInstance* ri = NewInstance();
    for (TimeValue t : {0, 160, 320}) {
        ri->frameBegin(t, &setup.core);  // no frame end in between
        EXPECT_EQ(HostMeshRenderInstance::LiveCount(), liveInstances + 3) << t;
        // One source gives one render object per frame.
        EXPECT_EQ(HostMeshRenderObject::LiveCount(), liveObjects + 1) << t;
    }
    EndRender(ri);
    // After EndRender both live counts are back at their starting values.
    EXPECT_EQ(HostMeshRenderInstance::LiveCount(), liveInstances);
    EXPECT_EQ(HostMeshRenderObject::LiveCount(), liveObjects);
}

// The driver renders three frames. Every frame must create and then delete all its objects, and a
// second node on the same object adds no instances.
TEST_F(RenderLifecycle, EveryFrameCreatesAndDeletesEverything)
{
    AddSource(L"A")->SetMtl(materials.Material("Bronze"));
    AddSource(L"B");
    // Records alternate between source A (with Bronze) and source B (without a material).
    for (int i = 0; i < 6; ++i) AddPainted(Point3(static_cast<float>(i), 0, 0), i % 2);
    AddNode(L"Verdigo002", object);  // a second node sharing the object
    const int liveObjects = HostMeshRenderObject::LiveCount();
    const int liveInstances = HostMeshRenderInstance::LiveCount();

    RenderDriver driver(core, setup, materials);
    const RenderReport report = driver.Render({0, 160, 320});
    ASSERT_EQ(report.frames.size(), 3u);
    for (const FrameReport& frame : report.frames) {
        // Six instances per frame, not twelve, because the second node gets no render instance of
        // its own.
        EXPECT_EQ(frame.instances.size(), 6u) << "one render instance for both nodes";
        EXPECT_EQ(frame.shading.unanswered, 0);
        EXPECT_EQ(frame.shading.roundTripMismatches, 0);
        EXPECT_EQ(frame.shading.subInstanceMismatches, 0);
        // Each of the six sub-instances is seen by each of the kThreads threads.
        EXPECT_EQ(frame.shading.subInstancesSeen, 6 * kThreads);
    }
    EXPECT_EQ(HostMeshRenderObject::LiveCount(), liveObjects);
    EXPECT_EQ(HostMeshRenderInstance::LiveCount(), liveInstances);
    // The snapshot is dropped once the render ends.
    EXPECT_FALSE(Geometry()->snapshot.valid);

    std::stringstream written;
    WriteRenderReport(report, written);
    const nlohmann::json json = nlohmann::json::parse(written.str());
    // Frame 1 is the one at t = 160. Its first instance is record 0: id 0, source A, material
    // Bronze, at the origin.
    const nlohmann::json& first = json["frames"][1]["instances"][0];
    EXPECT_EQ(json["frames"][1]["time"], 160);
    EXPECT_EQ(first["id"], 0);
    EXPECT_EQ(first["source"], "A");
    EXPECT_EQ(first["material"], "Bronze");
    // The second instance is on source B, which has no material, so its material is written as
    // JSON null.
    EXPECT_TRUE(json["frames"][1]["instances"][1]["material"].is_null());
    // Transform row 3 is the offset, and record 0 was painted at (0, 0, 0).
    EXPECT_EQ(first["transform"][3], nlohmann::json({0.0, 0.0, 0.0}));
}

// The report's memory is taken before it is spent, names included: a frame whose entries would pass the limit fails
// before it is kept, and a render whose first frame shows that all its frames would pass it fails right after that
// frame. Either way the render ends and leaves nothing alive.
TEST_F(RenderLifecycle, TheReportStaysWithinItsLimit)
{
    const std::string longName(40, 'm');   // long enough for a heap block of its own
    AddSource(L"A")->SetMtl(materials.Material(longName));
    AddSource(L"B");
    for (int i = 0; i < 6; ++i) AddPainted(Point3(static_cast<float>(i), 0, 0), i % 2);
    // The fixed part of one frame is six instance entries.
    const size_t entries = 6 * sizeof(RenderedInstance);
    // Three of the six records use source A, whose 40-character material name takes 41 bytes each:
    // frame = entries + 3 * 41.
    const size_t frame = entries + 3 * (longName.size() + 1);
    // Each row gives a frame count, a byte limit and the number of frames expected to be reported
    // done.
    const struct {
        size_t frames;
        size_t limit;
        size_t framesDone;   // frames reported done; all of them when the render fits
    } cases[] = {
        {1, frame, 1},
        {1, frame - 1, 0},
        {1, entries, 0},
        {3, 3 * frame, 3},
        {3, 3 * frame - 1, 0},
    };
    // Live counts taken before any render; every case, failed or not, must end at them.
    const int liveObjects = HostMeshRenderObject::LiveCount();
    const int liveInstances = HostMeshRenderInstance::LiveCount();
    for (const auto& row : cases) {
        SCOPED_TRACE(std::to_string(row.frames) + " frames within " + std::to_string(row.limit));
        // The fourth argument is the report's memory limit in bytes.
        RenderDriver driver(core, setup, materials, row.limit);
        size_t done = 0;
        std::string error;
        try {
            // All frames are at time 0. The callback keeps the latest count of frames done, and
            // its second argument is unused.
            driver.Render(std::vector<TimeValue>(row.frames, 0), [&done](size_t frames, size_t) { done = frames; });
        } catch (const std::runtime_error& failure) {
            error = failure.what();
        }
        EXPECT_EQ(done, row.framesDone);
        // The message says "1 frame" or "N frames" as the count requires.
        const std::string frames = std::to_string(row.frames) + (row.frames == 1 ? " frame" : " frames");
        // The error text is empty exactly when every frame was reported done.
        EXPECT_EQ(error, row.framesDone == row.frames
                             ? ""
                             : "the report of " + frames + " would take more than 0 MiB (every rendered instance of "
                               "every frame, with its names); render fewer frames or fewer instances");
        EXPECT_EQ(HostMeshRenderObject::LiveCount(), liveObjects);
        EXPECT_EQ(HostMeshRenderInstance::LiveCount(), liveInstances);
    }
}

// The file holds the report's bound too: a report whose JSON is exactly the limit, or less, is written whole; one
// byte over, the write fails with the reason before it passes the limit.
TEST_F(RenderLifecycle, TheWrittenReportStaysWithinItsLimit)
{
    AddSource(L"A")->SetMtl(materials.Material("Bronze"));
    for (int i = 0; i < 3; ++i) AddPainted(Point3(static_cast<float>(i), 0, 0), 0);
    // A small two-frame render whose JSON sets the size the limits are measured against.
    RenderDriver driver(core, setup, materials);
    const RenderReport report = driver.Render({0, 160});
    std::ostringstream unbounded;
    // SIZE_MAX lets the write finish, giving the whole JSON text to compare against.
    WriteRenderReport(report, unbounded, SIZE_MAX);
    const std::string whole = unbounded.str();
    // One byte of room to spare, exactly the size, and one byte short.
    for (const size_t limit : {whole.size() + 1, whole.size(), whole.size() - 1}) {
        SCOPED_TRACE(std::to_string(limit) + " bytes for a report of " + std::to_string(whole.size()));
        std::ostringstream written;
        std::string error;
        try {
            WriteRenderReport(report, written, limit);
        } catch (const std::runtime_error& failure) {
            error = failure.what();
        }
        // A limit equal to the size fits; only a limit below it fails.
        const bool fits = limit >= whole.size();
        EXPECT_EQ(error, fits ? "" : "the report of 2 frames would take more than 0 MiB as JSON; render fewer frames "
                                     "or fewer instances");
        // Even a failed write never leaves more than the limit in the stream.
        EXPECT_LE(written.str().size(), limit);
        if (fits) {
            EXPECT_EQ(written.str(), whole);
        }
    }
}

} // namespace
} // namespace verdigo::test
