/*
 * Test fixture for the rollup. SetUp builds the paint scene, uses the test program's own module as
 * the resource instance, and then selects the object, which opens the rollup; the panel handle is
 * read from the dialog procedure. Clicks, typing and list selections are turned into injected
 * mouse and key events, and messages are pumped after each one so the panel handles them in order.
 * The reading helpers query controls through the panel handle. TearDown closes the rollup before
 * it checks message boxes, so boxes raised while closing are checked as well.
 */
#include "rollup_test_support.h"

#include <win32_host.h>

#include "plugin/class_desc.h"
#include "scene/mesh_object.h"
#include "scene/primitives.h"
#include "ui/host_windows.h"

namespace verdigo::test {

namespace {

// The module of the test program, which carries the plug-in's resources.
HINSTANCE OwnModule()
{
    HMODULE module = nullptr;
    // The module is found from an address inside it (the class descriptor), which gives the image
    // that holds the plug-in code; UNCHANGED_REFCOUNT means the handle is never freed.
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&mpainterClassDesc), &module);
    return module;
}

POINT CentreOf(HWND control)
{
    RECT rect{};
    GetClientRect(control, &rect);
    // Client coordinates start at 0,0, so half of right and bottom is the centre; a 100 by 20
    // control is clicked at 50,10.
    return POINT{rect.right / 2, rect.bottom / 2};
}

void InjectClick(HWND control, POINT at)
{
    // Injected mouse events take screen coordinates, so the client point is converted first.
    ClientToScreen(control, &at);
    Win32InjectMouse(WM_LBUTTONDOWN, at, 0);
    // Pumping between press and release lets the control handle the press before the release
    // arrives.
    host::PumpMessages();
    Win32InjectMouse(WM_LBUTTONUP, at, 0);
    host::PumpMessages();
}

} // namespace

void RollupTest::SetUp()
{
    PaintTest::SetUp();
    // hInstance must be set before Open, because selecting the node is what opens the rollup.
    hInstance = OwnModule();
    Open();
}

void RollupTest::TearDown()
{
    // The rollup is closed first, so any message box raised while it closes is also counted.
    Close();
    for (const host::ShownMessageBox& box : core.MessageBoxes().TakeUnexpected()) {
        ADD_FAILURE() << "unexpected message box " << host::DescribeMessageBox(box);
    }
    EXPECT_TRUE(core.MessageBoxes().Pending().empty()) << "an answered message box never came";
    PaintTest::TearDown();
}

void RollupTest::Open()
{
    core.SelectNode(objectNode);
    panel = painterDlgProc.hPanel;
    // A null handle means selecting the node opened no rollup; ASSERT_NE returns from this helper
    // only.
    ASSERT_NE(panel, nullptr);
}

void RollupTest::Close()
{
    core.SelectNode(nullptr);
    panel = nullptr;
}

void RollupTest::Click(int id)
{
    ASSERT_NE(Control(id), nullptr) << id;
    InjectClick(Control(id), CentreOf(Control(id)));
}

void RollupTest::Type(int editId, const std::string& text)
{
    Click(editId);
    for (char c : text) {
        // Only '.' and '-' need their own key codes; digits and upper-case letters have
        // virtual-key codes equal to their character codes, so they pass through unchanged.
        const UINT key = c == '.' ? VK_OEM_PERIOD : (c == '-' ? VK_OEM_MINUS : static_cast<UINT>(c));
        Key(WM_KEYDOWN, key);
        Key(WM_KEYUP, key);
    }
    // Enter commits the typed text to the control.
    Key(WM_KEYDOWN, VK_RETURN);
    Key(WM_KEYUP, VK_RETURN);
}

void RollupTest::SetSpinner(int spinnerId, float value)
{
    ISpinnerControl* spinner = GetISpinner(Control(spinnerId));
    ASSERT_NE(spinner, nullptr) << spinnerId;
    spinner->SetValue(value, FALSE);
    ReleaseISpinner(spinner);
}

float RollupTest::SpinnerValue(int spinnerId)
{
    ISpinnerControl* spinner = GetISpinner(Control(spinnerId));
    // When no spinner is attached, -1 is returned and there is nothing to release.
    if (!spinner) return -1.0f;
    const float value = spinner->GetFVal();
    ReleaseISpinner(spinner);
    return value;
}

std::wstring RollupTest::Text(int id) const
{
    // The buffer gets one extra character for the terminator; it is then cut to the count
    // GetDlgItemTextW actually copied.
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(GetDlgItem(panel, id))) + 1, L'\0');
    text.resize(GetDlgItemTextW(panel, id, &text[0], static_cast<int>(text.size())));
    return text;
}

std::vector<std::wstring> RollupTest::Rows(int listId) const
{
    std::vector<std::wstring> rows;
    const int count = static_cast<int>(SendDlgItemMessageW(panel, listId, LB_GETCOUNT, 0, 0));
    for (int row = 0; row < count; ++row) {
        const LRESULT length = SendDlgItemMessageW(panel, listId, LB_GETTEXTLEN, static_cast<WPARAM>(row), 0);
        std::wstring text(static_cast<size_t>(length) + 1, L'\0');
        SendDlgItemMessageW(panel, listId, LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&text[0]));
        // LB_GETTEXTLEN does not count the terminator, so the string is cut back to exactly the
        // row's length.
        text.resize(static_cast<size_t>(length));
        rows.push_back(text);
    }
    return rows;
}

std::vector<int> RollupTest::SelectedRows(int listId) const
{
    std::vector<int> selected;
    const int count = static_cast<int>(SendDlgItemMessageW(panel, listId, LB_GETCOUNT, 0, 0));
    for (int row = 0; row < count; ++row) {
        // LB_GETSEL returns a positive value for a selected row, 0 for an unselected one and
        // LB_ERR (negative) on error, so "> 0" skips both of the latter.
        if (SendDlgItemMessageW(panel, listId, LB_GETSEL, static_cast<WPARAM>(row), 0) > 0) selected.push_back(row);
    }
    return selected;
}

void RollupTest::SelectRows(int listId, const std::vector<int>& rows)
{
    const HWND list = Control(listId);
    for (size_t i = 0; i < rows.size(); ++i) {
        RECT row{};
        // LB_ERR means the row index is out of range; the helper stops without clicking anything.
        ASSERT_NE(SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(rows[i]), reinterpret_cast<LPARAM>(&row)),
                  LB_ERR);
        // Ctrl is held only from the second row on, so the first click replaces the selection and
        // later clicks add to it.
        if (i > 0) Key(WM_KEYDOWN, VK_CONTROL);
        // The click lands one pixel inside the row's left edge, halfway down the row.
        InjectClick(list, POINT{row.left + 1, (row.top + row.bottom) / 2});
        if (i > 0) Key(WM_KEYUP, VK_CONTROL);
    }
}

void RollupTest::Answer(int answer, const std::wstring& text)
{
    core.MessageBoxes().QueueAnswer(answer, text);
}

HostNode* RollupTest::AddBox(const std::wstring& name, const Point3& at)
{
    // The node gets a box mesh with 10-unit sides; its position comes only from the translation
    // matrix.
    HostNode* node = AddNode(name, new HostMeshObject(host::MakeBoxMesh(10, 10, 10)));
    node->SetNodeTM(TransMatrix(at));
    return node;
}

HostNode* RollupTest::AddHelper(const std::wstring& name, const Point3& at)
{
    HostNode* node = AddNode(name, new HostHelperObject());
    node->SetNodeTM(TransMatrix(at));
    return node;
}

} // namespace verdigo::test
