#pragma once

#include <windows.h>

#include <string>

namespace verdigo::host {

// A window's text, read whole: the buffer is sized from the text's length, as a name may be of any length.
std::wstring WindowText(HWND window);

// A list box row's text, read whole (LB_GETTEXT writes the whole row, however small the buffer); empty when the
// list has no such row.
std::wstring ListRowText(HWND list, int row);

} // namespace verdigo::host
