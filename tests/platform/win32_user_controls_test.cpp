// The standard controls as a dialog holds them: buttons of each style clicked through the input queue, radio groups,
// group boxes that let points through, list boxes message by message (as data tables, one row per step), and the
// dialog helpers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "win32_user_support.h"

namespace {

using win32_user_test::Pump;
using win32_user_test::ReceivedMessages;
using win32_user_test::RecordingWindow;

// The parent stands in for a dialog: a recording window whose client area starts at screen 5000,
// 5000, so screen points in these tests are those offsets plus client coordinates.
class Win32Controls : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Input state is reset before and after each test so held modifiers or input timing from
        // one test cannot leak into the next.
        win32_user_test::ResetInput();
        dialog = RecordingWindow(nullptr, 5000, 5000, 400, 400);
        // Cleared after the window exists so its creation messages never appear in Notifications.
        ReceivedMessages().clear();
    }
    void TearDown() override
    {
        DestroyWindow(dialog);
        win32_user_test::ResetInput();
    }
    HWND Control(const wchar_t* className, DWORD style, int id, int x, int y, int width = 40, int height = 20,
                 const wchar_t* text = L"")
    {
        // The control id travels in the HMENU parameter, as CreateWindowEx takes it for child
        // windows; WS_CHILD and WS_VISIBLE are added to every style given.
        return CreateWindowExW(0, className, text, WS_CHILD | WS_VISIBLE | style, x, y, width, height, dialog,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    }
    void Mouse(HWND window, UINT message, POINT client, bool ctrl = false, bool shift = false)
    {
        // Modifiers go down before the mouse event and up after it, so the control sees them held
        // at the press; Pump then delivers everything queued.
        if (ctrl) Win32InjectKey(WM_KEYDOWN, VK_CONTROL);
        if (shift) Win32InjectKey(WM_KEYDOWN, VK_SHIFT);
        ClientToScreen(window, &client);
        Win32InjectMouse(message, client, 0);
        if (shift) Win32InjectKey(WM_KEYUP, VK_SHIFT);
        if (ctrl) Win32InjectKey(WM_KEYUP, VK_CONTROL);
        Pump();
    }
    void Click(HWND window, POINT at = POINT{5, 5}, bool ctrl = false, bool shift = false)
    {
        Mouse(window, WM_LBUTTONDOWN, at, ctrl, shift);
        // Only the press carries modifiers; the release is injected plain.
        Mouse(window, WM_LBUTTONUP, at);
    }
    // The notification codes the dialog received from control `id`, in order.
    std::vector<int> Notifications(int id)
    {
        std::vector<int> codes;
        for (const win32_user_test::Received& r : ReceivedMessages()) {
            // Only WM_COMMAND sent to the dialog with this id in its low word counts; the high
            // word is the notification code.
            if (r.window == dialog && r.message == WM_COMMAND && LOWORD(r.wParam) == id) {
                codes.push_back(HIWORD(r.wParam));
            }
        }
        return codes;
    }

    HWND dialog = nullptr;
};

// checkAfterClicks holds the expected BM_GETCHECK result after each click, so its length is also
// the number of clicks; notifies says whether each click sends one WM_COMMAND to the dialog.
struct ButtonCase {
    const char* name;
    DWORD style;
    std::vector<UINT> checkAfterClicks;
    bool notifies;
};

// E.g. an auto three-state cycles 1, 2, 0 (checked, indeterminate, unchecked), while a plain
// BS_CHECKBOX notifies on each click but stays unchecked until the program checks it.
const ButtonCase kButtonCases[] = {
    {"push button", BS_PUSHBUTTON, {0, 0}, true},
    {"check box (the program checks it)", BS_CHECKBOX, {0, 0}, true},
    {"auto check box", BS_AUTOCHECKBOX, {1, 0, 1}, true},
    {"push-like auto check box", BS_AUTOCHECKBOX | BS_PUSHLIKE, {1, 0}, true},
    {"auto three-state", BS_AUTO3STATE, {1, 2, 0}, true},
    {"auto radio button", BS_AUTORADIOBUTTON, {1, 1}, true},
    {"push-like auto radio button", BS_AUTORADIOBUTTON | BS_PUSHLIKE | WS_GROUP, {1, 1}, true},
    {"group box", BS_GROUPBOX, {0, 0}, false},
};

