// The window procedures of the system's control and dialog classes, and what they share.
#pragma once

#include <windows.h>

namespace win32_user {

LRESULT CALLBACK ButtonProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ListBoxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK DialogProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// What every control does with the messages it has no use of its own for: keeps its font (WM_SETFONT,
// WM_GETFONT) and leaves the rest to DefWindowProcW. STATIC and EDIT need nothing more here.
LRESULT CALLBACK ControlProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Sends WM_COMMAND with the control's id and `code` to its parent.
void NotifyParent(HWND control, WORD code);

} // namespace win32_user
