/*
 * Keeps the process-wide table of window classes, seeded with the system controls and the dialog
 * class on first use, and implements class registration and lookup along with the text and message
 * paths that window records rely on. Class names are compared without regard to case, and a
 * class's atom comes from its position in the table. SendMessageW calls the window's procedure
 * directly on the calling thread, and DefWindowProcW answers the text messages from the record.
 */
#include "window_classes.h"

#include <algorithm>
#include <cwchar>
#include <vector>

#include "controls.h"
#include "window_registry.h"

namespace win32_user {

namespace {

// The system's own control classes and the dialog class.
std::vector<WindowClass> SystemClasses()
{
    return {
        WindowClass{L"Button", CS_DBLCLKS, ButtonProcedure},
        WindowClass{L"Edit", CS_DBLCLKS, ControlProcedure},
        WindowClass{L"Static", CS_DBLCLKS, ControlProcedure},
        WindowClass{L"ListBox", CS_DBLCLKS, ListBoxProcedure},
        WindowClass{L"#32770", CS_DBLCLKS, DialogProcedure},
    };
}

std::vector<WindowClass>& Classes()
{
    // Built on the first call, so every caller finds the system classes already in place.
    static std::vector<WindowClass> classes = SystemClasses();
    return classes;
}

std::vector<WindowClass>::iterator Lookup(LPCWSTR name)
{
    // A linear scan with a case-insensitive comparison; returns end() when no name matches.
    return std::find_if(Classes().begin(), Classes().end(),
                        [name](const WindowClass& c) { return _wcsicmp(c.name.c_str(), name) == 0; });
}

// Atoms count up from the first value Windows hands out for registered classes.
const ATOM kFirstAtom = 0xC000;

} // namespace

const WindowClass* FindClass(LPCWSTR name)
{
    // A null name never matches a class.
    if (!name) return nullptr;
    const auto found = Lookup(name);
    return found == Classes().end() ? nullptr : &*found;
}

} // namespace win32_user

extern "C" {

WINBASEAPI ATOM RegisterClassW(const WNDCLASSW* windowClass)
{
    // Rejects a null structure, a null or empty class name, or a missing window procedure.
    if (!windowClass || !windowClass->lpszClassName || !*windowClass->lpszClassName || !windowClass->lpfnWndProc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (win32_user::FindClass(windowClass->lpszClassName)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    auto& classes = win32_user::Classes();
    classes.push_back(win32_user::WindowClass{windowClass->lpszClassName, windowClass->style,
                                              windowClass->lpfnWndProc});
    // The atom is the first atom plus the new entry's index: with the five system classes in
    // place, the first registered class gets 0xC000 + 5.
    return static_cast<ATOM>(win32_user::kFirstAtom + classes.size() - 1);
}

WINBASEAPI BOOL UnregisterClassW(LPCWSTR className, HINSTANCE)
{
    // The instance handle is ignored, so classes are matched by name alone, and a null name
    // reports a missing class.
    const auto found = className ? win32_user::Lookup(className) : win32_user::Classes().end();
    if (found == win32_user::Classes().end()) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    win32_user::Classes().erase(found);
    return TRUE;
}

WINBASEAPI int GetClassNameW(HWND handle, LPWSTR className, int maxCount)
{
    const win32_user::Window* window = win32_user::FindWindowRecord(handle);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // A buffer with no room returns 0 without setting an error.
    if (maxCount <= 0) return 0;
    return static_cast<int>(win32_user::CopyText(window->className, className, static_cast<size_t>(maxCount)));
}

WINBASEAPI LRESULT SendMessageW(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    const win32_user::Window* window = win32_user::FindWindowRecord(handle);
    // Unknown windows and windows without a procedure answer 0.
    if (!window || !window->procedure) return 0;
    return window->procedure(handle, message, wParam, lParam);
}

WINBASEAPI LRESULT DefWindowProcW(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    win32_user::Window* window = win32_user::FindWindowRecord(handle);
    if (!window) return 0;
    switch (message) {
    case WM_SETTEXT: {
        const auto* text = reinterpret_cast<LPCWSTR>(lParam);
        // A null text pointer clears the text.
        window->text = text ? text : L"";
        return TRUE;
    }
    case WM_GETTEXT:
        // wParam is the buffer's capacity in characters, terminator included, and the result
        // leaves the terminator out.
        return static_cast<LRESULT>(win32_user::CopyText(window->text, reinterpret_cast<LPWSTR>(lParam), wParam));
    case WM_GETTEXTLENGTH:
        // The length in characters, without a terminator.
        return static_cast<LRESULT>(window->text.size());
    default:
        return 0;
    }
}

} // extern "C"