TEST_F(Win32Controls, ButtonsClickByTheirStyleAndTellTheirParent)
{
    for (const ButtonCase& c : kButtonCases) {
        SCOPED_TRACE(c.name);
        const HWND button = Control(L"BUTTON", c.style, 100, 10, 10);
        // Cleared after creation so the count covers the clicks only.
        ReceivedMessages().clear();
        for (UINT check : c.checkAfterClicks) {
            Click(button);
            EXPECT_EQ(SendMessageW(button, BM_GETCHECK, 0, 0), static_cast<LRESULT>(check));
        }
        EXPECT_EQ(Notifications(100).size(), c.notifies ? c.checkAfterClicks.size() : 0u);
        // The group box is left out of the focus check; the test asserts focus only for the
        // clickable styles.
        if (c.style != BS_GROUPBOX) {
            EXPECT_EQ(GetFocus(), button) << "a pressed button takes the focus";
        }
        DestroyWindow(button);
    }
}

// A double click's second press clicks again, except where the button reports double clicks instead.
TEST_F(Win32Controls, AQuickSecondClickClicksAgain)
{
    const struct {
        DWORD style;
        UINT check;  // after both clicks
        std::vector<int> notifications;
    } cases[] = {
        {BS_AUTOCHECKBOX, BST_UNCHECKED, {BN_CLICKED, BN_CLICKED}},
        {BS_AUTOCHECKBOX | BS_NOTIFY, BST_CHECKED, {BN_CLICKED, BN_DOUBLECLICKED}},
        {BS_RADIOBUTTON, BST_UNCHECKED, {BN_CLICKED, BN_DOUBLECLICKED}},
    };
    // ++id gives 21, 22, 23, a fresh id per case, so Notifications never mixes one case's messages
    // with an earlier one's.
    int id = 20;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        const HWND button = Control(L"BUTTON", c.style, ++id, 10, 10);
        // A time step of 100 between injected events brings the two clicks close enough for the
        // second press to arrive as a double click; the previous step is returned and restored
        // after the clicks.
        const DWORD pace = Win32SetInputTimeStep(100);
        Click(button);
        Click(button);
        Win32SetInputTimeStep(pace);
        // With BS_NOTIFY the first click checks the box and the second press reports
        // BN_DOUBLECLICKED without toggling, so it ends checked; a plain BS_RADIOBUTTON reports
        // the double click too but never checks itself.
        EXPECT_EQ(IsDlgButtonChecked(dialog, id), c.check);
        EXPECT_EQ(Notifications(id), c.notifications);
        DestroyWindow(button);
    }
}

TEST_F(Win32Controls, APressReleasedOutsideTheButtonIsNoClick)
{
    const HWND button = Control(L"BUTTON", BS_AUTOCHECKBOX, 7, 10, 10);
    Mouse(button, WM_LBUTTONDOWN, POINT{5, 5});
    // Capture keeps the release at 200, 200, outside the 40 x 20 button, going to the button; a
    // release outside it neither toggles nor notifies.
    SetCapture(button);
    Mouse(button, WM_LBUTTONUP, POINT{200, 200});
    ReleaseCapture();
    EXPECT_EQ(IsDlgButtonChecked(dialog, 7), static_cast<UINT>(BST_UNCHECKED));
    EXPECT_TRUE(Notifications(7).empty());
    // BM_CLICK clicks without any input and sends exactly one BN_CLICKED.
    SendMessageW(button, BM_CLICK, 0, 0);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 7), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(Notifications(7), std::vector<int>{BN_CLICKED});
}

