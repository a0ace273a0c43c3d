#include "mpainter_dlg_proc.h"

MPainterDlgProc painterDlgProc;

INT_PTR MPainterDlgProc::DlgProc(TimeValue, IParamMap2*, HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}

// The rollup's controls are not created yet: with or without a panel these have no control to read or write.
void MPainterDlgProc::CommitAllSpinners(TimeValue)
{
    if (!hPanel) return;
}

void MPainterDlgProc::SyncModeButtons()
{
    if (!hPanel) return;
}

void MPainterDlgProc::UpdateSpinners(TimeValue)
{
    if (!hPanel) return;
}
