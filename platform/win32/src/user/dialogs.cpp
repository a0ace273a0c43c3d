// Dialogs: a window of the dialog class "#32770" whose dialog procedure sees its messages first, built with its
// controls from a template of the module's resource script.
#include <win32_resource_script.h>
#include <windows.h>

#include <map>

#include "controls.h"
#include "fonts.h"
#include "window_registry.h"

namespace win32_user {

namespace {

const wchar_t* const kDialogClass = L"#32770";

// Each live dialog's procedure, entered at creation and erased at WM_DESTROY; DialogProcedure
// looks it up for every message, and a missing entry means no procedure runs.
std::map<HWND, DLGPROC>& DialogProcedures()
{
    static std::map<HWND, DLGPROC> procedures;
    return procedures;
}

// The control as the dialog manager creates it: a border becomes the sunken client edge, and the control does
// not tell the dialog of its creation and destruction.
win32::DialogItemTemplate AsCreated(win32::DialogItemTemplate item)
{
    if (item.style & WS_BORDER) {
        item.style &= ~static_cast<DWORD>(WS_BORDER);
        item.exStyle |= WS_EX_CLIENTEDGE;
    }
    item.exStyle |= WS_EX_NOPARENTNOTIFY;
    return item;
}

HWND CreateAt(DWORD exStyle, LPCWSTR className, LPCWSTR text, DWORD style, const RECT& rect, HWND parent, int id,
              HINSTANCE instance)
{
    return CreateWindowExW(exStyle, className, text, style, rect.left, rect.top, rect.right - rect.left,
                           rect.bottom - rect.top, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance,
                           nullptr);
}

// The first child, in the order of the parent's child list, that is a visible, enabled tab stop,
// or null; WM_INITDIALOG is offered it as the focus.
HWND FirstTabStop(HWND dialog)
{
    for (HWND child : FindWindowRecord(dialog)->children) {
        const DWORD style = FindWindowRecord(child)->style;
        if ((style & WS_TABSTOP) && (style & WS_VISIBLE) && !(style & WS_DISABLED)) return child;
    }
    return nullptr;
}

} // namespace

LRESULT CALLBACK DialogProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The dialog procedure sees each message first; a nonzero result is returned as is, while
    // FALSE falls back to the shared control handling, so a procedure that ignores WM_SETFONT
    // still leaves the font in the window record.
    const auto found = DialogProcedures().find(handle);
    const DLGPROC procedure = found == DialogProcedures().end() ? nullptr : found->second;
    const INT_PTR handled = procedure ? procedure(handle, message, wParam, lParam) : FALSE;
    // Erased after the procedure has seen WM_DESTROY, so any message arriving later reaches no
    // procedure.
    if (message == WM_DESTROY) DialogProcedures().erase(handle);
    if (handled) return handled;
    return ControlProcedure(handle, message, wParam, lParam);
}

} // namespace win32_user

namespace win32 {

HWND CreateDialogFromTemplate(const DialogTemplate& dialog, HINSTANCE instance, HWND parent, DLGPROC procedure,
                              LPARAM param)
{
    DialogBaseUnits units;
    const HFONT font = win32_user::DialogFont(dialog);
    // The font and its base units are both needed to turn the template's dialog units into pixels;
    // without them no window is created.
    if (!font || !DialogFontBaseUnits(dialog, &units)) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    const RECT placement = DialogPlacementToPixels(dialog.x, dialog.y, dialog.cx, dialog.cy, units);
    const HWND handle = win32_user::CreateAt(dialog.exStyle, win32_user::kDialogClass, dialog.caption.c_str(),
                                             dialog.style, placement, parent, 0, instance);
    if (!handle) return nullptr;
    // Registered only after CreateWindowExW returns, so messages sent during creation, such as
    // WM_CREATE, do not reach the procedure; WM_SETFONT and all later ones do.
    win32_user::DialogProcedures()[handle] = procedure;
    SendMessageW(handle, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    for (const DialogItemTemplate& templateItem : dialog.items) {
        const DialogItemTemplate item = win32_user::AsCreated(templateItem);
        const HWND control = win32_user::CreateAt(item.exStyle, item.className.c_str(), item.text.c_str(), item.style,
                                                  DialogPlacementToPixels(item.x, item.y, item.cx, item.cy, units),
                                                  handle, item.id, instance);
        // Any control that fails to be created makes the whole dialog fail: the dialog is
        // destroyed and null returned.
        if (!control) {
            DestroyWindow(handle);
            SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
            return nullptr;
        }
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    const HWND focus = win32_user::FirstTabStop(handle);
    // wParam suggests the first tab stop and lParam carries the caller's `param`; a nonzero answer
    // asks for that control to take the focus.
    const LRESULT wantsFocus = SendMessageW(handle, WM_INITDIALOG, reinterpret_cast<WPARAM>(focus), param);
    // A visible DS_CONTROL child is part of its parent's tab order and leaves the focus where it is.
    const bool embedded = (dialog.style & DS_CONTROL) && (dialog.style & WS_VISIBLE);
    // The procedure may destroy the dialog or the suggested control while handling WM_INITDIALOG,
    // hence the IsWindow checks; a dialog gone by now makes the call return null.
    if (wantsFocus && IsWindow(handle) && !embedded && focus && IsWindow(focus)) SetFocus(focus);
    return IsWindow(handle) ? handle : nullptr;
}

} // namespace win32

extern "C" {

WINBASEAPI BOOL MapDialogRect(HWND dialog, LPRECT rect)
{
    const win32_user::Window* window = win32_user::FindWindowRecord(dialog);
    if (!window || !rect || window->className != win32_user::kDialogClass) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    *rect = win32::DialogUnitsToPixels(*rect, win32_user::FontBaseUnits(window->font));
    return TRUE;
}

WINBASEAPI HWND CreateDialogParamW(HINSTANCE instance, LPCWSTR templateName, HWND parent, DLGPROC procedure,
                                   LPARAM param)
{
    // Only numeric template names (IS_INTRESOURCE) are looked up; a string name is treated as not
    // found.
    const win32::DialogTemplate* dialog =
        IS_INTRESOURCE(templateName)
            ? win32::FindDialogTemplate(instance, static_cast<int>(reinterpret_cast<ULONG_PTR>(templateName)))
            : nullptr;
    if (!dialog) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    return win32::CreateDialogFromTemplate(*dialog, instance, parent, procedure, param);
}

} // extern "C"
