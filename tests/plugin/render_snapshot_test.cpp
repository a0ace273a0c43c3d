/*
 * Tests the geometry's render snapshot: the records, resolved source nodes and time taken when a
 * render instance is made. It checks that GetInterface creates the geometry once, that NewInstance
 * returns null when nothing resolves or when an instance already exists for the render, that an
 * unresolved source keeps its slot as null, and where the time comes from. Edits drop the
 * snapshot, the scene offset follows the context, and RenderSnapshot::assign rejects unusable
 * input.
 */
#include "render_test_support.h"

namespace verdigo::test {
namespace {

using RenderSnapshotTest = RenderTest;

TEST_F(RenderSnapshotTest, RenderObjectIsCreatedOnceAndLogged)
{
    // Marks the log so only lines from these two calls are counted.
    const long mark = LogSize();
    void* first = object->GetInterface(VRENDER_OBJECT_INTERFACE_ID);
    void* second = object->GetInterface(VRENDER_OBJECT_INTERFACE_ID);
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    int created = 0;
    // Exactly one creation line, however many times the interface is asked for.
    for (const std::string& line : LogLinesSince(mark)) created += line == "VerdigoTool: MPVRayGeometry created lazily";
    EXPECT_EQ(created, 1);
}

TEST_F(RenderSnapshotTest, NothingToRenderGivesNoInstance)
{
    // With no painted records there is no instance, and no snapshot is kept.
    EXPECT_EQ(NewInstance(), nullptr) << "no instances";
    EXPECT_FALSE(Geometry()->snapshot.valid);

    HostNode* source = AddSource(L"Gone");
    AddPainted(Point3(0, 0, 0), 0);
    core.DeleteNode(source);
    // A record whose only source was deleted counts as nothing to render, and the source list is
    // left empty.
    EXPECT_EQ(NewInstance(), nullptr) << "no source resolves";
    EXPECT_FALSE(Geometry()->snapshot.valid);
    EXPECT_TRUE(Geometry()->snapshot.sources.empty());
}

TEST_F(RenderSnapshotTest, UnresolvedSourceKeepsItsPositionAsNull)
{
    HostNode* a = AddSource(L"A");
    HostNode* b = AddSource(L"B");
    HostNode* c = AddSource(L"C");
    for (int s = 0; s < 3; ++s) AddPainted(Point3(10.0f * s, 0, 0), s);
    // The middle source is deleted after painting, so its slot no longer resolves.
    core.DeleteNode(b);

    MPRenderInstance* ri = NewInstance();
    ASSERT_NE(ri, nullptr);
    const RenderSnapshot& snapshot = Geometry()->snapshot;
    ASSERT_EQ(snapshot.sources.size(), 3u);
    EXPECT_EQ(snapshot.sources[0], a);
    // The unresolved source keeps position 1 as null, so indices 0 and 2 still line up with the
    // records.
    EXPECT_EQ(snapshot.sources[1], nullptr);
    EXPECT_EQ(snapshot.sources[2], c);

    ri->frameBegin(0, &setup.core);
    // The record on the null slot gets no sub-instance; the other two keep their order.
    ASSERT_EQ(ri->getNumSubInstances(), 2);
    EXPECT_EQ(ri->getSubInstance(0)->node, a);
    EXPECT_EQ(ri->getSubInstance(1)->node, c);
    EndRender(ri);
}

TEST_F(RenderSnapshotTest, OneRenderInstancePerRender)
{
    AddSource(L"A");
    AddPainted(Point3(0, 0, 0), 0);
    MPRenderInstance* ri = NewInstance();
    ASSERT_NE(ri, nullptr);
    EXPECT_TRUE(Geometry()->snapshot.renderInstanceCreated);
    // While an instance is marked created, any further request in the same render gets null.
    EXPECT_EQ(NewInstance(), nullptr) << "a second node sharing the object";
    EndRender(ri);
    EXPECT_FALSE(Geometry()->snapshot.valid);
    // EndRender clears both the valid and the created flags, so the next render can create again.
    EXPECT_FALSE(Geometry()->snapshot.renderInstanceCreated);

    MPRenderInstance* next = NewInstance();
    EXPECT_NE(next, nullptr) << "the next render";
    EndRender(next);
    // The geometry is also called with a null instance.
    Geometry()->deleteRenderInstance(nullptr);
}

TEST_F(RenderSnapshotTest, SnapshotTimeComesFromRenderBeginOrTheContext)
{
    AddSource(L"A");
    AddPainted(Point3(0, 0, 0), 0);
    // Three distinct times (host 80, context 320, render begin 160) show which one the snapshot
    // takes.
    core.SetTime(80);
    setup.context.time = 320;

    Geometry()->renderBegin(160, &setup.core);
    EXPECT_EQ(Geometry()->snapshot.time, 160);
    MPRenderInstance* ri = NewInstance();
    // A snapshot taken at renderBegin is kept, and NewInstance does not take another.
    EXPECT_EQ(Geometry()->snapshot.time, 160) << "taken once, at render begin";
    EndRender(ri);

    ri = NewInstance();
    // Without a renderBegin snapshot, the time comes from the render context.
    EXPECT_EQ(Geometry()->snapshot.time, 320) << "the render context's time";
    EndRender(ri);

    VUtils::setRenderGlobalContext2(0, nullptr);
    ri = NewInstance();
    EXPECT_EQ(Geometry()->snapshot.time, 80) << "without a context: the host's time";
    // Without a context, the host's time is used and the instance is not marked fresh.
    EXPECT_FALSE(ri->objectsFresh);
    EndRender(ri);
}

TEST_F(RenderSnapshotTest, EditDuringARenderAllowsAFurtherInstance)
{
    AddSource(L"A");
    AddPainted(Point3(0, 0, 0), 0);
    MPRenderInstance* first = NewInstance();
    ASSERT_NE(first, nullptr);
    // Painting during the render makes the snapshot invalid.
    AddPainted(Point3(5, 0, 0), 0);
    EXPECT_FALSE(Geometry()->snapshot.valid);
    MPRenderInstance* second = NewInstance();
    ASSERT_NE(second, nullptr);
    // The invalid snapshot allows a second instance, which sees both records while the first keeps
    // its one.
    EXPECT_EQ(second->instanceRecords.size(), 2u);
    EXPECT_EQ(first->instanceRecords.size(), 1u);
    first->renderEnd(&setup.core);
    Geometry()->deleteRenderInstance(first);
    EndRender(second);
}

TEST_F(RenderSnapshotTest, ObjectEditsDropTheSnapshot)
{
    AddSource(L"A");
    AddPainted(Point3(0, 0, 0), 0);
    ASSERT_TRUE(Geometry()->takeSnapshot(0, &setup.core));
    // A change notification clears the records and resets the time to 0, not just the valid flag.
    object->NotifyAndRedraw(true);
    EXPECT_FALSE(Geometry()->snapshot.valid);
    EXPECT_TRUE(Geometry()->snapshot.instances.empty());
    EXPECT_EQ(Geometry()->snapshot.time, 0);
}

TEST_F(RenderSnapshotTest, SceneOffsetFollowsTheSources)
{
    struct Case {
        int sourceOffset;
        bool withContext;
        int expected;
    };
    const int untouched = 5;
    // The offset is copied from the context's source offset (1 or 0). Without a context, the value
    // set before NewInstance stays.
    const Case cases[] = {{1, true, 1}, {0, true, 0}, {0, false, untouched}};
    AddSource(L"A");
    AddSource(L"B");
    AddPainted(Point3(0, 0, 0), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sourceOffset << " " << c.withContext);
        setup.context.meshSceneOffset = c.sourceOffset;
        VUtils::setRenderGlobalContext2(0, c.withContext ? &setup.context : nullptr);
        Geometry()->setDoesSceneOffset(untouched);
        MPRenderInstance* ri = NewInstance();
        ASSERT_NE(ri, nullptr);
        EXPECT_EQ(Geometry()->getDoesSceneOffset(), c.expected);
        EndRender(ri);
    }
}

TEST_F(RenderSnapshotTest, AssignRejectsUnusableInputAndEmpties)
{
    RenderSnapshot snapshot;
    InstanceRecord record;
    INode* node = scatterNode;
    // One record, one node and a core make a valid snapshot.
    ASSERT_TRUE(snapshot.assign(&record, 1, &node, 1, 40, &setup.core));
    EXPECT_TRUE(snapshot.valid);
    // A null core fails and empties the snapshot, resetting its time.
    EXPECT_FALSE(snapshot.assign(&record, 1, &node, 1, 40, nullptr));
    EXPECT_FALSE(snapshot.valid);
    EXPECT_TRUE(snapshot.instances.empty());
    EXPECT_EQ(snapshot.time, 0);
    // Zero records and a null node list are also refused.
    EXPECT_FALSE(snapshot.assign(&record, 0, &node, 1, 40, &setup.core));
    EXPECT_FALSE(snapshot.assign(&record, 1, nullptr, 1, 40, &setup.core));
}

} // namespace
} // namespace verdigo::test
