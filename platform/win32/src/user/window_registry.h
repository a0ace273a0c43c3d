// The window records behind HWND values, shared by the user32 sources. Windows live on the UI thread that
// creates them; the tree is not guarded against other threads, as a window belongs to its thread.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace win32_user {

struct Window {
    std::wstring className;
    std::wstring text;
    int id = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    UINT classStyle = 0;
    WNDPROC procedure = nullptr;
    // Relative to the parent's client area for WS_CHILD windows, else in screen coordinates.
    RECT rect{};
    HWND parent = nullptr;
    // In Z order, topmost first.
    std::vector<HWND> children;
    DWORD thread = 0;
    // The font a control or dialog draws with (WM_SETFONT, WM_GETFONT).
    HFONT font = nullptr;
    // Lets points through to the windows beneath, as a group box does (WindowFromPoint).
    bool hitTransparent = false;
};

// The live record of a handle, or null for NULL and stale handles.
Window* FindWindowRecord(HWND handle);
// Top-level windows (no parent) in Z order, topmost first.
const std::vector<HWND>& TopLevelWindows();
// The window's client origin in screen coordinates.
POINT ClientOrigin(HWND handle);

// Copies at most capacity - 1 characters of text into buffer and terminates it; returns the characters copied.
// Nothing is written when capacity is 0.
size_t CopyText(const std::wstring& text, LPWSTR buffer, size_t capacity);

// Forgets the focus and the capture when they are `handle` (called as the window is destroyed).
void DropFocusOf(HWND handle);

} // namespace win32_user
