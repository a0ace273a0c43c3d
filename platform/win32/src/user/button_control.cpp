// BUTTON: push buttons, check boxes, radio buttons (each also push-like) and group boxes. A click is a left press
// and release inside the button, or BM_CLICK; it toggles an auto check box, checks an auto radio button and
// unchecks the other auto radio buttons of its group, and then tells the parent (BN_CLICKED).
#include <map>

#include "controls.h"
#include "window_registry.h"

namespace win32_user {

namespace {

struct ButtonState {
    UINT check = BST_UNCHECKED;
    bool pressed = false;
};

std::map<HWND, ButtonState>& Buttons()
{
    static std::map<HWND, ButtonState> buttons;
    return buttons;
}

DWORD TypeOf(const Window& window)
{
    return window.style & BS_TYPEMASK;
}

bool HasCheckState(DWORD type)
{
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_RADIOBUTTON || type == BS_3STATE ||
           type == BS_AUTO3STATE || type == BS_AUTORADIOBUTTON;
}

// The siblings of `button` in its group: from the nearest WS_GROUP sibling at or before it up to the next one.
std::vector<HWND> GroupOf(HWND button)
{
    const Window* window = FindWindowRecord(button);
    const Window* parent = window ? FindWindowRecord(window->parent) : nullptr;
    if (!parent) return {button};
    const std::vector<HWND>& siblings = parent->children;
    size_t start = 0;
    for (size_t i = 0; i < siblings.size(); ++i) {
        if (FindWindowRecord(siblings[i])->style & WS_GROUP) start = i;
        if (siblings[i] == button) break;
    }
    std::vector<HWND> group;
    for (size_t i = start; i < siblings.size(); ++i) {
        if (i > start && (FindWindowRecord(siblings[i])->style & WS_GROUP)) break;
        group.push_back(siblings[i]);
    }
    return group;
}

void Click(HWND handle, const Window& window)
{
    ButtonState& state = Buttons()[handle];
    switch (TypeOf(window)) {
    case BS_AUTOCHECKBOX:
        state.check = state.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
        break;
    case BS_AUTO3STATE:
        state.check = (state.check + 1) % 3;
        break;
    case BS_AUTORADIOBUTTON:
        for (HWND sibling : GroupOf(handle)) {
            const Window* other = FindWindowRecord(sibling);
            if (sibling != handle && TypeOf(*other) == BS_AUTORADIOBUTTON) Buttons()[sibling].check = BST_UNCHECKED;
        }
        state.check = BST_CHECKED;
        break;
    case BS_GROUPBOX:
        return;
    default:
        break;
    }
    NotifyParent(handle, BN_CLICKED);
}

bool Inside(HWND handle, LPARAM clientPoint)
{
    RECT client{};
    GetClientRect(handle, &client);
    const int x = GET_X_LPARAM(clientPoint);
    const int y = GET_Y_LPARAM(clientPoint);
    return x >= client.left && x < client.right && y >= client.top && y < client.bottom;
}

} // namespace

LRESULT CALLBACK ButtonProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    const Window* window = FindWindowRecord(handle);
    if (!window) return 0;
    const DWORD type = TypeOf(*window);
    switch (message) {
    case WM_CREATE:
        Buttons()[handle] = ButtonState{};
        // A group box only frames its controls: a point on it belongs to whatever lies beneath.
        FindWindowRecord(handle)->hitTransparent = type == BS_GROUPBOX;
        return 0;
    case WM_DESTROY:
        Buttons().erase(handle);
        return 0;
    case BM_GETCHECK:
        return HasCheckState(type) ? static_cast<LRESULT>(Buttons()[handle].check) : BST_UNCHECKED;
    case BM_SETCHECK:
        if (HasCheckState(type)) Buttons()[handle].check = static_cast<UINT>(wParam);
        return 0;
    case BM_CLICK:
        Click(handle, *window);
        return 0;
    // The second press of a double click presses the button again, except that a button with BS_NOTIFY and a
    // plain radio button tell the parent of the double click instead.
    case WM_LBUTTONDBLCLK:
        if ((window->style & BS_NOTIFY) || type == BS_RADIOBUTTON) {
            NotifyParent(handle, BN_DOUBLECLICKED);
            return 0;
        }
        [[fallthrough]];
    case WM_LBUTTONDOWN:
        if (type == BS_GROUPBOX) return 0;
        Buttons()[handle].pressed = true;
        SetFocus(handle);
        return 0;
    case WM_LBUTTONUP: {
        ButtonState& state = Buttons()[handle];
        const bool wasPressed = state.pressed;
        state.pressed = false;
        if (wasPressed && Inside(handle, lParam)) Click(handle, *window);
        return 0;
    }
    default:
        return ControlProcedure(handle, message, wParam, lParam);
    }
}

} // namespace win32_user

extern "C" {

WINBASEAPI BOOL CheckDlgButton(HWND dialog, int id, UINT check)
{
    const HWND button = GetDlgItem(dialog, id);
    if (!button) return FALSE;
    SendMessageW(button, BM_SETCHECK, check, 0);
    return TRUE;
}

WINBASEAPI UINT IsDlgButtonChecked(HWND dialog, int id)
{
    return static_cast<UINT>(SendMessageW(GetDlgItem(dialog, id), BM_GETCHECK, 0, 0));
}

WINBASEAPI BOOL CheckRadioButton(HWND dialog, int first, int last, int check)
{
    if (!win32_user::FindWindowRecord(dialog)) return FALSE;
    for (int id = first; id <= last; ++id) {
        if (GetDlgItem(dialog, id)) CheckDlgButton(dialog, id, id == check ? BST_CHECKED : BST_UNCHECKED);
    }
    return TRUE;
}

} // extern "C"
