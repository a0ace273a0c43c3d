// user32: dialogs built from a module's dialog templates, coordinate mapping between windows, capture of the mouse
// and message boxes.
#pragma once

#include "win32/base_types.h"

typedef INT_PTR(CALLBACK* DLGPROC)(HWND, UINT, WPARAM, LPARAM);

#define WM_INITDIALOG 0x0110
#define HWND_DESKTOP ((HWND)0)

#define MB_OK 0x00000000L
#define MB_OKCANCEL 0x00000001L
#define MB_YESNOCANCEL 0x00000003L
#define MB_YESNO 0x00000004L
#define MB_ICONHAND 0x00000010L
#define MB_ICONQUESTION 0x00000020L
#define MB_ICONEXCLAMATION 0x00000030L
#define MB_ICONASTERISK 0x00000040L
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONERROR MB_ICONHAND

#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7

#ifdef __cplusplus
extern "C" {
#endif

// A modeless dialog from the dialog template `templateName` (an integer resource id) of the module `instance`:
// the dialog window (class "#32770") and its controls in template order, placed from dialog units by the
// template's font as Windows measures it (position and size converted each on its own), each control given the
// dialog's font. As the dialog manager does, a control's WS_BORDER becomes WS_EX_CLIENTEDGE and every control gets
// WS_EX_NOPARENTNOTIFY. The dialog procedure then receives
// WM_INITDIALOG with the first tab-stop control in wParam and `param` in lParam; when it returns TRUE and the
// dialog is not a visible DS_CONTROL child, that control takes the focus. NULL when the template is missing, its
// font cannot be measured or a control's class is unknown.
WINBASEAPI HWND CreateDialogParamW(HINSTANCE instance, LPCWSTR templateName, HWND parent, DLGPROC procedure,
                                   LPARAM param);

// Converts the dialog units of *rect (each coordinate on its own) to pixels of the dialog's font. FALSE when
// `dialog` is not a dialog.
WINBASEAPI BOOL MapDialogRect(HWND dialog, LPRECT rect);

// Converts `count` points from the client coordinates of `from` to those of `to` (NULL: the screen). Returns the
// horizontal offset in the low word and the vertical one in the high word.
WINBASEAPI int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count);

// While a window holds the capture, every client mouse message goes to it, wherever the cursor is.
WINBASEAPI HWND SetCapture(HWND window);
WINBASEAPI BOOL ReleaseCapture(void);
WINBASEAPI HWND GetCapture(void);

// A modal message box. Nobody sits in front of this platform: the host that runs it answers (win32_host.h), and
// without an answering host the box cannot be shown and the result is 0.
WINBASEAPI int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);

#ifdef __cplusplus
}
#endif
