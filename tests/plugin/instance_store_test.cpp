#include <cmath>

#include "paint/mpainter_dlg_proc.h"
#include "plugin/param_block.h"
#include "store_fixture.h"

namespace verdigo::test {
namespace {

// The box GetSourceBounds returns when a slot gives no usable bounds: a helper node, a handle with
// no node, or a slot out of range.
const Box3 kFallbackBox(Point3(-5, -5, -5), Point3(5, 5, 5));

class InstanceStore : public StoreTest {
protected:
    void TearDown() override
    {
        // Cleared before the window is destroyed, so the dialog proc never keeps a handle to a
        // freed panel or to this test's object.
        painterDlgProc.theObj = nullptr;
        painterDlgProc.hPanel = nullptr;
        // Null when the test never opened a rollup.
        if (panel) DestroyWindow(panel);
    }

    // A rollup stand-in: a panel with the count label, shown for `shown`.
    void OpenRollupFor(VerdigoToolObject* shown)
    {
        // A parentless STATIC window is enough: the object only looks up the child by id and sets
        // its text.
        panel = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 200, 400, nullptr, nullptr, nullptr, nullptr);
        CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 100, 20, panel, reinterpret_cast<HMENU>(1063), nullptr, nullptr);
        // With these two set, the dialog proc treats `shown` as the displayed object, which is
        // what lets the store's changes rewrite the label.
        painterDlgProc.hPanel = panel;
        painterDlgProc.theObj = shown;
    }

    std::wstring CountLabel() const
    {
        wchar_t text[64] = {};
        // Reads at most 63 characters; if the control is missing, the zeroed buffer gives an empty
        // string.
        GetDlgItemTextW(panel, 1063, text, 64);
        return text;
    }

    std::vector<int> SourceIndices() const
    {
        std::vector<int> indices;
        for (const InstanceRecord& record : object->instances) indices.push_back(record.sourceIndex);
        return indices;
    }

    HWND panel = nullptr;
};

// Each add grows the bounds in place, so boundsDirty stays false. Worked x range: -10 - 1.2 =
// -11.2 up to 10 + 1.2 = 11.2. Dependents are notified once per add, but the viewport is not
// redrawn.
TEST_F(InstanceStore, AddRegistersWidensLabelsAndNotifiesWithoutRedraw)
{
    OpenRollupFor(object);
    const int redraws = core.RedrawCount();
    object->AddInstance(InstanceAt(Point3(10, 0, 0)));
    object->AddInstance(InstanceAt(Point3(-10, 2, 0)));
    EXPECT_EQ(object->grid.positions, (std::vector<Point3>{{10, 0, 0}, {-10, 2, 0}}));
    EXPECT_TRUE(object->grid.AnyWithin(Point3(-10, 2, 0.5f), 1.0f));
    EXPECT_FALSE(object->boundsDirty);
    // Bounds of extents 2 give a radius of 1.2 around each position.
    EXPECT_EQ(object->instanceBounds.pmin, Point3(-11.2f, -1.2f, -1.2f));
    EXPECT_EQ(object->instanceBounds.pmax, Point3(11.2f, 3.2f, 1.2f));
    EXPECT_EQ(CountLabel(), L"Instances: 2");
    EXPECT_EQ(ChangeNotifications(), 2u);
    EXPECT_EQ(core.RedrawCount(), redraws);
}

// With no instances, the dirty box of plus or minus 1000 is thrown away and the bounds restart
// from the new instance: 1 + 1.2 = 2.2. With one instance already present, the bounds stay dirty
// for a later full recompute.
TEST_F(InstanceStore, DirtyBoundsAreRestartedOnlyByTheFirstInstance)
{
    struct Case {
        size_t existing;
        bool dirtyAfter;
    };
    for (const Case c : {Case{0, false}, Case{1, true}}) {
        object->instances.assign(c.existing, InstanceAt(Point3(100, 100, 100)));
        object->boundsDirty = true;
        object->instanceBounds = Box3(Point3(-1000, -1000, -1000), Point3(1000, 1000, 1000));
        object->AddInstance(InstanceAt(Point3(1, 1, 1)));
        EXPECT_EQ(object->boundsDirty, c.dirtyAfter) << c.existing;
        if (!c.dirtyAfter) {
            EXPECT_EQ(object->instanceBounds.pmax, Point3(2.2f, 2.2f, 2.2f));
        }
    }
}

