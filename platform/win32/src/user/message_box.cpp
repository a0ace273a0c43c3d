// Message boxes: the host that runs the platform answers them; nobody else could.
#include <win32_host.h>
#include <windows.h>

namespace {

Win32MessageBoxHandler answeringHost = nullptr;
void* answeringContext = nullptr;

} // namespace

extern "C" {

WINBASEAPI void Win32SetMessageBoxHandler(Win32MessageBoxHandler handler, void* context)
{
    answeringHost = handler;
    answeringContext = handler ? context : nullptr;
}

WINBASEAPI int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type)
{
    if (!answeringHost) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return 0;
    }
    return answeringHost(answeringContext, owner, text ? text : L"", caption ? caption : L"Error", type);
}

} // extern "C"
