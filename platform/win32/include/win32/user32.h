// user32: the window tree and dialog items.
#pragma once

#include "win32/base_types.h"

#ifdef __cplusplus
extern "C" {
#endif

// A window of class `className` under `parent`; for a child window `menu` carries its control id.
WINBASEAPI HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
                                int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
// Destroys the window and all its children.
WINBASEAPI BOOL DestroyWindow(HWND window);
WINBASEAPI BOOL IsWindow(HWND window);
WINBASEAPI HWND GetParent(HWND window);
WINBASEAPI HWND GetDlgItem(HWND dialog, int id);
WINBASEAPI int GetDlgCtrlID(HWND window);
WINBASEAPI BOOL SetWindowTextW(HWND window, LPCWSTR text);
// Copies at most maxCount - 1 characters and terminates; returns the characters copied.
WINBASEAPI int GetWindowTextW(HWND window, LPWSTR text, int maxCount);
WINBASEAPI BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text);
WINBASEAPI UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR text, int maxCount);

#ifdef __cplusplus
}
#endif
