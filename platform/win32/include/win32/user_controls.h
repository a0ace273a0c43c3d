// user32: the standard controls a dialog holds (BUTTON, STATIC, EDIT, LISTBOX), their messages and notifications,
// and the dialog helpers that address a control by its id.
#pragma once

#include "win32/base_types.h"

#define WM_SETFONT 0x0030
#define WM_GETFONT 0x0031

// Buttons: check state, clicks and the click notification (WM_COMMAND to the parent).
#define BM_GETCHECK 0x00F0
#define BM_SETCHECK 0x00F1
#define BM_CLICK 0x00F5
#define BST_UNCHECKED 0x0000
#define BST_CHECKED 0x0001
#define BST_INDETERMINATE 0x0002
#define BN_CLICKED 0
#define BN_DOUBLECLICKED 5

// Edit notifications (WM_COMMAND to the parent).
#define EN_SETFOCUS 0x0100
#define EN_KILLFOCUS 0x0200
#define EN_CHANGE 0x0300

// List boxes.
#define LB_ADDSTRING 0x0180
#define LB_INSERTSTRING 0x0181
#define LB_DELETESTRING 0x0182
#define LB_RESETCONTENT 0x0184
#define LB_SETSEL 0x0185
#define LB_SETCURSEL 0x0186
#define LB_GETSEL 0x0187
#define LB_GETCURSEL 0x0188
#define LB_GETTEXT 0x0189
#define LB_GETTEXTLEN 0x018A
#define LB_GETCOUNT 0x018B
#define LB_GETTOPINDEX 0x018E
#define LB_GETSELCOUNT 0x0190
#define LB_GETSELITEMS 0x0191
#define LB_SETTOPINDEX 0x0197
#define LB_GETITEMDATA 0x0199
#define LB_SETITEMDATA 0x019A
#define LB_GETITEMRECT 0x0198
#define LB_SETCARETINDEX 0x019E
#define LB_GETCARETINDEX 0x019F
#define LB_OKAY 0
#define LB_ERR (-1)
#define LBN_SELCHANGE 1

#ifdef __cplusplus
extern "C" {
#endif

// BM_SETCHECK / BM_GETCHECK on the dialog's control `id`.
WINBASEAPI BOOL CheckDlgButton(HWND dialog, int id, UINT check);
WINBASEAPI UINT IsDlgButtonChecked(HWND dialog, int id);
// Checks `check` and unchecks every other button whose id lies in [first, last].
WINBASEAPI BOOL CheckRadioButton(HWND dialog, int first, int last, int check);

#ifdef __cplusplus
}
#endif
