// The pick modes as the host runs them from viewport clicks: sources added once, surfaces only from nodes that
// give a mesh, the scatter object never, the replacement of the chosen source row with its two messages, the
// prompt pushed and popped once, the keyboard hook in its pick flavour, switches between modes, and a mode never
// outliving its object.
#include <win32_host.h>

#include "paint/pick_modes.h"
#include "rollup_test_support.h"

namespace verdigo::test {
namespace {

// The prompts and messages are matched word for word against the host's prompt stack and the text
// handed to Answer, so any change of wording in the modes must be copied here.
const wchar_t* const kSourcePrompt = L"Pick source objects. LMB adds, RMB or any key exits.";
const wchar_t* const kSurfacePrompt = L"Pick surface objects. LMB adds, RMB or any key exits.";
const wchar_t* const kReplacePrompt =
    L"Replace mode: select Source entry, pick scene node. Repeat; RMB or Esc exits.";
const wchar_t* const kNoRow = L"Select a Source-list entry first, then pick a replacement node.";
const wchar_t* const kRefused = L"Selected node is invalid or already present in the Source list.";

// Extends RollupTest with a scene where each click has one clear target: Rock, Stone, the scatter
// object's icon, or empty ground such as (-300, -220, 0), which the tests use for a click on
// nothing.
class PickModes : public RollupTest {
protected:
    void SetUp() override
    {
        RollupTest::SetUp();
        // The scatter object's icon sits alone off the terrain; boxes stand beside it.
        objectNode->SetNodeTM(TransMatrix(Point3(280, -200, 0)));
        // These positions appear again as literals in the tests' PickAt calls and in the replace
        // test's places table, so moving a box means moving those clicks too.
        rock = AddBox(L"Rock", Point3(260, 100, 0));
        stone = AddBox(L"Stone", Point3(260, 0, 0));
    }
    // A left click on the top of a node standing at `at`.
    void PickAt(const Point3& at)
    {
        MouseAt(WM_LBUTTONDOWN, at + Point3(0, 0, 10));
        MouseAt(WM_LBUTTONUP, at + Point3(0, 0, 10));
    }
    // Gives "none" on an empty stack, so a failed comparison prints that word instead of calling
    // back() on an empty vector.
    std::wstring TopPrompt() const { return core.Prompts().empty() ? L"none" : core.Prompts().back(); }
    using Names = std::vector<std::wstring>;

