#include "mpainter_dlg_proc.h"

MPainterDlgProc painterDlgProc;

INT_PTR MPainterDlgProc::DlgProc(TimeValue, IParamMap2*, HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}
