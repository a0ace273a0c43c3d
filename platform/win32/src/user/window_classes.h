// The table of registered window classes.
#pragma once

#include <windows.h>

#include <string>

namespace win32_user {

struct WindowClass {
    std::wstring name;
    UINT style = 0;
    WNDPROC procedure = nullptr;
};

// The class of that name, ignoring case; null when none is registered.
const WindowClass* FindClass(LPCWSTR name);

} // namespace win32_user
