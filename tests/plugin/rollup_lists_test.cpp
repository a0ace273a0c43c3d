// The rollup's lists and count label: one row per handle whose node resolves, each row tied to its slot so that
// Remove and Replace act on the entry the row shows; selection, scroll position and focus kept across a refresh.
#include "object/post_load_callback.h"
#include "paint/pick_modes.h"
#include "rollup_test_support.h"

namespace verdigo::test {
namespace {

class RollupLists : public RollupTest {
protected:
    // Sources after the fixture's "Source": boxes named by the letters, away from the terrain.
    std::vector<HostNode*> AddSources(const std::wstring& names)
    {
        // Each letter becomes a box at x = 400 and y = 20, 40, and so on; its handle is appended
        // after the existing slots, and one refresh at the end shows the new rows.
        std::vector<HostNode*> nodes;
        float y = 0;
        for (wchar_t name : names) {
            nodes.push_back(AddBox(std::wstring(1, name), Point3(400, y += 20, 0)));
            object->sourceHandles.push_back(nodes.back()->GetHandle());
        }
        painterDlgProc.RefreshSourceList();
        return nodes;
    }
    // One instance per source slot, at x = 10 * slot.
    void AddInstancePerSlot()
    {
        // Slot 0 gets x = 0, slot 1 x = 10, and so on, so an instance's x tells which slot it
        // belonged to.
        for (int slot = 0; slot < static_cast<int>(object->sourceHandles.size()); ++slot) {
            InstanceRecord record;
            record.tm = TransMatrix(Point3(10.0f * slot, 0, 0));
            record.sourceIndex = slot;
            object->AddInstance(record);
        }
    }
    using Names = std::vector<std::wstring>;
};

TEST_F(RollupLists, RowsShowResolvingNodesInListOrder)
{
    // Slots are 0 Source, 1 A, 2 B and 3 C.
    std::vector<HostNode*> nodes = AddSources(L"ABC");
    core.DeleteNode(nodes[1]);
    painterDlgProc.RefreshSourceList();
    EXPECT_EQ(Rows(IDC_SOURCE_LIST), (Names{L"Source", L"A", L"C"}));
    // Deleting B hides its row but leaves its handle in slot 2.
    EXPECT_EQ(object->sourceHandles.size(), 4u) << "the list keeps the handle of the deleted node";
}

TEST_F(RollupLists, RemoveAfterADeletionRemovesTheSlotTheRowShows)
{
    std::vector<HostNode*> nodes = AddSources(L"ABC");
    const std::vector<ULONG> before = object->sourceHandles;
    AddInstancePerSlot();
    core.DeleteNode(nodes[1]);
    painterDlgProc.RefreshSourceList();
    // With B's row hidden, row 2 shows C, which is slot 3, not slot 2.
    SelectRows(IDC_SOURCE_LIST, {2});
    Click(IDC_REMOVE_SOURCE);
    // C (slot 3) goes with its instance; B's slot stays, as does the user's A.
    EXPECT_EQ(object->sourceHandles, (std::vector<ULONG>{before[0], before[1], before[2]}));
    ASSERT_EQ(object->instances.size(), 3u);
    // Of the instances at x = 0, 10, 20 and 30, slot 3's (x = 30) is removed; instances[2] at x =
    // 20 is still B's.
    EXPECT_EQ(object->instances[2].tm.GetTrans(), Point3(20, 0, 0));
    EXPECT_EQ(Rows(IDC_SOURCE_LIST), (Names{L"Source", L"A"}));
}

TEST_F(RollupLists, ReplaceAfterADeletionReplacesTheSlotTheRowShows)
{
    std::vector<HostNode*> nodes = AddSources(L"ABC");
    const std::vector<ULONG> before = object->sourceHandles;
    HostNode* replacement = AddBox(L"R", Point3(-400, 0, 0));
    core.DeleteNode(nodes[1]);
    painterDlgProc.RefreshSourceList();
    // Row 2 again shows C in slot 3.
    SelectRows(IDC_SOURCE_LIST, {2});
    // The pick mode is given its object and hit node directly, and Pick runs as if that node had
    // been clicked.
    pickReplaceSrcMode.owner = object;
    pickReplaceSrcMode.lastHit = replacement;
    pickReplaceSrcMode.Pick(&core, viewport);
    EXPECT_EQ(object->sourceHandles[3], replacement->GetHandle());
    // Slot 2 still holds the deleted B's handle: the replacement went to the slot the row showed.
    EXPECT_EQ(object->sourceHandles[2], before[2]);
    EXPECT_EQ(Rows(IDC_SOURCE_LIST), (Names{L"Source", L"A", L"R"}));
    EXPECT_EQ(SelectedRows(IDC_SOURCE_LIST), std::vector<int>{2}) << "the row of the replaced slot";
}

// A row the list still shows may name a slot its object no longer has (the list is refreshed after the change):
// Remove and Replace then leave the object's lists as they are, and Replace says why.
TEST_F(RollupLists, ARowNamingASlotPastTheListChangesNothing)
{
    object->surfaceHandles.push_back(AddBox(L"Second", Point3(300, 0, 0))->GetHandle());
    painterDlgProc.RefreshSurfaceList();
    // Row 1 is selected while it still names slot 1; the resize below removes that slot without
    // refreshing the list.
    SelectRows(IDC_SURFACE_LIST, {1});
    object->surfaceHandles.resize(1);
    const std::vector<ULONG> surfaces = object->surfaceHandles;
    Click(IDC_REMOVE_SURFACE);
    EXPECT_EQ(object->surfaceHandles, surfaces);

    AddSources(L"A");
    SelectRows(IDC_SOURCE_LIST, {1});
    object->sourceHandles.resize(1);
    const std::vector<ULONG> sources = object->sourceHandles;
    pickReplaceSrcMode.owner = object;
    pickReplaceSrcMode.lastHit = AddBox(L"R", Point3(-400, 0, 0));
    // Replace is expected to show this message, which is answered with OK.
    Answer(IDOK, L"Select a Source-list entry first, then pick a replacement node.");
    pickReplaceSrcMode.Pick(&core, viewport);
    EXPECT_EQ(object->sourceHandles, sources);
}

struct SelectionCase {
    const char* name;
    std::vector<int> selectedBefore;
    bool deleteLast;
    std::vector<int> selectedAfter;
};

const SelectionCase kSelectionCases[] = {
    {"kept rows stay selected", {0, 2}, false, {0, 2}},
    {"a row that is gone is dropped", {0, 2}, true, {0}},
    {"none kept selects the first", {2}, true, {0}},
};

TEST_F(RollupLists, ARefreshKeepsTheSelectedRowsThatStillExist)
{
    for (const SelectionCase& c : kSelectionCases) {
        SCOPED_TRACE(c.name);
        // Each case starts from only the fixture's Source, and A and B make rows 0 to 2.
        object->sourceHandles.resize(1);
        std::vector<HostNode*> nodes = AddSources(L"AB");
        SelectRows(IDC_SOURCE_LIST, c.selectedBefore);
        // Deleting B removes row 2 before the refresh.
        if (c.deleteLast) core.DeleteNode(nodes.back());
        painterDlgProc.RefreshSourceList();
        EXPECT_EQ(SelectedRows(IDC_SOURCE_LIST), c.selectedAfter);
        // Deletes whatever nodes are left so that the next case adds fresh A and B boxes.
        if (!c.deleteLast) core.DeleteNode(nodes.back());
        core.DeleteNode(nodes.front());
    }
}

TEST_F(RollupLists, TheSourceListKeepsItsScrollPositionTheSurfaceListDoesNot)
{
    // Eleven sources after Source make twelve rows, enough to scroll.
    AddSources(L"ABCDEFGHIJK");
    const HWND sources = Control(IDC_SOURCE_LIST);
    SendMessageW(sources, LB_SETTOPINDEX, 3, 0);
    painterDlgProc.RefreshSourceList();
    EXPECT_EQ(SendMessageW(sources, LB_GETTOPINDEX, 0, 0), 3);
    // Two slots leave two rows, so a top index of 3 no longer exists.
    object->sourceHandles.resize(2);
    painterDlgProc.RefreshSourceList();
    EXPECT_EQ(SendMessageW(sources, LB_GETTOPINDEX, 0, 0), 0) << "the top row is gone: the list shows its top";

    for (wchar_t name : std::wstring(L"STUVW")) {
        // Ground plus five more gives six surface rows.
        object->surfaceHandles.push_back(AddBox(std::wstring(1, name), Point3(-400, 0, 0))->GetHandle());
    }
    painterDlgProc.RefreshSurfaceList();
    const HWND surfaces = Control(IDC_SURFACE_LIST);
    SendMessageW(surfaces, LB_SETTOPINDEX, 2, 0);
    ASSERT_EQ(SendMessageW(surfaces, LB_GETTOPINDEX, 0, 0), 2);
    painterDlgProc.RefreshSurfaceList();
    // Unlike the source list, a refresh of the surface list returns it to its top row.
    EXPECT_EQ(SendMessageW(surfaces, LB_GETTOPINDEX, 0, 0), 0);
}

TEST_F(RollupLists, AListWithTheFocusKeepsItAlsoWhenItEndsEmpty)
{
    for (int listId : {IDC_SOURCE_LIST, IDC_SURFACE_LIST}) {
        // Both lists are refreshed while one of them has the focus, so refreshing either list must
        // not take the focus.
        SetFocus(Control(listId));
        painterDlgProc.RefreshSourceList();
        painterDlgProc.RefreshSurfaceList();
        EXPECT_EQ(GetFocus(), Control(listId));
    }
    object->surfaceHandles.clear();
    painterDlgProc.RefreshSurfaceList();
    EXPECT_TRUE(Rows(IDC_SURFACE_LIST).empty());
    EXPECT_EQ(GetFocus(), Control(IDC_SURFACE_LIST));
}

TEST_F(RollupLists, TheCountLabelFollowsEveryEdit)
{
    const struct {
        const char* name;
        std::function<void()> edit;
        const wchar_t* label;
    } steps[] = {
        {"three placed",
         [&] {
             // Three instances at x = -90, -30 and 30.
             for (int i = 0; i < 3; ++i) object->PlaceInstance(Point3(-90.0f + 60 * i, 0, 0), Point3(0, 0, 1), 0, false);
         },
         L"Instances: 3"},
        {"one erased", [&] { object->EraseInstancesNear(Point3(-90, 0, 0), 5); }, L"Instances: 2"},
        {"the source removed", [&] { object->RemoveSource(0); }, L"Instances: 0"},
    };
    // The label must change after each step with no explicit refresh.
    EXPECT_EQ(Text(IDC_INSTANCE_COUNT), L"Instances: 0");
    for (const auto& step : steps) {
        step.edit();
        EXPECT_EQ(Text(IDC_INSTANCE_COUNT), step.label) << step.name;
    }
}

TEST_F(RollupLists, TheFixUpAfterLoadingRefreshesTheOpenRollup)
{
    HostNode* extra = AddBox(L"Extra", Point3(400, 0, 0));
    // Loaded records reach the object without a label write: the callback must write it.
    for (int slot : {0, 1, 2, 2}) {
        InstanceRecord record;
        record.sourceIndex = slot;
        object->instances.push_back(record);
    }
    ASSERT_EQ(Text(IDC_INSTANCE_COUNT), L"Instances: 0");
    auto* callback = new MPPostLoadCB(object);
    // 9999 and 9998 are handles that no node in the scene has, as the rows checked below show.
    callback->srcs = {object->sourceHandles[0], 9999, extra->GetHandle()};
    callback->surfs = {9998, object->surfaceHandles[0]};
    // Runs the fix-up directly while the rollup is open.
    callback->proc(nullptr);
    EXPECT_EQ(Rows(IDC_SOURCE_LIST), (Names{L"Source", L"Extra"}));
    EXPECT_EQ(Rows(IDC_SURFACE_LIST), Names{L"Ground"});
    // Of the four records, three remain after the fix-up, and the open rollup's label reports that
    // count.
    EXPECT_EQ(Text(IDC_INSTANCE_COUNT), L"Instances: 3");
}

} // namespace
} // namespace verdigo::test