TEST_F(Win32Controls, AutoRadioButtonsCheckOneOfTheirGroup)
{
    const DWORD radio = BS_AUTORADIOBUTTON;
    // WS_GROUP on buttons 1 and 4 makes 1 to 3 one group and starts the next at 4, so 4, checked
    // beforehand, stays checked through every step.
    Control(L"BUTTON", radio | WS_GROUP, 1, 0, 0);
    Control(L"BUTTON", radio, 2, 50, 0);
    Control(L"BUTTON", radio, 3, 100, 0);
    Control(L"BUTTON", radio | WS_GROUP, 4, 150, 0);  // the next group
    CheckDlgButton(dialog, 4, BST_CHECKED);
    const struct {
        int clicked;
        std::vector<UINT> checks;
    } steps[] = {{3, {0, 0, 1, 1}}, {1, {1, 0, 0, 1}}, {2, {0, 1, 0, 1}}};
    for (const auto& step : steps) {
        Click(GetDlgItem(dialog, step.clicked));
        for (int id = 1; id <= 4; ++id) EXPECT_EQ(IsDlgButtonChecked(dialog, id), step.checks[id - 1]) << id;
    }
    // Checks 3 and clears the rest of the range 1 to 3, leaving button 4 alone.
    EXPECT_TRUE(CheckRadioButton(dialog, 1, 3, 3));
    for (int id = 1; id <= 4; ++id) EXPECT_EQ(IsDlgButtonChecked(dialog, id), id >= 3 ? 1u : 0u) << id;
    // A missing id reads as unchecked, and checking it fails.
    EXPECT_EQ(IsDlgButtonChecked(dialog, 99), 0u);
    EXPECT_FALSE(CheckDlgButton(dialog, 99, BST_CHECKED));
}

TEST_F(Win32Controls, AGroupBoxLetsPointsThroughToTheControlsItFrames)
{
    // The frame covers 0 to 200 in both directions and the button 20 to 60 by 20 to 40 in dialog
    // client coordinates; 150, 150 lies on the frame only, and the hit falls through to the
    // dialog.
    Control(L"BUTTON", BS_GROUPBOX, -1, 0, 0, 200, 200, L"Frame");
    const HWND inside = Control(L"BUTTON", BS_PUSHBUTTON, 5, 20, 20);
    POINT onButton{25, 25};
    POINT onFrame{150, 150};
    ClientToScreen(dialog, &onButton);
    ClientToScreen(dialog, &onFrame);
    EXPECT_EQ(WindowFromPoint(onButton), inside);
    EXPECT_EQ(WindowFromPoint(onFrame), dialog);
}

