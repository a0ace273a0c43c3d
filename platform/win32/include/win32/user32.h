// user32: the window tree. Every window has a class, text, control id, style, a rectangle, a parent and
// children, and runs its class's window procedure. There is no non-client area: a window's client area is its
// whole rectangle. A WS_CHILD window's position is relative to its parent's client area, any other window's is
// in screen coordinates.
#pragma once

#include "win32/base_types.h"
#include "win32/window_styles.h"

typedef WORD ATOM;
typedef LRESULT(CALLBACK* WNDPROC)(HWND, UINT, WPARAM, LPARAM);

// Class styles: a class with CS_DBLCLKS receives WM_LBUTTONDBLCLK for the second press of a double click.
#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
#define CS_DBLCLKS 0x0008

#define SW_HIDE 0
#define SW_SHOW 5

#define ERROR_INVALID_WINDOW_HANDLE 1400u
#define ERROR_CLASS_ALREADY_EXISTS 1410u
#define ERROR_CLASS_DOES_NOT_EXIST 1411u
#define ERROR_CANNOT_FIND_WND_CLASS 1407u

typedef struct tagWNDCLASSW {
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCWSTR lpszMenuName;
  LPCWSTR lpszClassName;
} WNDCLASSW;

// The parameters of CreateWindowExW, handed to WM_CREATE in lParam.
typedef struct tagCREATESTRUCTW {
  LPVOID lpCreateParams;
  HINSTANCE hInstance;
  HMENU hMenu;
  HWND hwndParent;
  int cy;
  int cx;
  int y;
  int x;
  LONG style;
  LPCWSTR lpszName;
  LPCWSTR lpszClass;
  DWORD dwExStyle;
} CREATESTRUCTW;

#ifdef __cplusplus
extern "C" {
#endif

// Window classes. Names compare ignoring case. The system classes "Button", "Edit", "Static", "ListBox" and the
// dialog class "#32770" are registered from the start (user_controls.h, user_dialogs.h).
WINBASEAPI ATOM RegisterClassW(const WNDCLASSW* windowClass);
WINBASEAPI BOOL UnregisterClassW(LPCWSTR className, HINSTANCE instance);
// Copies the class name (at most maxCount - 1 characters, terminated); returns the characters copied, 0 on failure.
WINBASEAPI int GetClassNameW(HWND window, LPWSTR className, int maxCount);

// A window of a registered class under `parent`; for a child window `menu` carries its control id. The window
// procedure receives WM_CREATE; when it returns -1 the window is destroyed and the result is NULL. An unknown
// class gives NULL with ERROR_CANNOT_FIND_WND_CLASS.
WINBASEAPI HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
                                int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
// Sends WM_DESTROY to the window and then to each child, and destroys them all; a destroyed focus window leaves
// no focus.
WINBASEAPI BOOL DestroyWindow(HWND window);
WINBASEAPI BOOL IsWindow(HWND window);
WINBASEAPI HWND GetParent(HWND window);
// Whether `child` descends from `parent` through a chain of WS_CHILD windows.
WINBASEAPI BOOL IsChild(HWND parent, HWND child);
WINBASEAPI HWND GetDlgItem(HWND dialog, int id);
// GW_CHILD: the first child in Z order; GW_HWNDNEXT: the next sibling below; GW_HWNDPREV: the one above. NULL when
// there is none.
#define GW_HWNDNEXT 2
#define GW_HWNDPREV 3
#define GW_CHILD 5
WINBASEAPI HWND GetWindow(HWND window, UINT command);
WINBASEAPI int GetDlgCtrlID(HWND window);
// GWL_STYLE: the window's style; GWL_EXSTYLE: its extended style; GWL_ID: its control id. 0 for anything else.
#define GWL_ID (-12)
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)
WINBASEAPI LONG GetWindowLongW(HWND window, int index);
WINBASEAPI BOOL SetWindowTextW(HWND window, LPCWSTR text);
// Copies at most maxCount - 1 characters and terminates; returns the characters copied.
WINBASEAPI int GetWindowTextW(HWND window, LPWSTR text, int maxCount);
WINBASEAPI int GetWindowTextLengthW(HWND window);
WINBASEAPI BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text);
WINBASEAPI UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR text, int maxCount);

// Calls the window's procedure at once, on the calling thread; 0 for a window that does not exist.
WINBASEAPI LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// SendMessageW to the dialog's control `id`.
WINBASEAPI LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
// The default handling: WM_SETTEXT sets the text, WM_GETTEXT copies it (wParam characters at most, terminated),
// WM_GETTEXTLENGTH gives its length; every other message gives 0.
WINBASEAPI LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Geometry, in pixels; y grows downwards.
WINBASEAPI BOOL GetClientRect(HWND window, LPRECT rect);
WINBASEAPI BOOL GetWindowRect(HWND window, LPRECT rect);
WINBASEAPI BOOL ClientToScreen(HWND window, LPPOINT point);
WINBASEAPI BOOL ScreenToClient(HWND window, LPPOINT point);
// Moves and sizes the window (coordinates as for CreateWindowExW); `repaint` is accepted and ignored.
WINBASEAPI BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
// Shows (SW_SHOW) or hides (SW_HIDE) the window by its WS_VISIBLE style; returns whether it was visible before.
WINBASEAPI BOOL ShowWindow(HWND window, int command);
// Whether the window and all its ancestors have WS_VISIBLE.
WINBASEAPI BOOL IsWindowVisible(HWND window);
// The deepest visible, enabled window whose rectangle holds the screen point (right and bottom edges excluded).
// Among overlapping siblings the one created first is on top, as with dialog controls. NULL over no window.
WINBASEAPI HWND WindowFromPoint(POINT point);

// The keyboard focus. SetFocus sends WM_KILLFOCUS to the window losing it and WM_SETFOCUS to the one gaining it,
// and returns the previous focus window; NULL takes the focus away from every window.
WINBASEAPI HWND SetFocus(HWND window);
WINBASEAPI HWND GetFocus(void);

#ifdef __cplusplus
}
#endif
