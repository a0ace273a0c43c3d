/*
 * Keeps the process's one keyboard focus and one mouse capture, tells the windows losing and
 * gaining the focus of each change, and forgets either one when its window goes away
 * (DropFocusOf).
 */
#include <windows.h>

#include "window_registry.h"

namespace win32_user {

namespace {
// One keyboard focus and one mouse capture for the process: all windows live on the one UI thread.
HWND focus = nullptr;
HWND capture = nullptr;
} // namespace

void DropFocusOf(HWND handle)
{
    if (focus == handle) focus = nullptr;
    if (capture == handle) capture = nullptr;
}

} // namespace win32_user

extern "C" {

WINBASEAPI HWND SetFocus(HWND handle)
{
    if (handle && !win32_user::FindWindowRecord(handle)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    const HWND previous = win32_user::focus;
    if (previous == handle) return previous;
    win32_user::focus = handle;
    // The new focus is recorded before the messages go out, so GetFocus inside WM_KILLFOCUS
    // already returns the new window; setting the current focus again sends nothing, and null just
    // clears it.
    if (previous) SendMessageW(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(handle), 0);
    if (handle) SendMessageW(handle, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    return previous;
}

WINBASEAPI HWND GetFocus(void)
{
    return win32_user::focus;
}

WINBASEAPI HWND SetCapture(HWND handle)
{
    const HWND previous = win32_user::capture;
    win32_user::capture = win32_user::FindWindowRecord(handle) ? handle : nullptr;
    return previous;
}

WINBASEAPI BOOL ReleaseCapture(void)
{
    win32_user::capture = nullptr;
    return TRUE;
}

WINBASEAPI HWND GetCapture(void)
{
    return win32_user::capture;
}

} // extern "C"
