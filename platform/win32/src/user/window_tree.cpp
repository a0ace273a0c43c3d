#include <windows.h>

#include <algorithm>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace {

struct Window {
    std::wstring className;
    std::wstring text;
    int id = 0;
    DWORD style = 0;
    HWND parent = nullptr;
    std::vector<HWND> children;
};

// HWND values are the addresses of live Window records; the set tells live handles from stale ones.
std::set<Window*>& LiveWindows()
{
    static std::set<Window*> windows;
    return windows;
}

Window* Find(HWND handle)
{
    auto* window = reinterpret_cast<Window*>(handle);
    return LiveWindows().count(window) ? window : nullptr;
}

HWND HandleOf(Window* window)
{
    return reinterpret_cast<HWND>(window);
}

} // namespace

extern "C" {

WINBASEAPI HWND CreateWindowExW(DWORD, LPCWSTR className, LPCWSTR windowName, DWORD style, int, int, int, int,
                                HWND parent, HMENU menu, HINSTANCE, LPVOID)
{
    Window* parentWindow = parent ? Find(parent) : nullptr;
    if (parent && !parentWindow) return nullptr;
    auto* window = new Window;
    window->className = className ? className : L"";
    window->text = windowName ? windowName : L"";
    window->style = style;
    window->id = static_cast<int>(reinterpret_cast<INT_PTR>(menu));
    window->parent = parent;
    LiveWindows().insert(window);
    if (parentWindow) parentWindow->children.push_back(HandleOf(window));
    return HandleOf(window);
}

WINBASEAPI BOOL DestroyWindow(HWND handle)
{
    Window* window = Find(handle);
    if (!window) return FALSE;
    while (!window->children.empty()) DestroyWindow(window->children.back());
    if (Window* parent = Find(window->parent)) {
        parent->children.erase(std::remove(parent->children.begin(), parent->children.end(), handle),
                               parent->children.end());
    }
    LiveWindows().erase(window);
    delete window;
    return TRUE;
}

WINBASEAPI BOOL IsWindow(HWND handle)
{
    return Find(handle) ? TRUE : FALSE;
}

WINBASEAPI HWND GetParent(HWND handle)
{
    Window* window = Find(handle);
    return window ? window->parent : nullptr;
}

WINBASEAPI HWND GetDlgItem(HWND dialog, int id)
{
    Window* window = Find(dialog);
    if (!window) return nullptr;
    for (HWND child : window->children) {
        if (Find(child)->id == id) return child;
    }
    return nullptr;
}

WINBASEAPI int GetDlgCtrlID(HWND handle)
{
    Window* window = Find(handle);
    return window ? window->id : 0;
}

WINBASEAPI BOOL SetWindowTextW(HWND handle, LPCWSTR text)
{
    Window* window = Find(handle);
    if (!window) return FALSE;
    window->text = text ? text : L"";
    return TRUE;
}

WINBASEAPI int GetWindowTextW(HWND handle, LPWSTR text, int maxCount)
{
    Window* window = Find(handle);
    if (!window || !text || maxCount <= 0) return 0;
    const size_t count = std::min(window->text.size(), static_cast<size_t>(maxCount - 1));
    std::copy_n(window->text.begin(), count, text);
    text[count] = L'\0';
    return static_cast<int>(count);
}

WINBASEAPI BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text)
{
    return SetWindowTextW(GetDlgItem(dialog, id), text);
}

WINBASEAPI UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR text, int maxCount)
{
    return static_cast<UINT>(GetWindowTextW(GetDlgItem(dialog, id), text, maxCount));
}

} // extern "C"
