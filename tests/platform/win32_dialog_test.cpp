// Dialogs from templates: the window and its controls sized by the template's font, WM_INITDIALOG with the first
// tab stop and the caller's parameter, the focus the procedure asks for, and the failures Windows reports.
#include <gtest/gtest.h>
#include <win32_resource_script.h>

#include <vector>

#include "fixtures/test_resources.h"
#include "win32_user_support.h"

namespace {

// Passing a null name with the unchanged-refcount flag yields the running program's handle without
// adding a reference, so nothing has to free it.
HMODULE ThisProgram()
{
    HMODULE module = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT, nullptr, &module);
    return module;
}

// One WM_INITDIALOG as the procedure received it: the dialog, the control offered for focus in
// wParam and the creation parameter in lParam.
struct InitDialog {
    HWND dialog;
    WPARAM focusCandidate;
    LPARAM param;
};

// A function-local static built on first use and shared by RecordInit and the tests; SetUp and
// each loop pass clear it, so size checks count only the current dialog.
std::vector<InitDialog>& Inits()
{
    static std::vector<InitDialog> inits;
    return inits;
}

// What RecordInit returns for WM_INITDIALOG; the first test switches it between passes and sets it
// back to TRUE at its end so later tests see the default.
INT_PTR wantsFocus = TRUE;

// Every other message gets FALSE and is left to the default dialog handling; for WM_INITDIALOG a
// nonzero return lets the dialog manager focus the control in wParam, and zero leaves focus alone.
INT_PTR CALLBACK RecordInit(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_INITDIALOG) return FALSE;
    Inits().push_back(InitDialog{dialog, wParam, lParam});
    return wantsFocus;
}

class Win32Dialogs : public ::testing::Test {
protected:
    // Each test gets its own 300 by 300 parent window and an empty record of WM_INITDIALOG calls.
    void SetUp() override
    {
        win32_user_test::ResetInput();
        Inits().clear();
        parent = win32_user_test::RecordingWindow(nullptr, 0, 0, 300, 300);
    }
    void TearDown() override { DestroyWindow(parent); }
    HWND parent = nullptr;
};

TEST_F(Win32Dialogs, ADialogHoldsItsControlsInPixelsOfItsFontAndInitialisesWithTheFirstTabStop)
{
    // One pass with the procedure asking for focus and one without, so the final focus check sees
    // both outcomes.
    for (INT_PTR focus : {TRUE, FALSE}) {
        // Focus is cleared first, so a null focus in the FALSE pass shows the dialog set none
        // rather than one left over from the TRUE pass.
        SetFocus(nullptr);
        wantsFocus = focus;
        const HWND dialog = CreateDialogParamW(ThisProgram(), MAKEINTRESOURCEW(IDD_SMALL), parent, RecordInit, 77);
        ASSERT_NE(dialog, nullptr);
        wchar_t className[16] = {};
        GetClassNameW(dialog, className, 16);
        // #32770 is the predefined class name that dialog boxes built from templates get.
        EXPECT_STREQ(className, L"#32770");
        RECT client{};
        GetClientRect(dialog, &client);
        EXPECT_EQ(client.right, 60);   // 40 units of 6/4 pixels
        EXPECT_EQ(client.bottom, 33);  // 20 units of 13/8 pixels, rounded
        const HWND ok = GetDlgItem(dialog, 1);
        ASSERT_NE(ok, nullptr);
        RECT button{};
        GetWindowRect(ok, &button);
        // GetWindowRect gives screen coordinates; mapping the rectangle's two points into the
        // dialog makes them comparable with the template's client-relative layout.
        MapWindowPoints(HWND_DESKTOP, dialog, reinterpret_cast<POINT*>(&button), 2);
        EXPECT_EQ(button.left, 6);
        EXPECT_EQ(button.top, 7);
        EXPECT_EQ(button.right, 54);
        EXPECT_EQ(button.bottom, 27);  // 7 + 20 (12 units): the size rounds on its own
        // One average character cell of 4 by 8 dialog units must map to 6 by 13 pixels, the
        // factors behind the size checks above.
        RECT unit{0, 0, 4, 8};
        EXPECT_TRUE(MapDialogRect(dialog, &unit));
        EXPECT_EQ(unit.right, 6);
        EXPECT_EQ(unit.bottom, 13);
        EXPECT_NE(SendMessageW(dialog, WM_GETFONT, 0, 0), 0);
        // The button carries the dialog's own font handle, so controls are measured and drawn in
        // the template's font.
        EXPECT_EQ(SendMessageW(ok, WM_GETFONT, 0, 0), SendMessageW(dialog, WM_GETFONT, 0, 0));
        ASSERT_EQ(Inits().size(), 1u);
        EXPECT_EQ(Inits()[0].dialog, dialog);
        // The first tab stop, the OK button with id 1, is the control offered for focus.
        EXPECT_EQ(Inits()[0].focusCandidate, reinterpret_cast<WPARAM>(ok));
        EXPECT_EQ(Inits()[0].param, 77);
        EXPECT_EQ(GetFocus(), focus ? ok : nullptr);
        DestroyWindow(dialog);
        // Cleared so the next pass's size check sees only its own dialog.
        Inits().clear();
    }
    wantsFocus = TRUE;
}

