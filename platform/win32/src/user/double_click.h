// Double clicks: the second of two quick presses at one spot, as the system pairs them.
#pragma once

#include <windows.h>

namespace win32_user {

// The message that a client-area press (WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN) for `target` at `time`,
// with the MK_ flags `keys`, arrives as: its double-click message when it pairs with the press before, else
// itself. Other messages pass unchanged.
UINT PairPress(UINT message, HWND target, DWORD time, POINT screenPoint, WPARAM keys);

} // namespace win32_user
