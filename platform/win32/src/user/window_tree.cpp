#include <windows.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "window_classes.h"
#include "window_registry.h"

namespace win32_user {

namespace {

// HWND values are the addresses of live Window records; the set tells live handles from stale ones.
std::set<Window*>& LiveWindows()
{
    static std::set<Window*> windows;
    return windows;
}

std::vector<HWND>& TopLevel()
{
    static std::vector<HWND> windows;
    return windows;
}

HWND HandleOf(Window* window)
{
    return reinterpret_cast<HWND>(window);
}

// A handle stands in a list at most once. The search runs from the end, where a parent's latest children stand, so
// that closing windows last-first costs the same however many siblings they have.
void Remove(std::vector<HWND>& windows, HWND handle)
{
    const auto found = std::find(windows.rbegin(), windows.rend(), handle);
    if (found != windows.rend()) windows.erase(std::next(found).base());
}

} // namespace

Window* FindWindowRecord(HWND handle)
{
    auto* window = reinterpret_cast<Window*>(handle);
    return window && LiveWindows().count(window) ? window : nullptr;
}

const std::vector<HWND>& TopLevelWindows()
{
    return TopLevel();
}

size_t CopyText(const std::wstring& text, LPWSTR buffer, size_t capacity)
{
    if (!buffer || capacity == 0) return 0;
    const size_t count = std::min(text.size(), capacity - 1);
    std::copy_n(text.begin(), count, buffer);
    buffer[count] = L'\0';
    return count;
}

} // namespace win32_user

using win32_user::FindWindowRecord;
using win32_user::Window;

extern "C" {

WINBASEAPI HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
                                int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param)
{
    Window* parentWindow = parent ? FindWindowRecord(parent) : nullptr;
    if (parent && !parentWindow) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    const win32_user::WindowClass* windowClass = win32_user::FindClass(className);
    if (!windowClass) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    auto* window = new Window;
    window->className = windowClass->name;
    window->classStyle = windowClass->style;
    window->procedure = windowClass->procedure;
    window->text = windowName ? windowName : L"";
    window->style = style;
    window->exStyle = exStyle;
    window->id = static_cast<int>(reinterpret_cast<INT_PTR>(menu));
    window->rect = RECT{x, y, x + width, y + height};
    window->parent = parent;
    window->thread = GetCurrentThreadId();
    win32_user::LiveWindows().insert(window);
    const HWND handle = win32_user::HandleOf(window);
    // Child windows join their siblings at the bottom of the Z order; every other window (an owned one too) is
    // top-level and goes on top of the others.
    if (parentWindow) parentWindow->children.push_back(handle);
    if (!(style & WS_CHILD)) win32_user::TopLevel().insert(win32_user::TopLevel().begin(), handle);

    CREATESTRUCTW create{param, instance, menu, parent, height, width, y, x, static_cast<LONG>(style),
                         windowName, className, exStyle};
    if (SendMessageW(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        DestroyWindow(handle);
        return nullptr;
    }
    return handle;
}

WINBASEAPI BOOL DestroyWindow(HWND handle)
{
    if (!FindWindowRecord(handle)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // A window hears WM_DESTROY before its children, its last child first, and goes after all of them. The windows
    // told so far and not yet gone are a stack of their own, as deep as the tree may be; each is looked up again
    // before use, since a window procedure may destroy windows while it hears the message.
    std::vector<HWND> told{handle};
    SendMessageW(handle, WM_DESTROY, 0, 0);
    while (!told.empty()) {
        const HWND current = told.back();
        Window* window = FindWindowRecord(current);
        if (window && !window->children.empty()) {
            const HWND child = window->children.back();
            told.push_back(child);
            SendMessageW(child, WM_DESTROY, 0, 0);
            continue;
        }
        told.pop_back();
        if (!window) continue;
        if (Window* parent = FindWindowRecord(window->parent)) win32_user::Remove(parent->children, current);
        win32_user::Remove(win32_user::TopLevel(), current);
        win32_user::DropFocusOf(current);
        win32_user::LiveWindows().erase(window);
        delete window;
    }
    return TRUE;
}

WINBASEAPI BOOL IsWindow(HWND handle)
{
    return FindWindowRecord(handle) ? TRUE : FALSE;
}

WINBASEAPI HWND GetParent(HWND handle)
{
    Window* window = FindWindowRecord(handle);
    return window ? window->parent : nullptr;
}

WINBASEAPI BOOL IsChild(HWND parent, HWND child)
{
    for (Window* window = FindWindowRecord(child); window && (window->style & WS_CHILD);
         window = FindWindowRecord(window->parent)) {
        if (window->parent == parent) return parent ? TRUE : FALSE;
    }
    return FALSE;
}

WINBASEAPI HWND GetDlgItem(HWND dialog, int id)
{
    Window* window = FindWindowRecord(dialog);
    if (!window) return nullptr;
    for (HWND child : window->children) {
        if (FindWindowRecord(child)->id == id) return child;
    }
    return nullptr;
}

WINBASEAPI LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam)
{
    return SendMessageW(GetDlgItem(dialog, id), message, wParam, lParam);
}

WINBASEAPI HWND GetWindow(HWND handle, UINT command)
{
    Window* window = FindWindowRecord(handle);
    if (!window) return nullptr;
    if (command == GW_CHILD) return window->children.empty() ? nullptr : window->children.front();
    if (command != GW_HWNDNEXT && command != GW_HWNDPREV) return nullptr;
    Window* parent = FindWindowRecord(window->parent);
    const std::vector<HWND>& siblings = parent ? parent->children : win32_user::TopLevelWindows();
    const auto found = std::find(siblings.begin(), siblings.end(), handle);
    if (found == siblings.end()) return nullptr;
    if (command == GW_HWNDPREV) return found == siblings.begin() ? nullptr : *(found - 1);
    return found + 1 == siblings.end() ? nullptr : *(found + 1);
}

WINBASEAPI int GetDlgCtrlID(HWND handle)
{
    Window* window = FindWindowRecord(handle);
    return window ? window->id : 0;
}

WINBASEAPI LONG GetWindowLongW(HWND handle, int index)
{
    Window* window = FindWindowRecord(handle);
    if (!window) return 0;
    if (index == GWL_STYLE) return static_cast<LONG>(window->style);
    if (index == GWL_EXSTYLE) return static_cast<LONG>(window->exStyle);
    return index == GWL_ID ? window->id : 0;
}

WINBASEAPI BOOL SetWindowTextW(HWND handle, LPCWSTR text)
{
    if (!FindWindowRecord(handle)) return FALSE;
    return SendMessageW(handle, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}

WINBASEAPI int GetWindowTextW(HWND handle, LPWSTR text, int maxCount)
{
    if (!FindWindowRecord(handle) || !text || maxCount <= 0) return 0;
    return static_cast<int>(
        SendMessageW(handle, WM_GETTEXT, static_cast<WPARAM>(maxCount), reinterpret_cast<LPARAM>(text)));
}

WINBASEAPI int GetWindowTextLengthW(HWND handle)
{
    return static_cast<int>(SendMessageW(handle, WM_GETTEXTLENGTH, 0, 0));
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
