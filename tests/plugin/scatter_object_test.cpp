/*
 * Tests the scatter object's life cycle and reference plumbing on the store fixture. They check
 * the log lines written by creation and deletion, that loading writes no parameter defaults, that
 * each object seeds its generator differently, and the object's identity and interface answers.
 * They also cover how parameter changes reach the node, the scale cache and the instance
 * transforms. Cloning copies the handle lists, the instances and the block but resets the caches.
 * Deleting a node clears the rollup's dialog procedure only when it points at that node's object.
 * Each test that makes extra objects drops their references and deletes them itself.
 */
#include <maxsdk_host.h>

#include "core/host_param_block.h"
#include "paint/mpainter_dlg_proc.h"
#include "plugin/class_desc.h"
#include "plugin/param_block.h"
#include "store_fixture.h"

namespace verdigo::test {
namespace {

using ScatterObject = StoreTest;

std::string WithAddress(const char* format, const void* address)
{
    // snprintf cuts the line at 96 characters rather than writing past the buffer.
    char line[96];
    std::snprintf(line, sizeof line, format, address);
    return line;
}

TEST_F(ScatterObject, CreateAndDeleteThisWriteTheirLinesAroundConstructorAndDestructor)
{
    // Both creation paths write 11 lines that differ only in the first one; the lines at indices
    // 3, 4 and 6 are not checked.
    for (BOOL loading : {FALSE, TRUE}) {
        SCOPED_TRACE(loading);
        long mark = LogSize();
        VerdigoToolObject* made = static_cast<VerdigoToolObject*>(mpainterClassDesc.Create(loading));
        std::vector<std::string> lines = LogLinesSince(mark);
        ASSERT_EQ(lines.size(), 11u);
        EXPECT_EQ(lines.front(), loading ? ">>> MPainterClassDesc::Create(loading=1)"
                                         : ">>> MPainterClassDesc::Create(loading=0)");
        EXPECT_EQ(lines[1], WithAddress(">>> VerdigoToolObject::CTOR this=%p", made));
        EXPECT_EQ(lines[2], "  emptyMesh_.setNumVerts(0)...");
        EXPECT_EQ(lines[5], "  MakeAutoParamBlocks...");
        EXPECT_EQ(lines[7], "  new MPaintCommandMode...");
        EXPECT_EQ(lines[8], "  native V-Ray path active; render-node notifications disabled");
        EXPECT_EQ(lines[9], "<<< VerdigoToolObject::CTOR done");
        EXPECT_EQ(lines[10], WithAddress("<<< MPainterClassDesc::Create done, obj=%p", made));

        // References are dropped before DeleteThis, and the mark is taken after that, so only the
        // three deletion lines are compared.
        made->DeleteAllRefsFromMe();
        mark = LogSize();
        made->DeleteThis();
        lines = LogLinesSince(mark);
        const std::vector<std::string> deletion = {WithAddress("  DeleteThis() this=%p", made),
                                                   WithAddress(">>> VerdigoToolObject::DTOR this=%p", made),
                                                   "<<< VerdigoToolObject::DTOR done"};
        EXPECT_EQ(lines, deletion);
    }
}

// Counts the values written into the blocks it makes: a write of the value a block already holds shows too.
class WriteCountingBlock : public HostParamBlock {
public:
    using HostParamBlock::HostParamBlock;
    // Both the float and the int overloads count. The counter is static, shared by every block
    // made, and reset before each case.
    BOOL SetValue(ParamID id, TimeValue t, float value, int tabIndex) override
    {
        ++writes;
        return HostParamBlock::SetValue(id, t, value, tabIndex);
    }
    BOOL SetValue(ParamID id, TimeValue t, int value, int tabIndex) override
    {
        ++writes;
        return HostParamBlock::SetValue(id, t, value, tabIndex);
    }
    static int writes;
};
int WriteCountingBlock::writes = 0;

TEST_F(ScatterObject, LoadingObjectWritesNoDefaults)
{
    // The fixture's host core puts its own factory back when the next test makes its core.
    SetParamBlockFactory([](ParamBlockDesc2* desc, ReferenceMaker*) -> IParamBlock2* {
        return new WriteCountingBlock(desc);
    });
    const struct {
        bool loading;
        int writes;
    } cases[] = {{true, 0}, {false, 5}};
    for (const auto& c : cases) {
        WriteCountingBlock::writes = 0;
        VerdigoToolObject* made = CreateObject(c.loading);
        ASSERT_NE(made->pblock, nullptr);
        EXPECT_EQ(WriteCountingBlock::writes, c.writes) << (c.loading ? "loading" : "created by the user");
        made->DeleteAllRefsFromMe();
        made->DeleteThis();
    }
}

TEST_F(ScatterObject, ObjectsMadeOneAfterTheOtherSeedTheirGeneratorsApart)
{
    VerdigoToolObject* second = CreateObject();
    // Comparing std::mt19937 engines compares their full internal state, so equal engines would
    // produce identical placements.
    EXPECT_NE(object->rng, second->rng) << "two objects must not place alike";
    // A default-constructed engine carries the default seed; matching it would mean the object was
    // never seeded.
    EXPECT_NE(object->rng, std::mt19937()) << "the default seed would repeat placements in every session";
    second->DeleteAllRefsFromMe();
    second->DeleteThis();
}

TEST_F(ScatterObject, AnswersIdentityAndPlumbing)
{
    MSTR name;
    object->GetClassName(name);
    EXPECT_STREQ(name.data(), L"Verdigo Tool");
    EXPECT_STREQ(object->GetObjectName(), L"Verdigo Tool");
    object->InitNodeName(name);
    EXPECT_STREQ(name.data(), L"Verdigo001");
    EXPECT_EQ(object->SuperClassID(), static_cast<SClass_ID>(GEOMOBJECT_CLASS_ID));
    EXPECT_TRUE(object->ClassID() == Class_ID(0x46A11A7E, 0x20260505));
    EXPECT_EQ(object->SubAnim(0), object->pblock);
    EXPECT_EQ(object->SubAnim(1), nullptr);
    EXPECT_STREQ(object->SubAnimName(0).data(), L"Parameters");
    IParamBlock2* block = object->pblock;
    // Clearing reference 1 leaves reference 0 in place, which shows that index 1 does not reach
    // the block.
    object->SetReference(1, nullptr);
    EXPECT_EQ(object->GetReference(0), block);
    EXPECT_EQ(object->GetReference(1), nullptr);
    const Interval validity = object->ObjectValidity(0);
    EXPECT_EQ(validity.Start(), TIME_NegInfinity);
    EXPECT_EQ(validity.End(), TIME_NegInfinity);
    EXPECT_EQ(object->Eval(0).obj, object);
}

TEST_F(ScatterObject, HandsOutItsParticleInterface)
{
    BaseInterface* particles = object->GetInterface(PARTICLEOBJECTEXT_INTERFACE);
    // The double cast gives the address of the IParticleObjectExt base inside the object, which
    // under multiple inheritance can differ from the object's own address.
    EXPECT_EQ(particles, static_cast<BaseInterface*>(static_cast<IParticleObjectExt*>(object)));
    EXPECT_EQ(object->GetInterface(FPMIXININTERFACE_ID), particles);
    EXPECT_EQ(object->GetInterface(FPINTERFACE_ID), particles);
    EXPECT_EQ(object->GetInterface(Interface_ID(0x1234, 0x5678)), nullptr);
}

TEST_F(ScatterObject, PlainParameterChangeNotifiesOnce)
{
    object->AddInstance(InstanceAt(Point3(0, 0, 0)));
    // Notifications are cleared after the instance is added, so only the one from this SetValue is
    // counted.
    node->ClearNotifications();
    object->pblock->SetValue(pb_brushRadius, 0, 50.0f);
    EXPECT_EQ(ChangeNotifications(), 1u);
    EXPECT_EQ(core.RedrawCount(), 0);
    EXPECT_TRUE(object->boundsDirty);
    EXPECT_TRUE(object->snapshotsDirty);
}

struct ScaleChangeCase {
    float newScaleMin;
    bool redraws;
};

TEST_F(ScatterObject, ScaleRangeMovesBeyondToleranceRedrawInstanceScales)
{
    // A change of 0.0005 from 80 leaves the instance scales and the cache alone, while a change of
    // 0.002 rescales both, so the tolerance lies between these two deltas.
    const ScaleChangeCase cases[] = {{80.0005f, false}, {80.002f, true}};
    for (const ScaleChangeCase& c : cases) {
        SCOPED_TRACE(c.newScaleMin);
        // The block value, the cache and the instance list are reset in each case, so the second
        // case starts from 80 just as the first did.
        object->pblock->SetValue(pb_scaleMin, 0, 80.0f);
        object->cachedScaleMin = 80.0f;
        object->instances.clear();
        object->AddInstance(InstanceAt(Point3(1, 2, 3)));
        const Matrix3 before = object->instances[0].tm;
        node->ClearNotifications();
        object->pblock->SetValue(pb_scaleMin, 0, c.newScaleMin);
        // The length of the transform's first row is the instance's x scale; a change in it shows
        // that the instance was rescaled.
        const bool scaleChanged = Length(object->instances[0].tm.GetRow(0)) != Length(before.GetRow(0));
        EXPECT_EQ(scaleChanged, c.redraws);
        EXPECT_EQ(object->cachedScaleMin, c.redraws ? c.newScaleMin : 80.0f);
        // Either path tells the node exactly once.
        EXPECT_EQ(ChangeNotifications(), 1u);
    }
}

TEST_F(ScatterObject, ScaleChangeWithoutInstancesKeepsTheCache)
{
    object->pblock->SetValue(pb_scaleMax, 0, 300.0f);
    // With no instances, setting scaleMax to 300 leaves the cache at 120.
    EXPECT_EQ(object->cachedScaleMax, 120.0f);
    object->AddInstance(InstanceAt(Point3(0, 0, 0)));
    object->pblock->SetValue(pb_brushRadius, 0, 10.0f);
    // Once an instance exists, an unrelated change such as the brush radius brings the cache to
    // 300.
    EXPECT_EQ(object->cachedScaleMax, 300.0f);
}

TEST_F(ScatterObject, ChangeDuringReapplyOnlyNotifies)
{
    object->AddInstance(InstanceAt(Point3(0, 0, 0)));
    // With the reapply flag set, a scale change only notifies and the cache stays at 80; the flag
    // is cleared at the end so later steps see the normal state.
    object->reapplyingScale = true;
    node->ClearNotifications();
    object->pblock->SetValue(pb_scaleMin, 0, 10.0f);
    EXPECT_EQ(object->cachedScaleMin, 80.0f);
    EXPECT_EQ(ChangeNotifications(), 1u);
    object->reapplyingScale = false;
}

class CloneDir : public RemapDir {
public:
    // Each referenced target is cloned and null stays null, so the copy gets its own block instead
    // of sharing the original's.
    RefTargetHandle CloneRef(RefTargetHandle original) override { return original ? original->Clone(*this) : nullptr; }
};

TEST_F(ScatterObject, CloneCopiesListsAndBlockButNotCaches)
{
    object->sourceHandles = {7, 9};
    object->surfaceHandles = {11};
    object->AddInstance(InstanceAt(Point3(1, 0, 0)));
    object->AddInstance(InstanceAt(Point3(50, 0, 0)));
    // sourceBounds is given two entries only to show that the clone starts without them.
    object->sourceBounds.resize(2);
    object->pblock->SetValue(pb_brushRadius, 0, 55.0f);
    object->cachedScaleMin = 90.0f;
    CloneDir remap;
    auto* copy = static_cast<VerdigoToolObject*>(object->Clone(remap));
    EXPECT_EQ(copy->sourceHandles, object->sourceHandles);
    EXPECT_EQ(copy->surfaceHandles, object->surfaceHandles);
    ASSERT_EQ(copy->instances.size(), 2u);
    EXPECT_EQ(copy->instances[1].tm.GetTrans().x, 50.0f);
    EXPECT_TRUE(copy->sourceBounds.empty());
    // The copy's grid holds two positions, one for each copied instance.
    EXPECT_EQ(copy->grid.positions.size(), 2u);
    EXPECT_NE(copy->pblock, object->pblock);
    EXPECT_EQ(copy->GetBrushRadius(0), 55.0f);
    // The copy's cache is back at 80, not the 90 set on the original.
    EXPECT_EQ(copy->cachedScaleMin, 80.0f);
    EXPECT_NE(copy->paintCommandMode, object->paintCommandMode);
    copy->DeleteAllRefsFromMe();
    copy->DeleteThis();
}

TEST_F(ScatterObject, DeletionDetachesTheRollupProcedure)
{
    painterDlgProc.theObj = object;
    // The handle only needs to be non-null so that clearing it can be seen.
    painterDlgProc.hPanel = reinterpret_cast<HWND>(0x1234);
    core.DeleteNode(node);
    EXPECT_EQ(painterDlgProc.theObj, nullptr);
    EXPECT_EQ(painterDlgProc.hPanel, nullptr);
}

TEST_F(ScatterObject, DeletionLeavesAnotherObjectsRollupAlone)
{
    VerdigoToolObject* other = CreateObject();
    painterDlgProc.theObj = other;
    painterDlgProc.hPanel = reinterpret_cast<HWND>(0x1234);
    core.DeleteNode(node);
    EXPECT_EQ(painterDlgProc.theObj, other);
    // The procedure is detached by hand, so that later tests do not see this object.
    painterDlgProc.theObj = nullptr;
    painterDlgProc.hPanel = nullptr;
    other->DeleteAllRefsFromMe();
    other->DeleteThis();
}

} // namespace
} // namespace verdigo::test
