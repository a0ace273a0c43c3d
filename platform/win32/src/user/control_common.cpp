/*
 * Stores the font each control is handed and reports a control's events to its parent window as
 * WM_COMMAND messages.
 */
#include "controls.h"

#include "window_registry.h"

namespace win32_user {

LRESULT CALLBACK ControlProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* window = FindWindowRecord(handle);
    if (!window) return 0;
    switch (message) {
    case WM_SETFONT:
        window->font = reinterpret_cast<HFONT>(wParam);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(window->font);
    default:
        return DefWindowProcW(handle, message, wParam, lParam);
    }
}

void NotifyParent(HWND control, WORD code)
{
    const Window* window = FindWindowRecord(control);
    if (!window || !window->parent) return;
    // wParam carries the id, cut to 16 bits, in its low word and the code in its high word; lParam
    // carries the control's handle.
    SendMessageW(window->parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(window->id), code),
                 reinterpret_cast<LPARAM>(control));
}

} // namespace win32_user