// (3, 0, 0) lies exactly at the radius and is kept, since erasing is strict; (0, 2.9, 0) is
// removed. Survivors keep their order.
TEST_F(InstanceStore, EraseRemovesOnlyStrictlyInside)
{
    OpenRollupFor(object);
    // (0, 0, 4) lies straight above the centre, a unit past the radius: only the full 3-D distance keeps it.
    for (const Point3& p : {Point3(0, 0, 0), Point3(3, 0, 0), Point3(0, 2.9f, 0), Point3(0, 0, 4), Point3(9, 9, 9)}) {
        object->AddInstance(InstanceAt(p));
    }
    object->boundsDirty = false;
    node->ClearNotifications();

    // A miss changes nothing: no flags are set and no notification is sent.
    object->EraseInstancesNear(Point3(50, 50, 50), 3.0f);
    EXPECT_EQ(object->instances.size(), 5u);
    EXPECT_FALSE(object->boundsDirty);
    EXPECT_FALSE(object->gridDirty);
    EXPECT_EQ(ChangeNotifications(), 0u);

    object->EraseInstancesNear(Point3(0, 0, 0), 3.0f);
    ASSERT_EQ(object->instances.size(), 3u);
    EXPECT_EQ(object->instances[0].tm.GetTrans(), Point3(3, 0, 0));
    EXPECT_EQ(object->instances[1].tm.GetTrans(), Point3(0, 0, 4));
    EXPECT_EQ(object->instances[2].tm.GetTrans(), Point3(9, 9, 9));
    EXPECT_TRUE(object->boundsDirty);
    EXPECT_TRUE(object->gridDirty);
    // The grid is not rebuilt at once; gridDirty marks it stale, so it still holds all five
    // positions.
    EXPECT_EQ(object->grid.positions.size(), 5u);
    EXPECT_EQ(CountLabel(), L"Instances: 3");
    EXPECT_EQ(ChangeNotifications(), 1u);
}

// Removing slot 1 drops the instances that used it and shifts slot 2 down to 1, so {0,1,2,1,0}
// becomes {0,1,0}. Slots 3 and -1 are out of range and change nothing. A real removal shrinks the
// bounds cache by one, rebuilds the grid to the remaining instances and notifies once.
TEST_F(InstanceStore, RemoveSourceRenumbersLaterSlots)
{
    for (const wchar_t* name : {L"A", L"B", L"C"}) AddSource(name);
    const std::vector<ULONG> handles = object->sourceHandles;
    struct Case {
        int slot;
        std::vector<int> indices;
        std::vector<ULONG> handles;
    };
    const Case cases[] = {
        {1, {0, 1, 0}, {handles[0], handles[2]}},
        {3, {0, 1, 2, 1, 0}, handles},
        {-1, {0, 1, 2, 1, 0}, handles},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        object->sourceHandles = handles;
        object->instances.clear();
        for (int index : {0, 1, 2, 1, 0}) object->instances.push_back(InstanceAt(Point3(0, 0, 0), index));
        object->sourceBounds.assign(3, SourceBoundsEntry());
        node->ClearNotifications();
        const std::vector<Point3> gridBefore = object->grid.positions;
        object->RemoveSource(c.slot);
        EXPECT_EQ(SourceIndices(), c.indices);
        EXPECT_EQ(object->sourceHandles, c.handles);
        const bool changed = c.handles.size() != handles.size();
        EXPECT_EQ(object->sourceBounds.size(), changed ? 2u : 3u);
        EXPECT_EQ(object->grid.positions.size(), changed ? object->instances.size() : gridBefore.size());
        EXPECT_EQ(ChangeNotifications(), changed ? 1u : 0u);
    }
}

// A cache too short to hold the removed slot is emptied, not erased at that slot.
TEST_F(InstanceStore, RemoveSourceEmptiesAShortBoundsCache)
{
    AddSource(L"A");
    AddSource(L"B");
    object->sourceBounds.assign(1, SourceBoundsEntry());
    object->RemoveSource(1);
    EXPECT_TRUE(object->sourceBounds.empty());
}

