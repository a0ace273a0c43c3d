/*
 * Answers geometry and hit-test queries from the window records, where a child's rectangle is
 * relative to its parent's client area. ClientOrigin turns that into screen coordinates by summing
 * offsets up the parent chain. The public functions convert points and rectangles with that
 * origin, edit the stored rectangle and visible flag, and WindowFromPoint walks the Z-ordered
 * lists down from the top-level windows. No frame is set apart from the client area, so a window's
 * client origin is its rectangle's top-left corner.
 */
#include <windows.h>

#include "window_registry.h"

using win32_user::FindWindowRecord;
using win32_user::Window;

namespace win32_user {

// Adds each rectangle's top-left corner while walking up through WS_CHILD windows, and stops after
// the first window that is not a child, whose rectangle is already in screen coordinates. A child
// at (10, 20) in a top-level window at (100, 50) yields (110, 70); an unknown handle yields (0,
// 0).
POINT ClientOrigin(HWND handle)
{
    POINT origin{0, 0};
    for (const Window* window = FindWindowRecord(handle); window; window = FindWindowRecord(window->parent)) {
        origin.x += window->rect.left;
        origin.y += window->rect.top;
        if (!(window->style & WS_CHILD)) break;
    }
    return origin;
}

namespace {

bool Holds(const RECT& rect, POINT point)
{
    // Half-open: the right and bottom edges lie outside, so a rectangle from 0 to 100 holds x = 99
    // but not x = 100.
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

bool Reachable(const Window& window)
{
    // A hidden or disabled window takes no hits, and since the search never descends into it,
    // neither do its children.
    return (window.style & WS_VISIBLE) && !(window.style & WS_DISABLED);
}

// The topmost reachable window among `siblings` (topmost first) that holds the point, given in the coordinates
// the siblings' rectangles use. A window transparent to hit tests (a group box) lets the point through to the
// siblings beneath. Owned windows among children are top-level and are looked at there.
HWND TopmostAt(const std::vector<HWND>& siblings, POINT point, DWORD childStyle)
{
    for (HWND handle : siblings) {
        const Window* window = FindWindowRecord(handle);
        // childStyle is 0 for the top-level list and WS_CHILD for a children list, so a window
        // whose child flag doesn't match its list is passed over.
        if ((window->style & static_cast<DWORD>(WS_CHILD)) != childStyle) continue;
        if (!Reachable(*window) || !Holds(window->rect, point)) continue;
        if (window->hitTransparent) continue;
        return handle;
    }
    return nullptr;
}

// The deepest window under the point among the top-level `windows` and their children, level by level down one
// path: a loop, since a window tree is as deep as its maker chose.
HWND DeepestAt(const std::vector<HWND>& windows, POINT point)
{
    HWND deepest = nullptr;
    // Each step takes the topmost hit at this level, then shifts the point into that window's
    // client coordinates for the search among its children. With a top-level window at (100, 100)
    // and a point at (150, 160), its children are tested with (50, 60).
    for (HWND hit = TopmostAt(windows, point, 0); hit; hit = TopmostAt(FindWindowRecord(hit)->children, point, WS_CHILD)) {
        deepest = hit;
        const RECT& rect = FindWindowRecord(hit)->rect;
        point = POINT{point.x - rect.left, point.y - rect.top};
    }
    return deepest;
}

} // namespace

} // namespace win32_user

extern "C" {

WINBASEAPI BOOL GetClientRect(HWND handle, LPRECT rect)
{
    const Window* window = FindWindowRecord(handle);
    if (!window || !rect) return FALSE;
    *rect = RECT{0, 0, window->rect.right - window->rect.left, window->rect.bottom - window->rect.top};
    return TRUE;
}

WINBASEAPI BOOL GetWindowRect(HWND handle, LPRECT rect)
{
    const Window* window = FindWindowRecord(handle);
    if (!window || !rect) return FALSE;
    // The same size as the stored rectangle, placed at its screen position.
    const POINT origin = win32_user::ClientOrigin(handle);
    *rect = RECT{origin.x, origin.y, origin.x + window->rect.right - window->rect.left,
                 origin.y + window->rect.bottom - window->rect.top};
    return TRUE;
}

WINBASEAPI BOOL ClientToScreen(HWND handle, LPPOINT point)
{
    if (!FindWindowRecord(handle) || !point) return FALSE;
    const POINT origin = win32_user::ClientOrigin(handle);
    point->x += origin.x;
    point->y += origin.y;
    return TRUE;
}

WINBASEAPI BOOL ScreenToClient(HWND handle, LPPOINT point)
{
    if (!FindWindowRecord(handle) || !point) return FALSE;
    const POINT origin = win32_user::ClientOrigin(handle);
    point->x -= origin.x;
    point->y -= origin.y;
    return TRUE;
}

WINBASEAPI BOOL MoveWindow(HWND handle, int x, int y, int width, int height, BOOL)
{
    Window* window = FindWindowRecord(handle);
    if (!window) return FALSE;
    // x and y are in the same space as the stored rectangle: the parent's client area for a child,
    // the screen otherwise. The repaint flag is ignored.
    window->rect = RECT{x, y, x + width, y + height};
    return TRUE;
}

WINBASEAPI BOOL ShowWindow(HWND handle, int command)
{
    Window* window = FindWindowRecord(handle);
    if (!window) return FALSE;
    const BOOL wasVisible = (window->style & WS_VISIBLE) ? TRUE : FALSE;
    // Every command other than SW_HIDE shows the window, and the result is the prior visibility
    // rather than success.
    if (command == SW_HIDE) {
        window->style &= ~static_cast<DWORD>(WS_VISIBLE);
    } else {
        window->style |= WS_VISIBLE;
    }
    return wasVisible;
}

WINBASEAPI BOOL IsWindowVisible(HWND handle)
{
    const Window* window = FindWindowRecord(handle);
    if (!window) return FALSE;
    // Visible only if the window and every ancestor carry WS_VISIBLE.
    for (; window; window = FindWindowRecord(window->parent)) {
        if (!(window->style & WS_VISIBLE)) return FALSE;
    }
    return TRUE;
}

WINBASEAPI HWND WindowFromPoint(POINT point)
{
    return win32_user::DeepestAt(win32_user::TopLevelWindows(), point);
}

WINBASEAPI int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count)
{
    // A null handle stands for the screen, whose origin is (0, 0).
    if ((from && !FindWindowRecord(from)) || (to && !FindWindowRecord(to))) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    const POINT fromOrigin = from ? win32_user::ClientOrigin(from) : POINT{0, 0};
    const POINT toOrigin = to ? win32_user::ClientOrigin(to) : POINT{0, 0};
    const LONG dx = fromOrigin.x - toOrigin.x;
    const LONG dy = fromOrigin.y - toOrigin.y;
    for (UINT i = 0; points && i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    // Packs the offset as two 16-bit words with the horizontal one low. From a window at (110, 70)
    // to the screen, dx = 110 and dy = 70.
    return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

} // extern "C"
