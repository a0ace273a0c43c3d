// The rollup as the host builds it from dialog 101: every control of the designed layout, with its class, text,
// style and rectangle in pixels of the dialog's font; the Align to Normal check box made only when the template
// lacks it, at its specified places.
#include <win32_host.h>
#include <win32_resource_script.h>

#include <algorithm>

#include "plugin/class_desc.h"
#include "rollup_layout.h"
#include "rollup_test_support.h"

namespace verdigo::test {
namespace {

std::wstring ClassOf(HWND window)
{
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

using RollupDialog = RollupTest;

// Walks the panel's children in window order and pairs the n-th child with kPanelControls[n], so a
// control that is added, dropped or reordered in the template fails at its index.
TEST_F(RollupDialog, HoldsEveryControlOfTheLayoutInOrderWithClassTextStylesFontAndPixelRectangle)
{
    ASSERT_EQ(GetParent(panel), core.Windows().CommandPanel());
    RECT dialog{};
    GetClientRect(panel, &dialog);
    // Converted by the same rule as the controls: 108 by 498 units with 6 by 13 base pixels gives
    // (2*108*6+4)/8 = 162 pixels wide and (2*498*13+8)/16 = 809 high, each fraction dropped.
    const RECT expectedDialog = ExpectedPixelRect(panel, 0, 0, 108, 498);
    EXPECT_EQ(dialog.right, expectedDialog.right);
    EXPECT_EQ(dialog.bottom, expectedDialog.bottom);
    // A 4-by-8-unit rectangle maps to the dialog's base units, which every expected pixel
    // rectangle below is scaled from.
    RECT base{0, 0, 4, 8};
    MapDialogRect(panel, &base);
    EXPECT_EQ(base.right, 6) << "8-point MS Sans Serif measures 6 by 13 pixels on Windows";
    EXPECT_EQ(base.bottom, 13);
    // The dialog's font handle; each child must report this same handle, not merely an equal font.
    const LRESULT font = SendMessageW(panel, WM_GETFONT, 0, 0);
    EXPECT_NE(font, 0);

    size_t index = 0;
    for (HWND child = GetWindow(panel, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT), ++index) {
        // Stops before reading past the table when the dialog has more children than the layout,
        // such as a second Align to Normal box.
        ASSERT_LT(index, kPanelControlCount);
        const ExpectedControl& expected = kPanelControls[index];
        SCOPED_TRACE(testing::Message() << "control " << index << " id " << expected.id);
        EXPECT_EQ(GetDlgCtrlID(child), expected.id);
        // Class names are compared ignoring case, since the table spells them as the template
        // does.
        EXPECT_EQ(_wcsicmp(ClassOf(child).c_str(), expected.className), 0);
        // The built window's styles, not the template's: for edit and list boxes these differ, as
        // the table records.
        EXPECT_EQ(GetWindowLongW(child, GWL_STYLE), static_cast<LONG>(expected.createdStyle));
        EXPECT_EQ(GetWindowLongW(child, GWL_EXSTYLE), static_cast<LONG>(expected.createdExStyle));
        // Edit boxes show their spinner's value; every other control keeps the template's text.
        if (_wcsicmp(expected.className, L"CustEdit") != 0) {
            wchar_t text[64] = {};
            GetWindowTextW(child, text, 64);
            EXPECT_STREQ(text, expected.text);
        }
        // For Align to Normal (6, 460, 92, 10 units) this gives left (72+4)/8 = 9, top
        // (11960+8)/16 = 748, right 9 + 138 = 147 and bottom 748 + 16 = 764.
        const RECT rect = RectInDialog(child, panel);
        const RECT expectedRect = ExpectedPixelRect(panel, expected.x, expected.y, expected.cx, expected.cy);
        EXPECT_EQ(rect.left, expectedRect.left);
        EXPECT_EQ(rect.top, expectedRect.top);
        EXPECT_EQ(rect.right, expectedRect.right);
        EXPECT_EQ(rect.bottom, expectedRect.bottom);
        EXPECT_EQ(SendMessageW(child, WM_GETFONT, 0, 0), font);
    }
    // Together with the check inside the loop this holds the child count to exactly the table's
    // length, so no entry is missing either.
    EXPECT_EQ(index, kPanelControlCount) << "the template's check box is not made a second time";
    // The fixture opens with no instances, so the count label reads zero.
    EXPECT_EQ(Text(IDC_INSTANCE_COUNT), L"Instances: 0");
}

// The procedure builds a rollup from an altered template, the way the host builds it from the module's.
INT_PTR CALLBACK ForwardToRollup(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Every message of the test-built dialog goes to the same painterDlgProc the rollup uses, so
    // its handling of the dialog's creation runs against the altered template.
    return painterDlgProc.DlgProc(0, nullptr, hWnd, msg, wParam, lParam);
}

// One template to build: the ids deleted from dialog 101 and where the Align to Normal box must
// then appear.
struct MissingControlsCase {
    const char* name;
    std::vector<int> removed;
    // The rectangle of the created check box in the dialog's client pixels.
    RECT expected;
};

// Edits 1056 and 1054 end at 454 dialog units down (738 pixels): the box goes 8 pixels below.
const MissingControlsCase kMissingControlsCases[] = {
    {"below the rotation step's edit", {IDC_ALIGN_TO_NORMAL}, RECT{12, 746, 182, 764}},
    {"below the Z range's edit", {IDC_ALIGN_TO_NORMAL, IDC_ROT_STEP_EDIT}, RECT{12, 746, 182, 764}},
    {"at the top without either", {IDC_ALIGN_TO_NORMAL, IDC_ROT_STEP_EDIT, IDC_ROT_Z_EDIT}, RECT{12, 12, 172, 30}},
};

TEST_F(RollupDialog, CreatesTheAlignCheckBoxOnlyWhenTheTemplateLacksIt)
{
    // The fixture's open rollup is closed first so that painterDlgProc serves only the dialogs
    // built here.
    Close();
    const win32::DialogTemplate* original = win32::FindDialogTemplate(hInstance, IDD_PANEL);
    ASSERT_NE(original, nullptr);
    // Set before any dialog is built so that each created box is expected to come up checked from
    // the block.
    object->pblock->SetValue(pb_alignToNormal, 0, 1);
    for (const MissingControlsCase& c : kMissingControlsCases) {
        SCOPED_TRACE(c.name);
        // Each case edits a copy, so the ids removed by one case are still present in the next
        // case's template.
        win32::DialogTemplate altered = *original;
        auto& items = altered.items;
        // Every item with a removed id goes; an id the template lacks removes nothing.
        for (int id : c.removed) {
            items.erase(std::remove_if(items.begin(), items.end(),
                                       [id](const win32::DialogItemTemplate& item) { return item.id == id; }),
                        items.end());
        }
        // Set before creation because the procedure reads the object while the dialog is being
        // created.
        painterDlgProc.theObj = object;
        const HWND dialog = win32::CreateDialogFromTemplate(altered, hInstance, core.Windows().CommandPanel(),
                                                            ForwardToRollup, 0);
        ASSERT_NE(dialog, nullptr);
        // Only the procedure can have made this window, since every case removes the template's
        // box.
        const HWND box = GetDlgItem(dialog, IDC_ALIGN_TO_NORMAL);
        ASSERT_NE(box, nullptr);
        const RECT rect = RectInDialog(box, dialog);
        EXPECT_EQ(rect.left, c.expected.left);
        EXPECT_EQ(rect.top, c.expected.top);
        EXPECT_EQ(rect.right, c.expected.right);
        EXPECT_EQ(rect.bottom, c.expected.bottom);
        // The same style the layout gives the template's own box: 0x50010003.
        EXPECT_EQ(GetWindowLongW(box, GWL_STYLE), 0x50010003);
        wchar_t text[32] = {};
        GetWindowTextW(box, text, 32);
        EXPECT_STREQ(text, L"Align to Normal");
        EXPECT_EQ(SendMessageW(box, WM_GETFONT, 0, 0), SendMessageW(dialog, WM_GETFONT, 0, 0));
        EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_ALIGN_TO_NORMAL), static_cast<UINT>(BST_CHECKED))
            << "checked from the block after it was made";
        // Each dialog is destroyed and the procedure's object and panel are cleared, so the next
        // case and the fixture's teardown start from no open rollup.
        DestroyWindow(dialog);
        painterDlgProc.theObj = nullptr;
        painterDlgProc.hPanel = nullptr;
    }
}

struct InitialStateCase {
    const char* name;
    int displayMode;
    int alignToNormal;
    int checkedDisplayButton;
};

// Mode 5 is outside 0 to 2 and must fall back to the Dot button.
const InitialStateCase kInitialStateCases[] = {
    {"dot", 0, 0, IDC_DISPLAY_DOT},
    {"box, aligned", 1, 1, IDC_DISPLAY_BOX},
    {"wire", 2, 0, IDC_DISPLAY_WIRE},
    {"an unknown mode shows Dot", 5, 1, IDC_DISPLAY_DOT},
};

TEST_F(RollupDialog, ShowsTheBlockWhenItOpens)
{
    for (const InitialStateCase& c : kInitialStateCases) {
        SCOPED_TRACE(c.name);
        // Closed before the block is written so that Open fills every control from these values.
        Close();
        object->pblock->SetValue(pb_displayMode, 0, c.displayMode);
        object->pblock->SetValue(pb_alignToNormal, 0, c.alignToNormal);
        Set(pb_brushRadius, 123.5f);
        Set(pb_pressure, 0.25f);
        Open();
        // Exactly one display radio button is checked, the one the case names.
        for (int button : {IDC_DISPLAY_DOT, IDC_DISPLAY_BOX, IDC_DISPLAY_WIRE}) {
            EXPECT_EQ(Checked(button), button == c.checkedDisplayButton) << button;
        }
        EXPECT_EQ(Checked(IDC_ALIGN_TO_NORMAL), c.alignToNormal != 0);
        EXPECT_FLOAT_EQ(SpinnerValue(IDC_BRUSH_RADIUS_SPIN), 123.5f);
        // The edits show the values as 123.5 and 0.25, with no trailing zeros.
        EXPECT_EQ(Text(IDC_BRUSH_RADIUS_EDIT), L"123.5");
        EXPECT_EQ(Text(IDC_PRESSURE_EDIT), L"0.25");
        EXPECT_EQ(Rows(IDC_SOURCE_LIST), std::vector<std::wstring>{L"Source"});
        EXPECT_EQ(Rows(IDC_SURFACE_LIST), std::vector<std::wstring>{L"Ground"});
        // None of these buttons is pressed when the rollup opens.
        for (int button : {IDC_BRUSH_PAINT, IDC_SINGLE, IDC_ERASE, IDC_PICK_SOURCE, IDC_PICK_SURFACE,
                           IDC_REPLACE_SOURCE}) {
            EXPECT_FALSE(Checked(button)) << button;
        }
        // The flag must be clear once opening ends; if it stayed set, later control changes would
        // be treated as the rollup's own updates.
        EXPECT_FALSE(painterDlgProc.updatingUI);
    }
}

TEST_F(RollupDialog, OpeningAndClosingLogsTheirLinesAndLeavesNothingBehind)
{
    Close();
    // Only log lines written after this mark are checked, so earlier opens in the fixture do not
    // count.
    const long mark = LogSize();
    Open();
    // Painting is started so that Close has something to stop.
    Click(IDC_BRUSH_PAINT);
    ASSERT_TRUE(object->painting);
    Close();
    EXPECT_FALSE(object->painting);
    EXPECT_EQ(object->ip, nullptr);
    EXPECT_EQ(painterDlgProc.theObj, nullptr);
    EXPECT_EQ(painterDlgProc.hPanel, nullptr);
    // After Close this thread has no mouse or keyboard hook left.
    EXPECT_EQ(Win32HookCount(WH_MOUSE, GetCurrentThreadId()), 0);
    EXPECT_EQ(Win32HookCount(WH_KEYBOARD, GetCurrentThreadId()), 0);
    EXPECT_TRUE(core.Panel().Pages().empty());
    EXPECT_TRUE(IsWindowVisible(core.Windows().RollupStandIn()));

    // Prefixes of the lines one open and close must log, in this order.
    std::vector<std::string> wanted = {
        ">>> BeginEditParams() this=", "    calling ClassDesc2::BeginEditParams...", "    >>> WM_INITDIALOG theObj=",
        "    <<< WM_INITDIALOG done",    "<<< BeginEditParams done, hPanel=",          ">>> EndEditParams() this=",
        "<<< EndEditParams done"};
    // Matches the prefixes as an ordered subsequence: a line counts only if it starts with the
    // next wanted prefix, and other lines may come in between.
    size_t next = 0;
    for (const std::string& line : LogLinesSince(mark)) {
        if (next < wanted.size() && line.rfind(wanted[next], 0) == 0) ++next;
    }
    // On failure the message names the first prefix never found in order.
    EXPECT_EQ(next, wanted.size()) << "missing or out of order: " << (next < wanted.size() ? wanted[next] : "");
}

} // namespace
} // namespace verdigo::test
