// The host's custom controls: the spinner's value, limits and notifications under the mouse, and the custom edit
// box that hands typed values to its spinner and tells its parent of Enter and of losing the focus.
#include <gtest/gtest.h>
#include <custcont.h>
#include <maxsdk_host.h>

#include "win32_user_support.h"

namespace {

using win32_user_test::Pump;
using win32_user_test::ReceivedMessages;

// Control ids travel as the HMENU of each child window, so the parent gets them back as the low
// word of wParam in WM_COMMAND and as wParam itself in WM_CUSTEDIT_ENTER, which is how Heard tells
// them apart.
const int kEditId = 20;
const int kSpinnerId = 21;

// Each test starts with a recording parent, an edit 40 pixels wide at x 0 and a 10-pixel spinner
// at x 50, the spinner linked to the edit as a float with limits 0 to 10 and value 5.
class CustomControls : public ::testing::Test {
protected:
    void SetUp() override
    {
        win32_user_test::ResetInput();
        // The classes must be registered before Create asks for windows of those class names, or
        // CreateWindowExW has no class to build them from.
        RegisterCustomControlClasses();
        parent = win32_user_test::RecordingWindow(nullptr, 7000, 7000, 200, 100);
        edit = Create(CUSTEDIT_CLASS_NAME, kEditId, 0, 40);
        spinner = Create(SPINNER_CLASS_NAME, kSpinnerId, 50, 10);
        // The interface taken here is handed back with ReleaseISpinner in TearDown.
        control = GetISpinner(spinner);
        ASSERT_NE(control, nullptr);
        control->LinkToEdit(edit, EDITTYPE_FLOAT);
        // FALSE leaves the current value alone; ValuesAndLimits shows that TRUE pulls a value
        // outside the new limits onto them.
        control->SetLimits(0.0f, 10.0f, FALSE);
        control->SetValue(5.0f, FALSE);
        // Cleared last, so Heard sees only what the test itself caused, not what setting up the
        // controls sent.
        ReceivedMessages().clear();
    }
    void TearDown() override
    {
        ReleaseISpinner(control);
        DestroyWindow(parent);
        win32_user_test::ResetInput();
    }
    HWND Create(const wchar_t* className, int id, int x, int width)
    {
        // The id goes in the HMENU slot because, for a WS_CHILD window, Win32 takes that argument
        // as the control id; every control is 16 pixels high at y 0.
        return CreateWindowExW(0, className, L"", WS_CHILD | WS_VISIBLE, x, 0, width, 16, parent,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    }
    void Mouse(UINT message, int y)
    {
        // x 5 lies inside the spinner's 10 pixels; y is in spinner coordinates, where the tests
        // use 2 for the up arrow and 14 for the down arrow, and is turned into screen coordinates
        // for injection.
        POINT at{5, y};
        ClientToScreen(spinner, &at);
        Win32InjectMouse(message, at, 0);
        Pump();
    }
    void Type(const char* keys)
    {
        for (const char* key = keys; *key; ++key) {
            // Digits need no mapping because their virtual-key codes equal their characters; only
            // '.' and '\r' are translated.
            const UINT vk = *key == '.' ? VK_OEM_PERIOD : (*key == '\r' ? VK_RETURN : static_cast<UINT>(*key));
            Win32InjectKey(WM_KEYDOWN, vk);
            Win32InjectKey(WM_KEYUP, vk);
            MSG msg;
            // Draining the queue after each key, with TranslateMessage, lets the edit get the
            // character for this key before the next one is injected.
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
        }
    }
    // What the parent heard, as (message, id, code) with lParam the sending control.
    std::vector<std::tuple<UINT, int, int>> Heard(HWND from)
    {
        // Only messages to the parent whose lParam is the given control count; WM_COMMAND is split
        // into id and notification code, WM_CUSTEDIT_ENTER gives its id and code 0, and all other
        // messages are dropped.
        std::vector<std::tuple<UINT, int, int>> heard;
        for (const win32_user_test::Received& r : ReceivedMessages()) {
            if (r.window != parent || r.lParam != reinterpret_cast<LPARAM>(from)) continue;
            if (r.message == WM_COMMAND) heard.emplace_back(r.message, LOWORD(r.wParam), HIWORD(r.wParam));
            if (r.message == WM_CUSTEDIT_ENTER) heard.emplace_back(r.message, static_cast<int>(r.wParam), 0);
        }
        return heard;
    }
    std::wstring EditText()
    {
        // GetWindowTextW stops at 31 characters plus the terminator, enough for values such as
        // "12.5".
        wchar_t text[32] = {};
        GetWindowTextW(edit, text, 32);
        return text;
    }

    HWND parent = nullptr;
    HWND edit = nullptr;
    HWND spinner = nullptr;
    ISpinnerControl* control = nullptr;
};

// The edit, a plain window and a null handle all give no interface.
TEST_F(CustomControls, OnlyASpinnerGivesASpinnerInterface)
{
    EXPECT_EQ(GetISpinner(edit), nullptr);
    EXPECT_EQ(GetISpinner(parent), nullptr);
    EXPECT_EQ(GetISpinner(nullptr), nullptr);
}

TEST_F(CustomControls, ValuesAndLimits)
{
    EXPECT_EQ(EditText(), L"5.0") << "the linked edit shows the value";
    control->SetValue(12.5f, FALSE);
    EXPECT_FLOAT_EQ(control->GetFVal(), 12.5f) << "a set value may lie outside the limits";
    // 12.5 reads back as 13, so the integer value is rounded, not cut off to 12.
    EXPECT_EQ(control->GetIVal(), 13);
    EXPECT_EQ(EditText(), L"12.5");
    control->SetLimits(0.0f, 8.0f, FALSE);
    EXPECT_FLOAT_EQ(control->GetFVal(), 12.5f);
    control->SetLimits(0.0f, 8.0f, TRUE);
    EXPECT_FLOAT_EQ(control->GetFVal(), 8.0f);
    control->SetValue(0.125f, FALSE);
    EXPECT_EQ(EditText(), L"0.125");
    // Both SetValue calls with FALSE stay silent; only the call with TRUE sends one
    // CC_SPINNER_CHANGE.
    EXPECT_TRUE(Heard(spinner).empty()) << "no notification without asking";
    control->SetValue(3.0f, TRUE);
    EXPECT_EQ(Heard(spinner), (std::vector<std::tuple<UINT, int, int>>{{WM_COMMAND, kSpinnerId, CC_SPINNER_CHANGE}}));
}

// With scale 0.5, a click on the up arrow makes 5.0 into 5.5. Moving from y 2 to y 0 adds 2 × 0.5,
// giving 6.5. Moving on to y 100 would take 50 off that, so the value is held at 0. That gives
// three changes, and each of the two releases sends CC_SPINNER_BUTTONUP, even the one after a
// click that changed nothing.
TEST_F(CustomControls, ArrowsAndDragsStepTheValueAndTellTheParent)
{
    control->SetScale(0.5f);
    Mouse(WM_LBUTTONDOWN, 2);  // the up arrow
    EXPECT_FLOAT_EQ(control->GetFVal(), 5.5f);
    Mouse(WM_MOUSEMOVE, 0);
    EXPECT_FLOAT_EQ(control->GetFVal(), 6.5f) << "two pixels up";
    Mouse(WM_MOUSEMOVE, 100);
    EXPECT_FLOAT_EQ(control->GetFVal(), 0.0f) << "held to the lower limit, even far outside the spinner";
    Mouse(WM_LBUTTONUP, 100);
    Mouse(WM_LBUTTONDOWN, 14);  // the down arrow at the lower limit: no change, no notification
    Mouse(WM_LBUTTONUP, 14);
    const std::vector<std::tuple<UINT, int, int>> expected = {{WM_COMMAND, kSpinnerId, CC_SPINNER_CHANGE},
                                                              {WM_COMMAND, kSpinnerId, CC_SPINNER_CHANGE},
                                                              {WM_COMMAND, kSpinnerId, CC_SPINNER_CHANGE},
                                                              {WM_COMMAND, kSpinnerId, CC_SPINNER_BUTTONUP},
                                                              {WM_COMMAND, kSpinnerId, CC_SPINNER_BUTTONUP}};
    EXPECT_EQ(Heard(spinner), expected);
    // Releasing the button also gives up the mouse capture taken for the drag.
    EXPECT_EQ(GetCapture(), nullptr);
}

// One click on the up arrow steps by a hundredth of the value at 500 (to 505), but by 0.01 at 0
// and at 0.5, where a hundredth (0.005) would be smaller.
TEST_F(CustomControls, AutoScaleStepsByTheValuesMagnitude)
{
    control->SetLimits(0.0f, 1000.0f, FALSE);
    control->SetAutoScale(TRUE);
    const struct {
        float from;
        float after;
    } steps[] = {{500.0f, 505.0f}, {0.0f, 0.01f}, {0.5f, 0.51f}};
    for (const auto& step : steps) {
        control->SetValue(step.from, FALSE);
        Mouse(WM_LBUTTONDOWN, 2);
        Mouse(WM_LBUTTONUP, 2);
        EXPECT_FLOAT_EQ(control->GetFVal(), step.after) << step.from;
    }
}

// Enter commits the typed text and sends WM_CUSTEDIT_ENTER. 99 is held to the upper limit 10 even
// though the setup limits were set without clamping. Text that is not a number, left behind when
// the focus moves, keeps 10 and puts "10.0" back in the edit. Only the move to the parent sends
// EN_KILLFOCUS.
TEST_F(CustomControls, TypedValuesReachTheSpinnerOnEnterOrWhenTheFocusLeaves)
{
    SetFocus(edit);
    Type("7.25\r");
    EXPECT_FLOAT_EQ(control->GetFVal(), 7.25f);
    EXPECT_EQ(EditText(), L"7.25");
    SetFocus(edit);
    Type("99\r");
    EXPECT_FLOAT_EQ(control->GetFVal(), 10.0f) << "held to the limits";
    SetFocus(edit);
    Type("x");
    SetFocus(parent);
    EXPECT_FLOAT_EQ(control->GetFVal(), 10.0f) << "text that is no number changes nothing";
    EXPECT_EQ(EditText(), L"10.0");
    const std::vector<std::tuple<UINT, int, int>> expected = {{WM_CUSTEDIT_ENTER, kEditId, 0},
                                                              {WM_CUSTEDIT_ENTER, kEditId, 0},
                                                              {WM_COMMAND, kEditId, EN_KILLFOCUS}};
    EXPECT_EQ(Heard(edit), expected);
}

} // namespace
