// What the custom edit box and the spinner share: an edit box linked to a spinner hands typed values to it.
#pragma once

#include <windows.h>

#include <string>

namespace maxsdk_controls {

LRESULT CALLBACK CustEditProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK SpinnerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// When a spinner is linked to `edit`: the edit's text, when it reads as a number, becomes the spinner's value
// (clamped to its limits), and the edit shows the spinner's value again.
void TakeTypedValue(HWND edit);

std::wstring WindowText(HWND window);

} // namespace maxsdk_controls