// Every refusal returns false, leaves the handle list as it was and sends no notification.
TEST_F(InstanceStore, ReplaceSourceRefusesWhatWouldBreakTheList)
{
    HostNode* a = AddSource(L"A");
    AddSource(L"B");
    HostNode* fresh = AddNode(L"Fresh", new HostMeshObject(host::MakeBoxMesh(1, 1, 1)));
    const struct {
        const char* name;
        int slot;
        INode* node;
    } refusals[] = {{"negative slot", -1, fresh}, {"slot past the end", 2, fresh}, {"no node", 0, nullptr},
                    {"the scatter object's own node", 0, node}, {"a node in another slot", 1, a}};
    const std::vector<ULONG> handles = object->sourceHandles;
    for (const auto& r : refusals) {
        EXPECT_FALSE(object->ReplaceSource(r.slot, r.node)) << r.name;
        EXPECT_EQ(object->sourceHandles, handles) << r.name;
    }
    EXPECT_EQ(ChangeNotifications(), 0u);
}

TEST_F(InstanceStore, ReplaceSourceRefreshesBoundsAndColourOfItsInstances)
{
    // 0x008000FF gives red 1 and blue 128/255: the low byte is red, then green, then blue.
    HostNode* a = AddSource(L"A", 0x008000FF);
    AddSource(L"B");
    object->instances = {InstanceAt(Point3(1, 2, 3), 0), InstanceAt(Point3(4, 5, 6), 1)};
    const Matrix3 kept = object->instances[0].tm;
    // Putting the same node back is allowed and refreshes its instances.
    ASSERT_TRUE(object->ReplaceSource(0, a));
    EXPECT_EQ(object->instances[0].color, Point3(1.0f, 0.0f, 128.0f / 255.0f));
    // Box A is the 2 x 4 x 3 box, centred in X and Y with its base at z = 0.
    EXPECT_EQ(object->instances[0].bounds.pmin, Point3(-1, -2, 0));
    EXPECT_EQ(object->instances[0].bounds.pmax, Point3(1, 2, 3));
    EXPECT_EQ(object->instances[0].tm, kept);
    EXPECT_EQ(object->instances[1].color, kDefaultInstanceColor);
    EXPECT_TRUE(object->boundsDirty);
    // The grid is rebuilt to hold both instances.
    EXPECT_EQ(object->grid.positions.size(), 2u);

    HostNode* sphere = AddNode(L"Ball", new HostMeshObject(host::MakeSphereMesh(2.0f, 8)));
    sphere->SetWireColor(0x00102030);
    ASSERT_TRUE(object->ReplaceSource(1, sphere));
    EXPECT_EQ(object->sourceHandles[1], sphere->GetHandle());
    EXPECT_EQ(object->instances[1].color, Point3(0x30 / 255.0f, 0x20 / 255.0f, 0x10 / 255.0f));
    EXPECT_EQ(object->instances[1].bounds.pmax.z, 2.0f);
}