TEST_F(Win32Controls, ControlsKeepTheFontTheyAreGiven)
{
    // A made-up handle value: each control starts with font 0 and must return this value unchanged
    // after WM_SETFONT.
    const HFONT font = reinterpret_cast<HFONT>(static_cast<INT_PTR>(0x1234));
    for (const wchar_t* className : {L"BUTTON", L"STATIC", L"EDIT", L"LISTBOX"}) {
        const HWND control = Control(className, 0, 9, 0, 0);
        EXPECT_EQ(SendMessageW(control, WM_GETFONT, 0, 0), 0) << className;
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        EXPECT_EQ(SendMessageW(control, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(font)) << className;
        DestroyWindow(control);
    }
}

// One list-box message and what it answers, then the selection it leaves.
struct ListStep {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT result;
    // The rows that report selected after the message, in ascending order.
    std::vector<int> selected;
};

std::vector<int> Selected(HWND list)
{
    std::vector<int> rows;
    const int count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
    for (int row = 0; row < count; ++row) {
        // LB_GETSEL answers a positive value for a selected row and LB_ERR, which is negative, on
        // failure, so only results above 0 count.
        if (SendMessageW(list, LB_GETSEL, static_cast<WPARAM>(row), 0) > 0) rows.push_back(row);
    }
    return rows;
}

LPARAM Text(const wchar_t* text)
{
    // Used both for strings the list box reads and for LB_GETTEXT's output buffer.
    return reinterpret_cast<LPARAM>(text);
}

struct ListStyleCase {
    const char* name;
    DWORD style;
    std::vector<ListStep> steps;
};

// Worked rows: in the extended list, deleting row 0 while all three are selected answers the new
// count 2 and leaves the old rows 1 and 2 selected as 0 and 1; index -1 in LB_SETSEL selects or
// clears every row; LB_SETCURSEL fails there. In the single-selection list LB_SETSEL fails and
// LB_SETCURSEL -1 clears the selection yet answers LB_ERR. Sorted, "fig" lands at 1, between
// "Apple" and "pear".
const ListStyleCase kListStyleCases[] = {
    {"extended selection",
     LBS_EXTENDEDSEL,
     {
         {LB_ADDSTRING, 0, Text(L"a"), 0, {}},
         {LB_ADDSTRING, 0, Text(L"b"), 1, {}},
         {LB_ADDSTRING, 0, Text(L"c"), 2, {}},
         {LB_GETCURSEL, 0, 0, 0, {}},
         {LB_SETSEL, TRUE, 2, LB_OKAY, {2}},
         {LB_GETCURSEL, 0, 0, 2, {2}},
         {LB_SETSEL, TRUE, 0, LB_OKAY, {0, 2}},
         {LB_GETSELCOUNT, 0, 0, 2, {0, 2}},
         {LB_SETSEL, TRUE, 3, LB_ERR, {0, 2}},
         {LB_GETSEL, 3, 0, LB_ERR, {0, 2}},
         {LB_SETSEL, FALSE, -1, LB_OKAY, {}},
         {LB_SETSEL, TRUE, -1, LB_OKAY, {0, 1, 2}},
         {LB_SETCURSEL, 1, 0, LB_ERR, {0, 1, 2}},
         {LB_SETITEMDATA, 1, 42, LB_OKAY, {0, 1, 2}},
         {LB_GETITEMDATA, 1, 0, 42, {0, 1, 2}},
         {LB_GETITEMDATA, 5, 0, LB_ERR, {0, 1, 2}},
         {LB_DELETESTRING, 0, 0, 2, {0, 1}},
         {LB_GETTEXTLEN, 1, 0, 1, {0, 1}},
         {LB_GETTEXTLEN, 2, 0, LB_ERR, {0, 1}},
         {LB_GETTEXTLEN, static_cast<WPARAM>(-1), 0, LB_ERR, {0, 1}},
         {LB_RESETCONTENT, 0, 0, 0, {}},
         {LB_GETCURSEL, 0, 0, LB_ERR, {}},
         {LB_GETCOUNT, 0, 0, 0, {}},
     }},
    {"single selection",
     0,
     {
         {LB_ADDSTRING, 0, Text(L"a"), 0, {}},
         {LB_ADDSTRING, 0, Text(L"b"), 1, {}},
         {LB_GETCURSEL, 0, 0, LB_ERR, {}},
         {LB_SETSEL, TRUE, 0, LB_ERR, {}},
         {LB_SETCURSEL, 1, 0, 1, {1}},
         {LB_SETCURSEL, 0, 0, 0, {0}},
         {LB_GETCURSEL, 0, 0, 0, {0}},
         {LB_SETCURSEL, static_cast<WPARAM>(-1), 0, LB_ERR, {}},
         {LB_INSERTSTRING, 0, Text(L"first"), 0, {}},
         {LB_INSERTSTRING, 3, Text(L"last"), 3, {}},  // at the count: appended
         {LB_GETTEXTLEN, 3, 0, 4, {}},
         {LB_INSERTSTRING, 5, Text(L"far"), LB_ERR, {}},
         {LB_GETCOUNT, 0, 0, 4, {}},
         {LB_GETSELCOUNT, 0, 0, LB_ERR, {}},
     }},
    {"sorted",
     LBS_SORT,
     {
         {LB_ADDSTRING, 0, Text(L"pear"), 0, {}},
         {LB_ADDSTRING, 0, Text(L"Apple"), 0, {}},
         {LB_ADDSTRING, 0, Text(L"fig"), 1, {}},
     }},
};

TEST_F(Win32Controls, ListBoxMessagesAnswerAsWindowsDoes)
{
    for (const ListStyleCase& c : kListStyleCases) {
        // Each style gets a fresh list with id 30, destroyed once its steps are done.
        const HWND list = Control(L"LISTBOX", c.style, 30, 0, 0, 100, 100);
        int index = 0;
        for (const ListStep& step : c.steps) {
            SCOPED_TRACE(testing::Message() << c.name << " step " << index++);
            EXPECT_EQ(SendMessageW(list, step.message, step.wParam, step.lParam), step.result);
            EXPECT_EQ(Selected(list), step.selected);
        }
        DestroyWindow(list);
    }
    const HWND sorted = Control(L"LISTBOX", LBS_SORT, 31, 0, 0, 100, 100);
    for (const wchar_t* fruit : {L"pear", L"Apple", L"fig"}) SendMessageW(sorted, LB_ADDSTRING, 0, Text(fruit));
    wchar_t text[16] = {};
    // LB_GETTEXT answers the number of characters copied, 3 for "fig", the middle of the sorted
    // rows.
    EXPECT_EQ(SendMessageW(sorted, LB_GETTEXT, 1, Text(text)), 3);
    EXPECT_STREQ(text, L"fig");
    // A row longer than any fixed buffer: its length, without the terminator, sizes the read.
    const std::wstring longRow(300, L'w');
    SendMessageW(sorted, LB_ADDSTRING, 0, Text(longRow.c_str()));
    EXPECT_EQ(SendMessageW(sorted, LB_GETTEXTLEN, 3, 0), 300);
    // 300 characters for the row plus one for the terminator LB_GETTEXT writes.
    std::wstring read(301, L'\0');
    EXPECT_EQ(SendMessageW(sorted, LB_GETTEXT, 3, Text(&read[0])), 300);
    EXPECT_EQ(read, longRow + L'\0');
}

// The selected rows' indices go into the caller's slots as far as they reach; the answer is how many were written.
TEST_F(Win32Controls, SelectedItemsFillOnlyTheSlotsGiven)
{
    const HWND list = Control(L"LISTBOX", LBS_EXTENDEDSEL, 32, 0, 0, 100, 100);
    for (const wchar_t* row : {L"a", L"b", L"c", L"d"}) SendMessageW(list, LB_ADDSTRING, 0, Text(row));
    // Rows 0, 2 and 3 are selected, so at most three indices can be written.
    for (const LPARAM row : {0, 2, 3}) SendMessageW(list, LB_SETSEL, TRUE, row);
    const int untouched = -7;
    const struct {
        size_t slots;
        std::vector<int> after;
    } cases[] = {
        {0, {}},
        {2, {0, 2}},
        {3, {0, 2, 3}},
        {4, {0, 2, 3, untouched}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slots);
        // Exactly as many ints as the call is told, so that a write past them is one the sanitizer sees.
        std::vector<int> slots(c.slots, untouched);
        const LRESULT written = SendMessageW(list, LB_GETSELITEMS, c.slots, reinterpret_cast<LPARAM>(slots.data()));
        // E.g. 2 slots receive 0 and 2 and the answer is 2; 4 slots receive all three and the
        // fourth keeps -7.
        EXPECT_EQ(written, static_cast<LRESULT>(std::min<size_t>(c.slots, 3)));
        EXPECT_EQ(slots, c.after);
    }
}

struct ClickStep {
    int row;
    bool ctrl;
    bool shift;
    std::vector<int> selected;
};

TEST_F(Win32Controls, ExtendedSelectionFollowsClicksWithCtrlAndShift)
{
    // Without a font the rows take the system font's height, 16 pixels; Shift ranges from the last plain or Ctrl click.
    const HWND list = Control(L"LISTBOX", LBS_EXTENDEDSEL | LBS_NOTIFY, 40, 0, 0, 100, 160);
    for (const wchar_t* row : {L"0", L"1", L"2", L"3", L"4"}) SendMessageW(list, LB_ADDSTRING, 0, Text(row));
    // Worked steps: Ctrl-click 2 deselects it and moves the anchor to 2, so the following
    // Shift-click on 4 replaces everything with the range 2 to 4.
    const ClickStep steps[] = {
        {1, false, false, {1}},       {3, false, true, {1, 2, 3}}, {0, true, false, {0, 1, 2, 3}},
        {2, true, false, {0, 1, 3}},  {4, false, true, {2, 3, 4}}, {4, false, false, {4}},
    };
    ReceivedMessages().clear();
    for (const ClickStep& step : steps) {
        RECT row{};
        // The row's rectangle comes back in the list's client coordinates; clicking 2 pixels below
        // its top lands inside that row.
        ASSERT_EQ(SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(step.row), reinterpret_cast<LPARAM>(&row)),
                  LB_OKAY);
        EXPECT_EQ(row.bottom - row.top, 16);
        Click(list, POINT{2, row.top + 2}, step.ctrl, step.shift);
        EXPECT_EQ(Selected(list), step.selected) << "row " << step.row;
        // The caret follows the clicked row, Shift clicks included.
        EXPECT_EQ(SendMessageW(list, LB_GETCARETINDEX, 0, 0), step.row);
    }
    // One LBN_SELCHANGE per click, six in all, because the list has LBS_NOTIFY.
    EXPECT_EQ(Notifications(40), std::vector<int>(6, LBN_SELCHANGE));
    EXPECT_EQ(GetFocus(), list);
    // Five rows of 16 pixels end at y = 79: a click far below them or in the band just past them changes nothing.
    for (const int y : {150, 80}) {
        Click(list, POINT{2, y});
        EXPECT_EQ(Selected(list), std::vector<int>{4}) << "a click at y = " << y;
    }
    // Sent straight to the list without the input queue, at y = -1 packed through MAKELPARAM.
    SendMessageW(list, WM_LBUTTONDOWN, 0, MAKELPARAM(2, -1));
    EXPECT_EQ(Selected(list), std::vector<int>{4}) << "a press just above the first row changes nothing";
}