// Controls with the styles Wine 8.0 created from the same template (GetWindowLongW of each control of a dialog made
// by CreateDialogParamW): a border becomes the client edge whatever the class, and every control is created with
// WS_EX_NOPARENTNOTIFY. The empty list box hides the scroll bar its rows do not need.
struct CreatedStyleCase {
    const wchar_t* className;
    // style and exStyle go into the template; createdStyle and createdExStyle are the GWL_STYLE
    // and GWL_EXSTYLE values the built control must report.
    DWORD style;
    DWORD exStyle;
    DWORD createdStyle;
    DWORD createdExStyle;
};

const CreatedStyleCase kWineCreatedStyles[] = {
    {L"EDIT", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, 0, 0x50010000, 0x00000204},
    {L"EDIT", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0, 0x50000080, 0x00000004},
    {L"EDIT", WS_CHILD | WS_VISIBLE | WS_BORDER, WS_EX_CLIENTEDGE, 0x50000000, 0x00000204},
    {L"LISTBOX", WS_CHILD | WS_VISIBLE | WS_BORDER | LBS_NOINTEGRALHEIGHT, 0, 0x50000100, 0x00000204},
    {L"LISTBOX", 0x50A10901, 0, 0x50010901, 0x00000204},
    {L"STATIC", WS_CHILD | WS_VISIBLE | WS_BORDER, 0, 0x50000000, 0x00000204},
    {L"BUTTON", WS_CHILD | WS_VISIBLE | WS_BORDER, 0, 0x50000000, 0x00000204},
    {L"Win32UserTestRecorder", WS_CHILD | WS_VISIBLE | WS_BORDER, 0, 0x50000000, 0x00000204},
    {L"Win32UserTestRecorder", WS_CHILD | WS_VISIBLE, 0, 0x50000000, 0x00000004},
};

TEST_F(Win32Dialogs, ControlsGetTheStylesWineGivesThemFromTheSameTemplate)
{
    // A copy of the small dialog keeps its frame and font, and its controls are replaced by one
    // per table row.
    win32::DialogTemplate dialog = *win32::FindDialogTemplate(ThisProgram(), IDD_SMALL);
    dialog.items.clear();
    for (const CreatedStyleCase& c : kWineCreatedStyles) {
        win32::DialogItemTemplate item;
        item.className = c.className;
        // Ids run 1, 2, 3 in table order, so kWineCreatedStyles[item.id - 1] further down finds
        // each control's row again.
        item.id = static_cast<int>(dialog.items.size()) + 1;
        item.style = c.style;
        item.exStyle = c.exStyle;
        // Every control shares one 24 by 24 size; only the styles differ between rows.
        item.cx = item.cy = 24;
        dialog.items.push_back(item);
    }
    const HWND built = win32::CreateDialogFromTemplate(dialog, ThisProgram(), parent, RecordInit, 0);
    ASSERT_NE(built, nullptr);
    for (const win32::DialogItemTemplate& item : dialog.items) {
        const CreatedStyleCase& c = kWineCreatedStyles[item.id - 1];
        SCOPED_TRACE(testing::Message() << "control " << item.id << " " << testing::PrintToString(item.className));
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(GetDlgItem(built, item.id), GWL_STYLE)), c.createdStyle);
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(GetDlgItem(built, item.id), GWL_EXSTYLE)), c.createdExStyle);
    }
    DestroyWindow(built);
}

TEST_F(Win32Dialogs, WhatCannotBeBuiltGivesNoDialog)
{
    // No template has the id after IDD_SMALL, so creation fails with the missing-resource-name
    // error.
    EXPECT_EQ(CreateDialogParamW(ThisProgram(), MAKEINTRESOURCEW(IDD_SMALL + 1), parent, RecordInit, 0), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);

    win32::DialogTemplate dialog = *win32::FindDialogTemplate(ThisProgram(), IDD_SMALL);
    // An unregistered class makes the first control impossible to build.
    dialog.items[0].className = L"NoSuchClass";
    // The parent's children are counted before the failing build, so what is left afterwards can
    // be compared with it.
    const size_t children = [&] {
        size_t count = 0;
        for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) ++count;
        return count;
    }();
    EXPECT_EQ(win32::CreateDialogFromTemplate(dialog, ThisProgram(), parent, RecordInit, 0), nullptr);
    EXPECT_EQ(GetWindow(parent, GW_CHILD) ? 1u : 0u, children) << "the half-built dialog is gone";

    // Reloaded because the previous step changed the copy's control class.
    dialog = *win32::FindDialogTemplate(ThisProgram(), IDD_SMALL);
    dialog.fontName = L"Comic Sans MS";
    EXPECT_EQ(win32::CreateDialogFromTemplate(dialog, ThisProgram(), parent, RecordInit, 0), nullptr)
        << "a font this platform cannot measure";
    // None of the three failures got as far as sending WM_INITDIALOG, because SetUp emptied the
    // record and nothing was added since.
    EXPECT_TRUE(Inits().empty());
}

} // namespace