// The rows start at lengths 3 and 0.5; each is normalised and then multiplied by one drawn scale.
// The swapped min of 150 and max of 50 still give a range of 0.5 to 1.5. Because the generator is
// seeded again on every call, a second call repeats the first.
TEST_F(InstanceStore, ScaleRangeIsDrawnAnewTheSameWayEachTime)
{
    for (int k = 0; k < 20; ++k) {
        InstanceRecord record = InstanceAt(Point3(static_cast<float>(k), 0, 0));
        record.tm.SetRow(0, Point3(3, 0, 0));
        record.tm.SetRow(1, Point3(0, 0.5f, 0));
        object->instances.push_back(record);
    }
    object->pblock->SetValue(pb_scaleMin, 0, 150.0f);
    object->pblock->SetValue(pb_scaleMax, 0, 50.0f);
    object->ReapplyScaleRange(0);
    const std::vector<InstanceRecord> first = object->instances;
    object->ReapplyScaleRange(0);
    for (size_t k = 0; k < first.size(); ++k) {
        const Matrix3& tm = object->instances[k].tm;
        // Equal up to the rounding of normalising an already scaled row.
        for (int row = 0; row < 4; ++row) {
            for (int axis = 0; axis < 3; ++axis) EXPECT_FLOAT_EQ(tm[row][axis], first[k].tm[row][axis]);
        }
        const float scale = tm.GetRow(0).x;
        EXPECT_GE(scale, 0.5f);
        EXPECT_LT(scale, 1.5f);
        EXPECT_FLOAT_EQ(tm.GetRow(1).y, scale);
        EXPECT_FLOAT_EQ(tm.GetRow(2).z, scale);
        EXPECT_EQ(tm.GetTrans(), Point3(static_cast<float>(k), 0, 0));
        EXPECT_EQ(tm.GetIdentFlags(), 0u);
    }
    // Instance k takes the k-th draw of MT19937 seeded 0x4D503031, on every call.
    std::mt19937 reference(0x4D503031);
    for (size_t k = 0; k < first.size(); ++k) {
        // Worked: the top 24 bits of the draw give u in [0, 1); the scale is 0.5 + u * (1.5 -
        // 0.5).
        const float u = static_cast<float>(reference() >> 8) * (1.0f / 16777216.0f);
        EXPECT_FLOAT_EQ(object->instances[k].tm.GetRow(0).x, 0.5f + u * 1.0f) << "instance " << k;
    }
}

// A row of length 1e-8 is not normalised; it is only multiplied by the drawn scale.
TEST_F(InstanceStore, RowTooShortToNormaliseIsScaledAsItIs)
{
    InstanceRecord record = InstanceAt(Point3(0, 0, 0));
    record.tm.SetRow(1, Point3(0, 0, 1e-8f));
    object->instances = {record};
    object->ReapplyScaleRange(0);
    const Matrix3& tm = object->instances[0].tm;
    EXPECT_FLOAT_EQ(tm.GetRow(1).z, 1e-8f * tm.GetRow(0).x);
}

// Both ends lie at or below zero, and the scale comes out at the floor of 0.001.
TEST_F(InstanceStore, TinyScaleRangeIsClampedBelowOnly)
{
    object->instances = {InstanceAt(Point3(0, 0, 0))};
    object->pblock->SetValue(pb_scaleMin, 0, -50.0f);
    object->pblock->SetValue(pb_scaleMax, 0, 0.0f);
    object->ReapplyScaleRange(0);
    EXPECT_FLOAT_EQ(object->instances[0].tm.GetRow(0).x, 0.001f);
}

// The radius is 0.6 of the largest extent: extents 2, 4, 3 give 2.4, and extent 5 gives 3. A
// radius under 0.1 (the 0.1 box gives 0.06), an empty box, or an infinite extent falls back to 10.
TEST(InstanceRadiusOf, LargestExtentOrTen)
{
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        Box3 bounds;
        float radius;
    } cases[] = {{Box3(Point3(0, 0, 0), Point3(2, 4, 3)), 2.4f},
                 {Box3(Point3(0, 0, 0), Point3(0.1f, 0.1f, 0.1f)), 10.0f},
                 // 0.6 of this extent is 0.1 exactly, the smallest radius kept; a float less is not kept.
                 {Box3(Point3(0, 0, 0), Point3(0.166666657f, 0, 0)), 0.1f},
                 {Box3(Point3(0, 0, 0), Point3(std::nextafter(0.166666657f, 0.0f), 0, 0)), 10.0f},
                 {Box3(), 10.0f},
                 {Box3(Point3(0, 0, 0), Point3(1, 1, inf)), 10.0f},
                 {Box3(Point3(0, 0, 0), Point3(0, 0, 5)), 3.0f}};
    for (const auto& c : cases) {
        InstanceRecord record;
        record.bounds = c.bounds;
        EXPECT_FLOAT_EQ(InstanceRadius(record), c.radius);
    }
}

// The low byte is red; the high byte, 0xFF here, is ignored.
TEST(WireColour, BytesBecomeUnitChannels)
{
    EXPECT_EQ(WireColorToPoint3(0x008000FF), Point3(1.0f, 0.0f, 128.0f / 255.0f));
    EXPECT_EQ(WireColorToPoint3(0xFF000000), Point3(0, 0, 0));
}