TEST_F(Win32Controls, TheTopRowScrollsNoFurtherThanAFullLastPage)
{
    const HWND list = Control(L"LISTBOX", LBS_EXTENDEDSEL, 50, 0, 0, 100, 64);  // four rows of 16 pixels
    EXPECT_EQ(SendMessageW(list, LB_SETTOPINDEX, 0, 0), LB_OKAY) << "an empty list is at its top";
    for (int i = 0; i < 10; ++i) SendMessageW(list, LB_ADDSTRING, 0, Text(L"row"));
    const struct {
        WPARAM asked;
        LRESULT result;
        LRESULT top;
    } steps[] = {{3, LB_OKAY, 3}, {9, LB_OKAY, 6}, {10, LB_ERR, 6}, {0, LB_OKAY, 0}};
    for (const auto& step : steps) {
        EXPECT_EQ(SendMessageW(list, LB_SETTOPINDEX, step.asked, 0), step.result) << step.asked;
        EXPECT_EQ(SendMessageW(list, LB_GETTOPINDEX, 0, 0), step.top) << step.asked;
    }
}

// The scroll bar while rows are added, deleted and reset, in the sequence Wine 8.0 shows it: only when the rows
// overflow the client area, unless LBS_DISABLENOSCROLL keeps it, and never for a list box created without one.
TEST_F(Win32Controls, TheScrollBarShowsOnlyWhileTheRowsOverflow)
{
    const struct {
        DWORD style;
        std::vector<bool> scrollBarAfterSteps;
    } cases[] = {
        {WS_VSCROLL, {false, false, true, false, false}},
        {WS_VSCROLL | LBS_DISABLENOSCROLL, {true, true, true, true, true}},
        {0, {false, false, false, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "style 0x" << std::hex << c.style);
        const HWND list = Control(L"LISTBOX", c.style, 60, 0, 0, 100, 64);  // four rows of 16 pixels
        std::vector<bool> scrollBar;
        // Reads the scroll bar's presence from the WS_VSCROLL bit of the window's current style.
        auto record = [&] { scrollBar.push_back((GetWindowLongW(list, GWL_STYLE) & WS_VSCROLL) != 0); };
        record();
        // Steps recorded: empty, four rows that exactly fill 64 pixels, a fifth that overflows,
        // back to four, then reset.
        for (int i = 0; i < 4; ++i) SendMessageW(list, LB_ADDSTRING, 0, Text(L"row"));
        record();
        SendMessageW(list, LB_INSERTSTRING, 0, Text(L"row"));
        record();
        SendMessageW(list, LB_DELETESTRING, 0, 0);
        record();
        SendMessageW(list, LB_INSERTSTRING, 0, Text(L"row"));
        SendMessageW(list, LB_RESETCONTENT, 0, 0);
        record();
        EXPECT_EQ(scrollBar, c.scrollBarAfterSteps);
        DestroyWindow(list);
    }
}

TEST_F(Win32Controls, WindowPointsMapBetweenClientAreasAndTheScreen)
{
    const HWND outer = RecordingWindow(dialog, 10, 20, 200, 200);
    const HWND inner = RecordingWindow(outer, 3, 4, 50, 50);
    POINT points[2] = {{1, 2}, {0, 0}};
    // The client point 1, 2 of inner maps through 3, 4, then 10, 20, then 5000, 5000 to 5014,
    // 5026; the answer packs the x offset 5013 in its low word and the y offset 5024 in its high
    // word.
    const int offsets = MapWindowPoints(inner, HWND_DESKTOP, points, 2);
    EXPECT_EQ(points[0].x, 5000 + 10 + 3 + 1);
    EXPECT_EQ(points[0].y, 5000 + 20 + 4 + 2);
    EXPECT_EQ(static_cast<short>(LOWORD(offsets)), 5013);
    EXPECT_EQ(static_cast<short>(HIWORD(offsets)), 5024);
    // Mapping back into the dialog subtracts its 5000, 5000 origin: 5014 becomes 14, 5026 becomes
    // 26.
    MapWindowPoints(HWND_DESKTOP, dialog, points, 1);
    EXPECT_EQ(points[0].x, 14);
    EXPECT_EQ(points[0].y, 26);
    // A handle that names no window maps nothing and answers 0.
    EXPECT_EQ(MapWindowPoints(reinterpret_cast<HWND>(static_cast<INT_PTR>(8)), dialog, points, 1), 0);
}

TEST_F(Win32Controls, TheCaptureTakesEveryClientMouseMessage)
{
    const HWND child = RecordingWindow(dialog, 0, 0, 10, 10);
    SetCapture(child);
    EXPECT_EQ(GetCapture(), child);
    // 5200, 5200 lies well outside the 10 x 10 child, yet the capture sends the move to it, at
    // 5200 - 5000 = 200 in its own client coordinates.
    Win32InjectMouse(WM_MOUSEMOVE, POINT{5200, 5200}, 0);
    Pump();
    ASSERT_FALSE(ReceivedMessages().empty());
    EXPECT_EQ(ReceivedMessages().back().window, child);
    EXPECT_EQ(GET_X_LPARAM(ReceivedMessages().back().lParam), 200) << "in the capturing window's coordinates";
    DestroyWindow(child);
    EXPECT_EQ(GetCapture(), nullptr) << "a destroyed window holds no capture";
}

struct AnsweredBox {
    HWND owner;
    std::wstring text;
    std::wstring caption;
    UINT type;
};

int AnswerYes(void* context, HWND owner, LPCWSTR text, LPCWSTR caption, UINT type)
{
    // Records each box in the vector passed as context and answers IDYES for every one.
    static_cast<std::vector<AnsweredBox>*>(context)->push_back(AnsweredBox{owner, text, caption, type});
    return IDYES;
}

TEST_F(Win32Controls, MessageBoxesAreAnsweredByTheHostOrCannotBeShown)
{
    // Without a handler a box cannot be shown, and the call answers 0.
    EXPECT_EQ(MessageBoxW(dialog, L"Sure?", L"Title", MB_YESNO), 0);
    std::vector<AnsweredBox> answered;
    Win32SetMessageBoxHandler(AnswerYes, &answered);
    EXPECT_EQ(MessageBoxW(dialog, L"Sure?", L"Title", MB_YESNO | MB_ICONQUESTION), IDYES);
    EXPECT_EQ(MessageBoxW(nullptr, L"No title", nullptr, MB_OK), IDYES);
    // Removing the handler keeps later tests on the no-handler path.
    Win32SetMessageBoxHandler(nullptr, nullptr);
    ASSERT_EQ(answered.size(), 2u);
    EXPECT_EQ(answered[0].owner, dialog);
    EXPECT_EQ(answered[0].text, L"Sure?");
    EXPECT_EQ(answered[0].caption, L"Title");
    EXPECT_EQ(answered[0].type, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
    // A null caption reaches the handler as "Error".
    EXPECT_EQ(answered[1].caption, L"Error");
}

} // namespace
