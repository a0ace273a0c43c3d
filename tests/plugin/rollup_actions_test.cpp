// What the rollup's controls do to the parameter block and the object, driven through window messages: spinner
// and edit commits with their clamps, the updating guard, the display and alignment buttons, Remove, Clear All,
// the refusals, and the mode and pick buttons, which always show what runs.
#include <gmock/gmock.h>
#include <win32_host.h>

#include <limits>

#include "rollup_test_support.h"

namespace verdigo::test {
namespace {

using RollupActions = RollupTest;

// One clamp case for a spinner and the parameter it writes; reading is the value put into the
// spinner before the commit.
struct ClampCase {
    int spinner;
    ParamID param;
    float reading;
    // After a commit of this one spinner (its notification, its edit) and after all spinners are committed.
    float single;
    float all;
};

// Non-finite readings, put into the spinner as they are.
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInfinity = std::numeric_limits<float>::infinity();

// Not a number takes the low limit and an infinity the spinner's limit on its side, also where a single commit
// has no upper clamp.
const ClampCase kClampCases[] = {
    {IDC_BRUSH_RADIUS_SPIN, pb_brushRadius, 0.5f, 1.0f, 1.0f},
    {IDC_BRUSH_RADIUS_SPIN, pb_brushRadius, 200000.0f, 200000.0f, 100000.0f},
    {IDC_SPACING_SPIN, pb_spacing, -3.0f, 0.0f, 0.0f},
    {IDC_SPACING_SPIN, pb_spacing, 200000.0f, 200000.0f, 100000.0f},
    {IDC_PRESSURE_SPIN, pb_pressure, 1.5f, 1.0f, 1.0f},
    {IDC_PRESSURE_SPIN, pb_pressure, -0.2f, 0.0f, 0.0f},
    {IDC_DOT_SIZE_SPIN, pb_dotSize, 60.0f, 50.0f, 50.0f},
    {IDC_DOT_SIZE_SPIN, pb_dotSize, 0.0f, 1.0f, 1.0f},
    {IDC_HELPER_SIZE_SPIN, pb_helperSize, 200000.0f, 100000.0f, 100000.0f},
    {IDC_SCALE_MIN_SPIN, pb_scaleMin, 0.05f, 0.1f, 0.1f},
    {IDC_SCALE_MAX_SPIN, pb_scaleMax, 20000.0f, 10000.0f, 10000.0f},
    {IDC_ROT_X_SPIN, pb_rotXRange, 400.0f, 360.0f, 360.0f},
    {IDC_ROT_Y_SPIN, pb_rotYRange, -5.0f, 0.0f, 0.0f},
    {IDC_ROT_Z_SPIN, pb_rotZRange, 361.0f, 360.0f, 360.0f},
    {IDC_ROT_STEP_SPIN, pb_rotStep, 200.0f, 180.0f, 180.0f},
    {IDC_ROT_STEP_SPIN, pb_rotStep, 12.5f, 12.5f, 12.5f},
    {IDC_BRUSH_RADIUS_SPIN, pb_brushRadius, kNaN, 1.0f, 1.0f},
    {IDC_BRUSH_RADIUS_SPIN, pb_brushRadius, kInfinity, 100000.0f, 100000.0f},
    {IDC_SPACING_SPIN, pb_spacing, kInfinity, 100000.0f, 100000.0f},
    {IDC_SPACING_SPIN, pb_spacing, -kInfinity, 0.0f, 0.0f},
    {IDC_PRESSURE_SPIN, pb_pressure, kNaN, 0.0f, 0.0f},
    {IDC_DOT_SIZE_SPIN, pb_dotSize, -kInfinity, 1.0f, 1.0f},
    {IDC_HELPER_SIZE_SPIN, pb_helperSize, kNaN, 1.0f, 1.0f},
    {IDC_SCALE_MIN_SPIN, pb_scaleMin, kNaN, 0.1f, 0.1f},
    {IDC_SCALE_MAX_SPIN, pb_scaleMax, kInfinity, 10000.0f, 10000.0f},
    {IDC_ROT_X_SPIN, pb_rotXRange, kNaN, 0.0f, 0.0f},
    {IDC_ROT_Z_SPIN, pb_rotZRange, kInfinity, 360.0f, 360.0f},
    {IDC_ROT_STEP_SPIN, pb_rotStep, kNaN, 0.0f, 0.0f},
};

// The six routes by which a spinner's value reaches the block: its two notifications, the edit box
// losing focus, Enter reported with the edit's window or with its id, and CommitAllSpinners.
enum class Commit { SpinnerChange, SpinnerButtonUp, EditLosesFocus, EnterInEdit, EnterById, AllSpinners };

// Every route is tried for each clamp case.
const Commit kCommits[] = {Commit::SpinnerChange, Commit::SpinnerButtonUp, Commit::EditLosesFocus,
                           Commit::EnterInEdit,   Commit::EnterById,       Commit::AllSpinners};

TEST_F(RollupActions, EveryCommitClampsTheSpinnerReadingForItsParameter)
{
    for (const ClampCase& c : kClampCases) {
        for (Commit commit : kCommits) {
            SCOPED_TRACE(testing::Message() << "spinner " << c.spinner << " reading " << c.reading << " commit "
                                            << static_cast<int>(commit));
            // The test takes each edit box's id to be one below its spinner's.
            const int edit = c.spinner - 1;
            // 7 is none of the expected values, so a commit that writes nothing fails the check.
            Set(c.param, 7.0f);
            // The reading is only put into the spinner; the switch below commits it.
            SetSpinner(c.spinner, c.reading);
            const HWND spinner = Control(c.spinner);
            switch (commit) {
            case Commit::SpinnerChange:
            case Commit::SpinnerButtonUp: {
                // Both spinner notifications arrive as WM_COMMAND with the spinner's id and the
                // code, and the procedure must claim them with TRUE.
                const WORD code = commit == Commit::SpinnerChange ? CC_SPINNER_CHANGE : CC_SPINNER_BUTTONUP;
                EXPECT_EQ(SendMessageW(panel, WM_COMMAND, MAKEWPARAM(c.spinner, code),
                                       reinterpret_cast<LPARAM>(spinner)),
                          TRUE);
                break;
            }
            case Commit::EditLosesFocus:
                EXPECT_EQ(SendMessageW(panel, WM_COMMAND, MAKEWPARAM(edit, EN_KILLFOCUS),
                                       reinterpret_cast<LPARAM>(Control(edit))),
                          TRUE);
                break;
            case Commit::EnterInEdit:
                EXPECT_EQ(SendMessageW(panel, WM_CUSTEDIT_ENTER, 0, reinterpret_cast<LPARAM>(Control(edit))), TRUE);
                break;
            case Commit::EnterById:
                // The same Enter, naming the edit by its id in wParam and with no window.
                EXPECT_EQ(SendMessageW(panel, WM_CUSTEDIT_ENTER, static_cast<WPARAM>(edit), 0), TRUE);
                break;
            case Commit::AllSpinners:
                // CommitAllSpinners applies the all column's clamps: a reading of 200000 for
                // radius or spacing becomes 100000 here, while a single commit keeps it.
                painterDlgProc.CommitAllSpinners(0);
                break;
            }
            EXPECT_FLOAT_EQ(Get(c.param), commit == Commit::AllSpinners ? c.all : c.single);
            // A commit from the edit box shows the committed value again; the spinner's own notifications leave it.
            const bool reloads = commit == Commit::EditLosesFocus || commit == Commit::EnterInEdit ||
                                 commit == Commit::EnterById;
            // NanSensitiveFloatEq lets a NaN reading left in the spinner match itself.
            EXPECT_THAT(SpinnerValue(c.spinner), testing::NanSensitiveFloatEq(reloads ? c.single : c.reading));
        }
    }
}

// Starting paint mode first commits every spinner: the radius reading of 250000 is clamped to
// 100000, as in the all column, and the pressure of 0.5 is kept.
TEST_F(RollupActions, PaintModeStartsCommitEverySpinnerFirst)
{
    SetSpinner(IDC_BRUSH_RADIUS_SPIN, 250000.0f);
    SetSpinner(IDC_PRESSURE_SPIN, 0.5f);
    Click(IDC_BRUSH_PAINT);
    ASSERT_TRUE(object->painting);
    EXPECT_FLOAT_EQ(Get(pb_brushRadius), 100000.0f);
    EXPECT_FLOAT_EQ(Get(pb_pressure), 0.5f);
}

TEST_F(RollupActions, NothingIsWrittenWhileTheProcedureUpdatesTheControls)
{
    // The block holds 100 and the spinner 300, so any commit would show as a change.
    Set(pb_brushRadius, 100.0f);
    SetSpinner(IDC_BRUSH_RADIUS_SPIN, 300.0f);
    // Display mode 2 is set in the block directly, so a write of 0 by the Dot click below would
    // show.
    object->pblock->SetValue(pb_displayMode, 0, 2);
    // While updatingUI is set, kill-focus and spinner-change are not claimed (FALSE), while Enter
    // and the Dot click are claimed (TRUE) yet write nothing.
    painterDlgProc.updatingUI = true;
    const HWND edit = Control(IDC_BRUSH_RADIUS_EDIT);
    EXPECT_EQ(SendMessageW(panel, WM_COMMAND, MAKEWPARAM(IDC_BRUSH_RADIUS_EDIT, EN_KILLFOCUS),
                           reinterpret_cast<LPARAM>(edit)),
              FALSE);
    EXPECT_EQ(SendMessageW(panel, WM_COMMAND, MAKEWPARAM(IDC_BRUSH_RADIUS_SPIN, CC_SPINNER_CHANGE),
                           reinterpret_cast<LPARAM>(Control(IDC_BRUSH_RADIUS_SPIN))),
              FALSE);
    EXPECT_EQ(SendMessageW(panel, WM_CUSTEDIT_ENTER, IDC_BRUSH_RADIUS_EDIT, reinterpret_cast<LPARAM>(edit)), TRUE);
    EXPECT_EQ(SendMessageW(panel, WM_COMMAND, MAKEWPARAM(IDC_DISPLAY_DOT, BN_CLICKED), 0), TRUE);
    painterDlgProc.updatingUI = false;
    // Neither the radius nor the display mode moved.
    EXPECT_FLOAT_EQ(Get(pb_brushRadius), 100.0f);
    int mode = -1;
    Interval valid = FOREVER;
    object->pblock->GetValue(pb_displayMode, 0, mode, valid);
    EXPECT_EQ(mode, 2);
    // Other notifications and ids are not the procedure's.
    EXPECT_EQ(SendMessageW(panel, WM_CUSTEDIT_ENTER, IDC_SOURCE_LIST, 0), FALSE);
    EXPECT_EQ(SendMessageW(panel, WM_COMMAND, MAKEWPARAM(IDC_BRUSH_RADIUS_EDIT, EN_CHANGE),
                           reinterpret_cast<LPARAM>(edit)),
              FALSE);
    EXPECT_EQ(SendMessageW(panel, WM_COMMAND, MAKEWPARAM(IDC_SOURCE_LIST, LBN_SELCHANGE), 0), FALSE);
}

TEST_F(RollupActions, TypedValuesReachTheBlockOnEnterAndWhenTheFocusLeaves)
{
    // Type commits the text, and the box then shows the value with one decimal.
    Type(IDC_BRUSH_RADIUS_EDIT, "250");
    EXPECT_FLOAT_EQ(Get(pb_brushRadius), 250.0f);
    EXPECT_EQ(Text(IDC_BRUSH_RADIUS_EDIT), L"250.0");
    Type(IDC_PRESSURE_EDIT, "0.35");
    EXPECT_FLOAT_EQ(Get(pb_pressure), 0.35f);
    // The spinner holds typed values to its limits.
    Type(IDC_DOT_SIZE_EDIT, "-4");
    // -4 is raised to the dot size's low limit of 1.
    EXPECT_FLOAT_EQ(Get(pb_dotSize), 1.0f);

    // The click gives the edit box focus, and the key types 9 without committing it.
    Click(IDC_SPACING_EDIT);
    Key(WM_KEYDOWN, '9');
    Key(WM_KEYUP, '9');
    EXPECT_FLOAT_EQ(Get(pb_spacing), 40.0f) << "nothing before the focus leaves";
    // Moving focus to the panel takes it from the edit box, which commits 9.
    SetFocus(panel);
    EXPECT_FLOAT_EQ(Get(pb_spacing), 9.0f);
}

// Typed text that is no finite number (a space, digits a space parts, the box emptied with Backspace, inf, nan)
// leaves the value as it was, and the box shows that value again.
TEST_F(RollupActions, TypedTextThatIsNoFiniteNumberLeavesTheValue)
{
    // A known committed value, which each bad text must leave in place.
    Type(IDC_BRUSH_RADIUS_EDIT, "250");
    // "\b" is Backspace, which empties the box.
    for (const char* typed : {" ", "1 5", "\b", "INF", "NAN"}) {
        SCOPED_TRACE(testing::PrintToString(std::string(typed)));
        Type(IDC_BRUSH_RADIUS_EDIT, typed);
        EXPECT_FLOAT_EQ(Get(pb_brushRadius), 250.0f);
        EXPECT_EQ(Text(IDC_BRUSH_RADIUS_EDIT), L"250.0");
    }
}

TEST_F(RollupActions, SpinnerArrowsAndDragsCommitAsTheyGo)
{
    Set(pb_brushRadius, 100.0f);
    Close();
    // Reopening shows the block's 100 in the spinner before the mouse is used.
    Open();
    const HWND spinner = Control(IDC_BRUSH_RADIUS_SPIN);
    RECT rect{};
    GetClientRect(spinner, &rect);
    // Middle of the spinner's upper quarter, on the up arrow's side.
    POINT up{rect.right / 2, rect.bottom / 4};
    ClientToScreen(spinner, &up);
    // The press lands on the up arrow and commits at once, before any move.
    Win32InjectMouse(WM_LBUTTONDOWN, up, 0);
    host::PumpMessages();
    EXPECT_FLOAT_EQ(Get(pb_brushRadius), 101.0f) << "one step of 1% of the value";
    // A drag of three pixels upward changes and commits the value as it goes.
    for (int pixel = 1; pixel <= 3; ++pixel) {
        Win32InjectMouse(WM_MOUSEMOVE, POINT{up.x, up.y - pixel}, 0);
        host::PumpMessages();
    }
    EXPECT_GT(Get(pb_brushRadius), 103.0f);
    // After the release, the block matches what the spinner shows and the spinner no longer holds
    // the mouse capture.
    Win32InjectMouse(WM_LBUTTONUP, POINT{up.x, up.y - 3}, 0);
    host::PumpMessages();
    EXPECT_FLOAT_EQ(Get(pb_brushRadius), SpinnerValue(IDC_BRUSH_RADIUS_SPIN));
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(RollupActions, ScaleCommitsDrawTheInstancesScalesAnew)
{
    // Five instances from source 0, at x = -100, -60, -20, 20 and 60.
    for (int i = 0; i < 5; ++i) object->PlaceInstance(Point3(-100.0f + 40 * i, 0, 0), Point3(0, 0, 1), 0, false);
    const Matrix3 before = object->instances[0].tm;
    // The scale bounds are typed as 10 and 20 and cached as typed, while the matrices use them as
    // hundredths: the first row's length falls between 0.1 and 0.2, within 1e-5.
    Type(IDC_SCALE_MIN_EDIT, "10");
    Type(IDC_SCALE_MAX_EDIT, "20");
    EXPECT_FLOAT_EQ(object->cachedScaleMin, 10.0f);
    EXPECT_FLOAT_EQ(object->cachedScaleMax, 20.0f);
    const float scale = Length(object->instances[0].tm.GetRow(0));
    EXPECT_GE(scale, 0.1f - 1e-5f);
    EXPECT_LE(scale, 0.2f + 1e-5f);
    // The new length differs from the old one, so the scales were drawn again rather than kept.
    EXPECT_NE(Length(before.GetRow(0)), scale);
}

TEST_F(RollupActions, DisplayButtonsAndAlignCheckBoxWriteTheirParameters)
{
    // Box writes 1, Wire 2 and Dot 0; the align check box toggles to 1 and back to 0.
    const struct {
        int button;
        ParamID param;
        int value;
    } clicks[] = {{IDC_DISPLAY_BOX, pb_displayMode, 1},  {IDC_DISPLAY_WIRE, pb_displayMode, 2},
                  {IDC_DISPLAY_DOT, pb_displayMode, 0},  {IDC_ALIGN_TO_NORMAL, pb_alignToNormal, 1},
                  {IDC_ALIGN_TO_NORMAL, pb_alignToNormal, 0}};
    for (const auto& click : clicks) {
        // Each click must raise the redraw count.
        const int redraws = core.RedrawCount();
        Click(click.button);
        int value = -1;
        Interval valid = FOREVER;
        object->pblock->GetValue(click.param, 0, value, valid);
        EXPECT_EQ(value, click.value) << click.button;
        EXPECT_GT(core.RedrawCount(), redraws);
    }
    // The last display click was Dot, so only Dot is checked.
    EXPECT_TRUE(Checked(IDC_DISPLAY_DOT));
    EXPECT_FALSE(Checked(IDC_DISPLAY_BOX));
    EXPECT_FALSE(Checked(IDC_DISPLAY_WIRE));
}

TEST_F(RollupActions, RemoveTakesTheSelectedSourcesLastFirstWithTheirInstances)
{
    // Three boxes become sources 1 to 3, after the fixture's first source, named Source.
    HostNode* a = AddBox(L"A", Point3(300, 0, 0));
    HostNode* b = AddBox(L"B", Point3(300, 50, 0));
    HostNode* c = AddBox(L"C", Point3(300, 100, 0));
    object->sourceHandles.push_back(a->GetHandle());
    object->sourceHandles.push_back(b->GetHandle());
    object->sourceHandles.push_back(c->GetHandle());
    // One instance per source: slot i at x = 10·i.
    for (int slot = 0; slot < 4; ++slot) {
        InstanceRecord record;
        record.tm = TransMatrix(Point3(10.0f * slot, 0, 0));
        record.sourceIndex = slot;
        object->AddInstance(record);
    }
    painterDlgProc.RefreshSourceList();
    // Rows 1 and 3 are A and C.
    SelectRows(IDC_SOURCE_LIST, {1, 3});
    EXPECT_EQ(SelectedRows(IDC_SOURCE_LIST), (std::vector<int>{1, 3}));
    Click(IDC_REMOVE_SOURCE);
    // Source and B remain; B's instance, once of source 2 at x = 20, now points at index 1, and
    // the instances of A and C are gone.
    EXPECT_EQ(Rows(IDC_SOURCE_LIST), (std::vector<std::wstring>{L"Source", L"B"}));
    ASSERT_EQ(object->instances.size(), 2u);
    EXPECT_EQ(object->instances[0].sourceIndex, 0);
    EXPECT_EQ(object->instances[1].sourceIndex, 1);
    EXPECT_EQ(object->instances[1].tm.GetTrans(), Point3(20, 0, 0)) << "B's instance keeps B";
    EXPECT_EQ(Text(IDC_INSTANCE_COUNT), L"Instances: 2");
}

TEST_F(RollupActions, RemoveTakesTheSelectedSurfaces)
{
    // Second joins the fixture's one surface.
    HostNode* second = AddBox(L"Second", Point3(300, 0, 0));
    object->surfaceHandles.push_back(second->GetHandle());
    painterDlgProc.RefreshSurfaceList();
    // Cleared first, so the removal must set it.
    object->snapshotsDirty = false;
    // Removing row 0 leaves Second alone, now at row 0 and selected.
    SelectRows(IDC_SURFACE_LIST, {0});
    Click(IDC_REMOVE_SURFACE);
    EXPECT_EQ(object->surfaceHandles, std::vector<ULONG>{second->GetHandle()});
    EXPECT_TRUE(object->snapshotsDirty);
    EXPECT_EQ(Rows(IDC_SURFACE_LIST), std::vector<std::wstring>{L"Second"});
    EXPECT_EQ(SelectedRows(IDC_SURFACE_LIST), std::vector<int>{0});
}

TEST_F(RollupActions, ClearAllAsksAndActsOnYesOnly)
{
    // Three instances, from x = -100 in steps of 50.
    for (int i = 0; i < 3; ++i) object->PlaceInstance(Point3(-100.0f + 50 * i, 0, 0), Point3(0, 0, 1), 0, false);
    const std::vector<ULONG> sources = object->sourceHandles;
    const std::vector<ULONG> surfaces = object->surfaceHandles;

    // Answer sets the reply to the named question before it is asked; No leaves all three
    // instances.
    Answer(IDNO, L"Clear ALL painted instances?");
    Click(IDC_CLEAR_ALL);
    EXPECT_EQ(object->instances.size(), 3u);
    EXPECT_EQ(Text(IDC_INSTANCE_COUNT), L"Instances: 3");

    // Yes empties the instances, the grid's cells and positions and the bounds, leaves the bounds
    // not dirty, and keeps the sources and surfaces.
    Answer(IDYES, L"Clear ALL painted instances?");
    Click(IDC_CLEAR_ALL);
    EXPECT_TRUE(object->instances.empty());
    EXPECT_TRUE(object->grid.cells.empty());
    EXPECT_TRUE(object->grid.positions.empty());
    EXPECT_TRUE(object->instanceBounds.IsEmpty());
    EXPECT_FALSE(object->boundsDirty);
    EXPECT_EQ(Text(IDC_INSTANCE_COUNT), L"Instances: 0");
    EXPECT_EQ(object->sourceHandles, sources);
    EXPECT_EQ(object->surfaceHandles, surfaces);

    // Both questions were shown; the second one's owner, title and buttons are checked.
    const std::vector<host::ShownMessageBox>& shown = core.MessageBoxes().Shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].owner, panel);
    EXPECT_EQ(shown[1].title, L"Verdigo Tool");
    EXPECT_EQ(shown[1].flags, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
}

// A case empties the sources or surfaces, or drops the interface pointer, then clicks a button
// that must refuse with the message.
struct RefusalCase {
    const char* name;
    bool emptySources;
    bool emptySurfaces;
    bool withoutIp;
    int button;
    const wchar_t* message;
};

// Brush and Single need a source and a surface; Replace needs a source, then the interface to
// enter pick mode.
const RefusalCase kRefusalCases[] = {
    {"Brush without surfaces", false, true, false, IDC_BRUSH_PAINT, L"Add at least one Source and one Surface first."},
    {"Brush without sources", true, false, false, IDC_BRUSH_PAINT, L"Add at least one Source and one Surface first."},
    {"Single without sources", true, false, false, IDC_SINGLE, L"Add at least one Source and one Surface first."},
    {"Replace without sources", true, false, false, IDC_REPLACE_SOURCE, L"Add at least one Source object first."},
    {"Replace without the interface", false, false, true, IDC_REPLACE_SOURCE,
     L"Unable to enter pick mode for replacement source."},
};

TEST_F(RollupActions, RefusalsExplainThemselvesAndLeaveTheButtonsTrue)
{
    const std::vector<ULONG> sources = object->sourceHandles;
    const std::vector<ULONG> surfaces = object->surfaceHandles;
    for (const RefusalCase& c : kRefusalCases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the original lists and a reopened rollup, then takes away only
        // what it names.
        object->sourceHandles = sources;
        object->surfaceHandles = surfaces;
        Close();
        Open();
        if (c.emptySources) object->sourceHandles.clear();
        if (c.emptySurfaces) object->surfaceHandles.clear();
        // With ip null, Replace cannot enter pick mode.
        if (c.withoutIp) object->ip = nullptr;
        // A refusal must add no prompt.
        const size_t prompts = core.Prompts().size();
        Answer(IDOK, c.message);
        Click(c.button);
        // The refusal is an OK box with an exclamation icon; nothing starts and the button is left
        // unchecked.
        EXPECT_EQ(core.MessageBoxes().Shown().back().flags, static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION));
        EXPECT_FALSE(object->painting);
        EXPECT_EQ(core.PickModes().Running(), nullptr);
        EXPECT_FALSE(Checked(c.button));
        EXPECT_EQ(core.Prompts().size(), prompts);
    }
}

TEST_F(RollupActions, EraseStartsWithEmptyLists)
{
    // Unlike Brush and Single, Erase starts with both lists empty.
    object->sourceHandles.clear();
    object->surfaceHandles.clear();
    Click(IDC_ERASE);
    EXPECT_TRUE(object->painting && object->eraseMode);
    EXPECT_TRUE(Checked(IDC_ERASE));
}

// What runs after a click: nothing, one of the three painting modes or one of the three pick
// modes.
enum class Running { Off, Brush, Single, Erase, PickSource, PickSurface, Replace };

struct ButtonStep {
    int button;
    Running after;
};

// Each click in turn; afterwards exactly the running mode's button is checked.
const ButtonStep kButtonSteps[] = {
    {IDC_BRUSH_PAINT, Running::Brush},        {IDC_BRUSH_PAINT, Running::Off},
    {IDC_SINGLE, Running::Single},            {IDC_BRUSH_PAINT, Running::Brush},
    {IDC_ERASE, Running::Erase},              {IDC_ERASE, Running::Off},
    {IDC_ERASE, Running::Erase},              {IDC_PICK_SOURCE, Running::PickSource},
    {IDC_PICK_SURFACE, Running::PickSurface}, {IDC_PICK_SURFACE, Running::Off},
    {IDC_REPLACE_SOURCE, Running::Replace},   {IDC_SINGLE, Running::Single},
    {IDC_PICK_SURFACE, Running::PickSurface}, {IDC_BRUSH_PAINT, Running::Brush},
    {IDC_SINGLE, Running::Single},            {IDC_SINGLE, Running::Off},
    // Replace pressed while painting only stops painting.
    {IDC_ERASE, Running::Erase},              {IDC_REPLACE_SOURCE, Running::Off},
};

// The clicks run in sequence, each from the state the step before left.
TEST_F(RollupActions, ModeAndPickButtonsToggleSwitchAndAlwaysShowWhatRuns)
{
    // Buttons paired by position with the mode each one shows.
    const int buttons[] = {IDC_BRUSH_PAINT, IDC_SINGLE,       IDC_ERASE,
                           IDC_PICK_SOURCE, IDC_PICK_SURFACE, IDC_REPLACE_SOURCE};
    const Running shownBy[] = {Running::Brush,      Running::Single,      Running::Erase,
                               Running::PickSource, Running::PickSurface, Running::Replace};
    int step = 0;
    for (const ButtonStep& s : kButtonSteps) {
        SCOPED_TRACE(testing::Message() << "step " << step++ << " button " << s.button);
        Click(s.button);
        // Brush, Single and Erase all paint; Single and Erase also set their own flag.
        const bool painting = s.after == Running::Brush || s.after == Running::Single || s.after == Running::Erase;
        EXPECT_EQ(object->painting, painting);
        EXPECT_EQ(object->singleMode, s.after == Running::Single);
        EXPECT_EQ(object->eraseMode, s.after == Running::Erase);
        EXPECT_EQ(painterDlgProc.pickSrcActive, s.after == Running::PickSource);
        EXPECT_EQ(painterDlgProc.pickSurfActive, s.after == Running::PickSurface);
        EXPECT_EQ(painterDlgProc.pickReplaceActive, s.after == Running::Replace);
        // A pick mode is running exactly in the three pick states.
        EXPECT_EQ(core.PickModes().Running() != nullptr,
                  s.after == Running::PickSource || s.after == Running::PickSurface || s.after == Running::Replace);
        for (size_t i = 0; i < 6; ++i) EXPECT_EQ(Checked(buttons[i]), shownBy[i] == s.after) << buttons[i];
        // One prompt for whatever runs, none when nothing does.
        EXPECT_EQ(core.Prompts().size(), s.after == Running::Off ? 0u : 1u);
        // One keyboard hook on this thread whenever anything runs, and two mouse hooks only while
        // painting; none when Off.
        EXPECT_EQ(Win32HookCount(WH_KEYBOARD, GetCurrentThreadId()), s.after == Running::Off ? 0 : 1);
        EXPECT_EQ(Win32HookCount(WH_MOUSE, GetCurrentThreadId()), painting ? 2 : 0);
    }
}

} // namespace
} // namespace verdigo::test