// A flat plane and a tiny box keep their own bounds. A helper falls back to the box but is still
// cached as the slot's node. Handle 9999 has no node and caches null. Slot 4, one past the end,
// grows the cache.
TEST_F(InstanceStore, SourceBoundsFallBackInOrder)
{
    HostNode* flat = AddNode(L"Flat", new HostMeshObject(host::MakePlaneMesh(10, 10, 2, 2)));
    HostNode* speck = AddNode(L"Speck", new HostMeshObject(host::MakeBoxMesh(0.0005f, 0.0005f, 0.0005f)));
    HostNode* helper = AddNode(L"Helper", new HostHelperObject());
    object->sourceHandles = {flat->GetHandle(), speck->GetHandle(), helper->GetHandle(), 9999};
    const struct {
        int slot;
        Box3 box;
        INode* cachedNode;
    } cases[] = {
        {0, Box3(Point3(-5, -5, 0), Point3(5, 5, 0)), flat},
        {1, Box3(Point3(-0.00025f, -0.00025f, 0), Point3(0.00025f, 0.00025f, 0.0005f)), speck},
        {2, kFallbackBox, helper},
        {3, kFallbackBox, nullptr},
        {4, kFallbackBox, nullptr},  // the slot count itself
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        const Box3 box = object->GetSourceBounds(c.slot, 0);
        EXPECT_EQ(box.pmin, c.box.pmin);
        EXPECT_EQ(box.pmax, c.box.pmax);
        ASSERT_GT(object->sourceBounds.size(), static_cast<size_t>(c.slot));
        EXPECT_TRUE(object->sourceBounds[c.slot].valid);
        EXPECT_EQ(object->sourceBounds[c.slot].node, c.cachedNode);
    }
    const size_t cached = object->sourceBounds.size();
    // A negative slot returns the fallback without growing the cache.
    EXPECT_EQ(object->GetSourceBounds(-1, 0).pmax, kFallbackBox.pmax);
    EXPECT_EQ(object->sourceBounds.size(), cached);
}

TEST_F(InstanceStore, CachedSourceBoundsStayUntilReset)
{
    // The first call caches A's bounds, so replacing the mesh afterwards goes unseen.
    HostNode* a = AddSource(L"A");
    object->GetSourceBounds(0, 0);
    static_cast<HostMeshObject*>(a->GetObjectRef())->GetMesh() = host::MakeBoxMesh(8, 8, 8);
    EXPECT_EQ(object->GetSourceBounds(0, 0).pmax, Point3(1, 2, 3));
    // Resetting slot 2 grows the cache to three entries and leaves slot 2 invalid.
    object->ResetSourceBounds(2);
    EXPECT_EQ(object->sourceBounds.size(), 3u);
    EXPECT_FALSE(object->sourceBounds[2].valid);
    object->ResetSourceBounds(0);
    EXPECT_EQ(object->GetSourceBounds(0, 0).pmax, Point3(4, 4, 8));
    // Resetting slot -1 clears the whole cache.
    object->ResetSourceBounds(-1);
    EXPECT_TRUE(object->sourceBounds.empty());
}

TEST_F(InstanceStore, NotifyAndRedrawTellsDependentsAndRedrawsOnce)
{
    const int redraws = core.RedrawCount();
    object->NotifyAndRedraw(true);
    EXPECT_EQ(ChangeNotifications(), 1u);
    EXPECT_EQ(core.RedrawCount(), redraws + 1);
}

// The cell follows the spacing for 40 and 0.02, but a spacing of 0.005 gives a cell of 1.
TEST_F(InstanceStore, SpatialGridCellFollowsSpacing)
{
    const struct {
        float spacing, cell;
    } cases[] = {{40.0f, 40.0f}, {0.005f, 1.0f}, {0.02f, 0.02f}};
    for (const auto& c : cases) {
        object->pblock->SetValue(pb_spacing, 0, c.spacing);
        object->RebuildSpatialGrid();
        EXPECT_FLOAT_EQ(object->grid.cellSize, c.cell) << c.spacing;
    }
}

} // namespace
} // namespace verdigo::test
