// Running the calling thread's hook chains (used by message retrieval).
#pragma once

#include <windows.h>

namespace win32_user {

// Calls the first hook of the calling thread's chain of `hookType` and returns its result; 0 without hooks.
LRESULT CallHookChain(int hookType, int code, WPARAM wParam, LPARAM lParam);

} // namespace win32_user