    // Set in SetUp; the tests compare their handles with the object's source and surface handles.
    HostNode* rock = nullptr;
    HostNode* stone = nullptr;
};

TEST_F(PickModes, SourcesAreAddedOnceAndTheModeStays)
{
    Click(IDC_PICK_SOURCE);
    EXPECT_EQ(TopPrompt(), kSourcePrompt);
    PickAt(Point3(260, 100, 0));
    PickAt(Point3(260, 0, 0));
    // Taken after Rock and Stone are in, so the check below sees only the repeated Rock pick,
    // which adds nothing yet still redraws.
    const int redraws = core.RedrawCount();
    PickAt(Point3(260, 100, 0));
    EXPECT_GT(core.RedrawCount(), redraws) << "a node already listed still refreshes and redraws";
    // Three entries: the one the fixture starts with, shown as Source, then Rock and Stone. The
    // second Rock pick left the count unchanged.
    EXPECT_EQ(object->sourceHandles.size(), 3u);
    EXPECT_EQ(Rows(IDC_SOURCE_LIST), (Names{L"Source", L"Rock", L"Stone"}));
    // Picks do not end the source mode: its flag, its checked button and the host's running mode
    // all stay.
    EXPECT_TRUE(painterDlgProc.pickSrcActive);
    EXPECT_TRUE(Checked(IDC_PICK_SOURCE));
    EXPECT_EQ(core.PickModes().Running(), &pickSrcMode);
}

TEST_F(PickModes, ASurfacePickMarksTheSnapshotsStaleAndASourcePickOnlyItsBounds)
{
    Click(IDC_PICK_SURFACE);
    // Cleared after the mode starts, so only the pick itself can set it again.
    object->snapshotsDirty = false;
    PickAt(Point3(260, 100, 0));
    EXPECT_TRUE(object->snapshotsDirty);
    // Ground is the surface the fixture starts with, and Rock, which gives a mesh, joins it.
    EXPECT_EQ(Rows(IDC_SURFACE_LIST), (Names{L"Ground", L"Rock"}));
    Click(IDC_PICK_SOURCE);
    object->snapshotsDirty = false;
    PickAt(Point3(260, 0, 0));
    // A source pick adds Stone's handle but leaves the snapshots as they were.
    EXPECT_FALSE(object->snapshotsDirty);
    EXPECT_EQ(object->sourceHandles.back(), stone->GetHandle());
}

// One row of the filter table: node indexes the nodes array built in the test, owned chooses
// between the fixture's object and no owner, and accepted is the result Filter must give.
struct FilterCase {
    const char* name;
    NodePickMode* mode;
    int node;  // 0: Rock (a mesh), 1: a helper without mesh, 2: the scatter object's node, 3: another scatter object
    bool owned;
    bool accepted;
};

// Only the owning object is kept out of its own lists: with no owner, a source pick takes that
// object's node, and another scatter object is accepted as a source. A surface must give a mesh,
// so a helper is refused with or without an owner, while replace accepts a helper.
const FilterCase kFilterCases[] = {
    {"source: a mesh", &pickSrcMode, 0, true, true},
    {"source: a helper", &pickSrcMode, 1, true, true},
    {"source: its own scatter object", &pickSrcMode, 2, true, false},
    {"source: another scatter object", &pickSrcMode, 3, true, true},
    {"source without owner: its scatter object", &pickSrcMode, 2, false, true},
    {"surface: a mesh", &pickSurfMode, 0, true, true},
    {"surface: a helper gives no mesh", &pickSurfMode, 1, true, false},
    {"surface: its own scatter object", &pickSurfMode, 2, true, false},
    {"surface without owner: a helper", &pickSurfMode, 1, false, false},
    {"replace: its own scatter object", &pickReplaceSrcMode, 2, true, false},
    {"replace: a helper", &pickReplaceSrcMode, 1, true, true},
};

TEST_F(PickModes, FiltersTakeWhatEachListMayHold)
{
    HostNode* helper = AddHelper(L"Point", Point3(0, 200, 0));
    VerdigoToolObject* other = CreateObject();
    HostNode* otherNode = AddNode(L"Other", other);
    HostNode* nodes[] = {rock, helper, objectNode, otherNode};
    for (const FilterCase& c : kFilterCases) {
        // Each case sets the owner itself, because one mode object serves several rows and keeps
        // whatever the last row left.
        c.mode->owner = c.owned ? object : nullptr;
        EXPECT_EQ(c.mode->Filter(nodes[c.node]), c.accepted ? TRUE : FALSE) << c.name;
        // A null node is refused whatever the mode and owner.
        EXPECT_EQ(c.mode->Filter(nullptr), FALSE) << c.name;
    }
}

TEST_F(PickModes, TheScatterObjectNeverBecomesItsOwnSourceNotEvenAsTheViewportsClosestHit)
{
    Click(IDC_PICK_SOURCE);
    // This is the icon's position; the click hits it, but the source list keeps only its first
    // entry.
    PickAt(Point3(280, -200, 0));
    EXPECT_EQ(viewport->GetClosestHit(), objectNode) << "the icon is what lies under the cursor";
    EXPECT_EQ(object->sourceHandles.size(), 1u);

    // A pick without a hit test of its own takes the viewport's closest hit only through the mode's filter.
    pickSurfMode.owner = object;
    pickSurfMode.lastHit = nullptr;
    pickSurfMode.Pick(&core, viewport);
    EXPECT_EQ(object->surfaceHandles.size(), 1u);
    // A hit test at Rock's top makes Rock the closest hit, so the next Pick adds Rock to the
    // surfaces.
    viewport->NodesUnder(core.GetRootNode(), 0, WindowOf(Point3(260, 100, 10)));
    pickSurfMode.Pick(&core, viewport);
    EXPECT_EQ(object->surfaceHandles.back(), rock->GetHandle());
}

TEST_F(PickModes, ThePromptIsPushedOnceAndPoppedOnceWhateverEndsTheMode)
{
    const struct {
        const char* name;
        std::function<void()> end;
    } endings[] = {
        {"right click",
         [&] {
             MouseAt(WM_RBUTTONDOWN, Point3(0, 0, 0));
             MouseAt(WM_RBUTTONUP, Point3(0, 0, 0));
         }},
        {"a key in the viewport",
         [&] {
             SetFocus(viewport->Window());
             Key(WM_KEYDOWN, 'A');
             Key(WM_KEYUP, 'A');
         }},
        {"Esc in an edit box of the rollup",
         [&] {
             SetFocus(Control(IDC_SPACING_EDIT));
             Key(WM_KEYDOWN, VK_ESCAPE);
         }},
        {"its button", [&] { Click(IDC_PICK_SOURCE); }},
        {"the rollup closing", [&] { Close(); }},
    };
    // Each ending starts the source mode afresh. The check before each start reopens the rollup if
    // an earlier ending closed it.
    for (const auto& ending : endings) {
        SCOPED_TRACE(ending.name);
        if (!panel) Open();
        Click(IDC_PICK_SOURCE);
        // Each start pushes exactly one prompt, and each ending must pop exactly that one.
        ASSERT_EQ(core.Prompts().size(), 1u);
        // The keyboard hook runs in its pick flavour, tied to the host interface and to no object.
        EXPECT_TRUE(paintHooks.keyboardHookIsPick);
        EXPECT_EQ(paintHooks.keyboardHookIp, &core);
        EXPECT_EQ(paintHooks.keyboardHookObject, nullptr);
        ending.end();
        // An Esc key-up follows every ending. It completes the Esc press of the edit-box case, and
        // in the other cases it must not bring back a prompt or a mode.
        Key(WM_KEYUP, VK_ESCAPE);
        EXPECT_EQ(core.Prompts().size(), 0u);
        EXPECT_EQ(core.PickModes().Running(), nullptr);
        EXPECT_FALSE(painterDlgProc.pickSrcActive);
        // No keyboard hook remains installed on this thread.
        EXPECT_EQ(Win32HookCount(WH_KEYBOARD, GetCurrentThreadId()), 0);
        // The button exists only while the rollup is open, so after the closing ending it is not
        // checked.
        if (panel) {
            EXPECT_FALSE(Checked(IDC_PICK_SOURCE));
        }
    }
}

TEST_F(PickModes, ADigitTypedIntoTheRollupKeepsTheMode)
{
    Click(IDC_PICK_SURFACE);
    // Unlike Esc in an edit box or any key in the viewport, a digit typed into the spacing edit
    // keeps the surface mode and its prompt.
    Click(IDC_SPACING_EDIT);
    Key(WM_KEYDOWN, '5');
    Key(WM_KEYUP, '5');
    EXPECT_EQ(core.PickModes().Running(), &pickSurfMode);
    EXPECT_EQ(TopPrompt(), kSurfacePrompt);
}

TEST_F(PickModes, SwitchingModesLeavesOnePromptOneHookAndOneFlag)
{
    // Each button replaces the running mode: the old mode's prompt is popped before the new one is
    // pushed, so the stack holds one entry.
    Click(IDC_PICK_SOURCE);
    Click(IDC_PICK_SURFACE);
    EXPECT_EQ(core.Prompts(), std::vector<std::wstring>{kSurfacePrompt});
    Click(IDC_REPLACE_SOURCE);
    EXPECT_EQ(core.Prompts(), std::vector<std::wstring>{kReplacePrompt});
    // Two switches still leave exactly one keyboard hook.
    EXPECT_EQ(Win32HookCount(WH_KEYBOARD, GetCurrentThreadId()), 1);
    EXPECT_FALSE(painterDlgProc.pickSrcActive);
    EXPECT_FALSE(painterDlgProc.pickSurfActive);
    EXPECT_TRUE(painterDlgProc.pickReplaceActive);
    EXPECT_FALSE(Checked(IDC_PICK_SOURCE));
    EXPECT_FALSE(Checked(IDC_PICK_SURFACE));
    EXPECT_TRUE(Checked(IDC_REPLACE_SOURCE));
}

TEST_F(PickModes, ARightClickAsksTheHostToEndTheModeAndLeavesThePromptToExitMode)
{
    // The mode is started through the host directly, without a button click.
    pickSrcMode.owner = object;
    core.SetPickMode(&pickSrcMode);
    // RightClick answers TRUE and clears the flag and the hook at once, but the prompt stays
    // pushed until the host ends the mode.
    EXPECT_EQ(pickSrcMode.RightClick(&core, viewport), TRUE);
    EXPECT_EQ(core.Prompts().size(), 1u);
    EXPECT_FALSE(painterDlgProc.pickSrcActive);
    EXPECT_EQ(Win32HookCount(WH_KEYBOARD, GetCurrentThreadId()), 0);
    // Ending the mode through the host pops the prompt.
    core.ClearPickMode();
    EXPECT_TRUE(core.Prompts().empty());
}

// One replace pick: the selection and caret set before it, the node clicked, the refusal message
// if any, the source list afterwards as indexes into the test's handles array, and the one row
// left selected.
struct ReplaceCase {
    const char* name;
    std::vector<int> selected;  // rows; empty: none selected, the caret on `caret`
    int caret;
    int pickedNode;  // 0: Rock, 1: Stone, 2: the scatter object's icon, -1: nothing
    const wchar_t* message;
    std::vector<int> expectedSources;  // 0: Source, 1: Rock, 2: Stone, 3: Pebble
    int selectedAfter;
};

// The list starts as Source, Rock, Pebble.
const ReplaceCase kReplaceCases[] = {
    {"the topmost selected row", {2, 1}, 0, 1, nullptr, {0, 2, 3}, 1},
    {"the caret row when none is selected", {}, 2, 1, nullptr, {0, 1, 2}, 2},
    {"the same node in its own entry", {1}, 0, 0, nullptr, {0, 1, 3}, 1},
    {"a node of another entry", {2}, 0, 0, kRefused, {0, 1, 3}, 2},
    {"the scatter object itself", {1}, 0, 2, kRefused, {0, 1, 3}, 1},
    {"a click on nothing", {1}, 0, -1, nullptr, {0, 1, 3}, 1},
};

// In the first case rows 2 and 1 are selected. The topmost is row 1, Rock, so picking Stone
// replaces it and gives Source, Stone, Pebble with row 1 selected. The caret row counts only when
// no row is selected. Picking the node already in the chosen row changes nothing, and a node held
// by another row or the scatter object is refused.
TEST_F(PickModes, ReplaceTakesTheChosenRowAndExplainsRefusals)
{
    HostNode* pebble = AddBox(L"Pebble", Point3(-260, 100, 0));
    // Index 0 is the object's own first entry. Stone is never in the starting list, so it is the
    // node a replace brings in.
    const ULONG handles[] = {object->sourceHandles[0], rock->GetHandle(), stone->GetHandle(), pebble->GetHandle()};
    // Click points indexed by pickedNode: Rock, Stone and the scatter icon. A pickedNode of -1
    // clicks empty ground instead.
    const Point3 places[] = {Point3(260, 100, 0), Point3(260, 0, 0), Point3(280, -200, 0)};
    for (const ReplaceCase& c : kReplaceCases) {
        SCOPED_TRACE(c.name);
        // Every case restarts from Source, Rock, Pebble with the mode newly started, and the click
        // at the end of the loop stops the mode again.
        object->sourceHandles = {handles[0], handles[1], handles[3]};
        painterDlgProc.RefreshSourceList();
        Click(IDC_REPLACE_SOURCE);
        const HWND list = Control(IDC_SOURCE_LIST);
        // FALSE with an index of -1 clears the selection on every row before the case sets its
        // own.
        SendMessageW(list, LB_SETSEL, FALSE, -1);
        for (int row : c.selected) SendMessageW(list, LB_SETSEL, TRUE, row);
        if (c.selected.empty()) SendMessageW(list, LB_SETCARETINDEX, static_cast<WPARAM>(c.caret), 0);
        // Only the refusing cases register an answer, for the message box with that text.
        if (c.message) Answer(IDOK, c.message);
        PickAt(c.pickedNode >= 0 ? places[c.pickedNode] : Point3(-300, -220, 0));
        std::vector<ULONG> expected;
        for (int i : c.expectedSources) expected.push_back(handles[i]);
        EXPECT_EQ(object->sourceHandles, expected);
        // A click on nothing leaves the selection unchecked; every other case must end with
        // exactly one selected row.
        if (c.pickedNode >= 0) {
            EXPECT_EQ(SelectedRows(IDC_SOURCE_LIST), std::vector<int>{c.selectedAfter});
        }
        EXPECT_EQ(core.PickModes().Running(), &pickReplaceSrcMode) << "the mode stays for the next pick";
        Click(IDC_REPLACE_SOURCE);
    }
}

TEST_F(PickModes, ReplaceWithoutARowSaysSoEvenWhenTheClickHitsNothing)
{
    Click(IDC_REPLACE_SOURCE);
    // The list is emptied after the mode starts, so no row exists to replace, and even a click on
    // empty ground brings up kNoRow.
    object->sourceHandles.clear();
    painterDlgProc.RefreshSourceList();
    Answer(IDOK, kNoRow);
    PickAt(Point3(-300, -220, 0));
    // The message is an OK box with the exclamation icon, owned by the rollup panel, and no hit is
    // recorded.
    EXPECT_EQ(core.MessageBoxes().Shown().back().flags, static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION));
    EXPECT_EQ(core.MessageBoxes().Shown().back().owner, panel);
    EXPECT_EQ(pickReplaceSrcMode.lastHit, nullptr);
}

TEST_F(PickModes, WithoutOwnerNothingIsPickedOrReplaced)
{
    // With no owner, Pick refuses in all three modes even with Rock held as the last hit.
    for (NodePickMode* mode : std::initializer_list<NodePickMode*>{&pickSrcMode, &pickSurfMode, &pickReplaceSrcMode}) {
        mode->owner = nullptr;
        mode->lastHit = rock;
        EXPECT_EQ(mode->Pick(&core, viewport), FALSE);
    }
    // Replace's hit test also refuses without an owner, while the source mode's hit test still
    // reports Rock under the cursor; neither list grows.
    EXPECT_EQ(pickReplaceSrcMode.HitTest(&core, viewport->Window(), viewport, WindowOf(Point3(260, 100, 10)), 0),
              FALSE);
    EXPECT_EQ(pickSrcMode.HitTest(&core, viewport->Window(), viewport, WindowOf(Point3(260, 100, 10)), 0), TRUE);
    EXPECT_EQ(object->sourceHandles.size(), 1u);
    EXPECT_EQ(object->surfaceHandles.size(), 1u);
}

TEST_F(PickModes, AModeRunningForADeletedObjectEndsAndForgetsIt)
{
    // The rollup is closed first, so when the node goes only the host and the mode are left to end
    // the mode.
    Close();
    pickSurfMode.owner = object;
    core.SetPickMode(&pickSurfMode);
    ASSERT_TRUE(painterDlgProc.pickSurfActive);
    core.DeleteNode(objectNode);
    // Cleared so nothing later in the test reaches the deleted object through this pointer.
    object = nullptr;
    EXPECT_EQ(core.PickModes().Running(), nullptr);
    EXPECT_EQ(pickSurfMode.owner, nullptr);
    EXPECT_TRUE(core.Prompts().empty());
    EXPECT_EQ(Win32HookCount(WH_KEYBOARD, GetCurrentThreadId()), 0);
    // With the mode ended and its owner forgotten, this click must change nothing and must not
    // reach the deleted object.
    PickAt(Point3(260, 100, 0));  // nothing left to act on
}

TEST_F(PickModes, ClosingTheRollupEndsItsModeAndDeletingTheObjectForgetsIt)
{
    Click(IDC_PICK_SOURCE);
    // Closing the rollup ends the mode and pops its prompt but keeps the owner; only deleting the
    // object's node clears the owner.
    Close();
    EXPECT_EQ(core.PickModes().Running(), nullptr);
    EXPECT_TRUE(core.Prompts().empty());
    EXPECT_EQ(pickSrcMode.owner, object);
    core.DeleteNode(objectNode);
    object = nullptr;
    EXPECT_EQ(pickSrcMode.owner, nullptr);
}

} // namespace
} // namespace verdigo::test
