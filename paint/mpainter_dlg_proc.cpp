// The rollup's dialog procedure: message dispatch, building the rollup's state at WM_INITDIALOG, and the mode and
// pick buttons that always show what runs.
#include "paint/mpainter_dlg_proc.h"

#include <custcont.h>

#include "object/verdigo_tool_object.h"
#include "paint/rollup_spinners.h"
#include "plugin/class_desc.h"
#include "plugin/debug_log.h"
#include "plugin/param_block.h"

MPainterDlgProc painterDlgProc;

namespace {

// The Align to Normal check box, when the template lacks it: in pixels of the dialog's client area, under the
// rotation step's edit box (or the Z range's), or at the top without either.
const int kAlignBoxX = 12;
const int kAlignBoxGapBelow = 8;
const int kAlignBoxWidth = 170;
const int kAlignBoxWidthAtTop = 160;
const int kAlignBoxHeight = 18;
const int kAlignBoxTopY = 12;
const DWORD kAlignBoxStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
// If GetValue leaves the mode untouched, this 2 stays and DisplayModeButton maps it to the wire
// button.
const int kDefaultDisplayMode = 2;
// The spinners' linked edit boxes show floats.
const int kLinkedEditType = EDITTYPE_FLOAT;

// Maps pb_displayMode to its radio button: 1 is box, 2 is wire, and any other value, 0 included,
// is dot.
int DisplayModeButton(int mode)
{
    switch (mode) {
    case 1:
        return IDC_DISPLAY_BOX;
    case 2:
        return IDC_DISPLAY_WIRE;
    default:
        return IDC_DISPLAY_DOT;
    }
}

void Check(HWND panel, int id, bool on)
{
    CheckDlgButton(panel, id, on ? BST_CHECKED : BST_UNCHECKED);
}

// Rows whose spinner or edit box is missing from the template are skipped. Each GetISpinner is
// paired with a ReleaseISpinner. SetLimits is passed FALSE, so it applies the row's range without
// clamping the value already shown.
void LinkSpinners(HWND hWnd)
{
    for (int i = 0; i < SpinnerRowCount(); ++i) {
        const SpinnerRow& row = SpinnerRows()[i];
        const HWND spinnerWindow = GetDlgItem(hWnd, row.spinner);
        const HWND editWindow = GetDlgItem(hWnd, row.edit);
        if (!spinnerWindow || !editWindow) continue;
        ISpinnerControl* spinner = GetISpinner(spinnerWindow);
        if (!spinner) continue;
        spinner->LinkToEdit(editWindow, kLinkedEditType);
        spinner->SetLimits(row.low, row.high, FALSE);
        spinner->SetAutoScale(TRUE);
        ReleaseISpinner(spinner);
    }
}

} // namespace

void RedrawHostViews()
{
    if (Interface* core = GetCOREInterface()) core->RedrawViews(core->GetTime(), REDRAW_NORMAL, nullptr);
}

// Only these three messages are handled here; every other message returns FALSE and is left to the
// parameter map.
INT_PTR MPainterDlgProc::DlgProc(TimeValue t, IParamMap2*, HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_INITDIALOG:
        return OnInitDialog(t, hWnd);
    case WM_COMMAND:
        return OnCommand(t, hWnd, LOWORD(wParam), HIWORD(wParam));
    case WM_CUSTEDIT_ENTER:
        return OnCustEditEnter(t, hWnd, wParam, lParam);
    default:
        return FALSE;
    }
}

INT_PTR MPainterDlgProc::OnInitDialog(TimeValue t, HWND hWnd)
{
    DebugLog("    >>> WM_INITDIALOG theObj=%p", static_cast<void*>(theObj));
    // The flag is held from before the first control is filled until after the last one.
    updatingUI = true;
    // Set before the refreshes and button updates: SetPickButtons and SyncModeButtons write
    // through hPanel and do nothing while it is null.
    hPanel = hWnd;
    LinkSpinners(hWnd);
    RefreshSourceList();
    RefreshSurfaceList();
    UpdateInstanceCount();
    UpdateSpinners(t);
    // No pick mode of this rollup can be running while it is being built, so only the flags and
    // buttons are cleared and the host is not called.
    PickReset(false);
    SyncModeButtons();
    if (theObj && theObj->pblock) {
        int mode = kDefaultDisplayMode;
        Interval valid = FOREVER;
        theObj->pblock->GetValue(pb_displayMode, t, mode, valid);
        CheckRadioButton(hWnd, IDC_DISPLAY_DOT, IDC_DISPLAY_WIRE, DisplayModeButton(mode));
    }
    // The check box is created before its value is read, so the Check call below has a control to
    // set.
    if (!GetDlgItem(hWnd, IDC_ALIGN_TO_NORMAL)) CreateAlignCheckBox(hWnd);
    if (theObj && theObj->pblock) {
        int align = 0;
        Interval valid = FOREVER;
        theObj->pblock->GetValue(pb_alignToNormal, t, align, valid);
        Check(hWnd, IDC_ALIGN_TO_NORMAL, align != 0);
    }
    updatingUI = false;
    DebugLog("    <<< WM_INITDIALOG done");
    return TRUE;
}

void MPainterDlgProc::CreateAlignCheckBox(HWND hWnd)
{
    HWND reference = GetDlgItem(hWnd, IDC_ROT_STEP_EDIT);
    if (!reference) reference = GetDlgItem(hWnd, IDC_ROT_Z_EDIT);
    RECT box{kAlignBoxX, kAlignBoxTopY, kAlignBoxX + kAlignBoxWidthAtTop, kAlignBoxTopY + kAlignBoxHeight};
    if (reference) {
        RECT edge{};
        GetWindowRect(reference, &edge);
        POINT below{edge.left, edge.bottom};
        // GetWindowRect gives screen coordinates; the bottom-left corner is mapped into the
        // dialog's client area. For example, an edit box ending at client y 100 gives a box
        // spanning y 108 to 126.
        MapWindowPoints(HWND_DESKTOP, hWnd, &below, 1);
        box = RECT{kAlignBoxX, below.y + kAlignBoxGapBelow, kAlignBoxX + kAlignBoxWidth,
                   below.y + kAlignBoxGapBelow + kAlignBoxHeight};
    }
    const HWND check = CreateWindowExW(0, L"BUTTON", L"Align to Normal", kAlignBoxStyle, box.left, box.top,
                                       box.right - box.left, box.bottom - box.top, hWnd,
                                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_ALIGN_TO_NORMAL)), hInstance,
                                       nullptr);
    if (!check) return;
    // A window created this way starts with the system font. It takes the dialog's font when
    // WM_GETFONT returns one.
    const LRESULT font = SendMessageW(hWnd, WM_GETFONT, 0, 0);
    if (font) SendMessageW(check, WM_SETFONT, static_cast<WPARAM>(font), TRUE);
}

void MPainterDlgProc::SetPickButtons(bool source, bool surface, bool replace)
{
    const struct {
        int id;
        bool on;
    } buttons[] = {{IDC_PICK_SOURCE, source}, {IDC_PICK_SURFACE, surface}, {IDC_REPLACE_SOURCE, replace}};
    for (const auto& button : buttons) {
        if (hPanel) Check(hPanel, button.id, button.on);
    }
}

void MPainterDlgProc::PickReset(bool clearHostMode)
{
    if (clearHostMode && theObj && theObj->ip) theObj->ip->ClearPickMode();
    pickSrcActive = false;
    pickSurfActive = false;
    pickReplaceActive = false;
    SetPickButtons(false, false, false);
}

// The three mode conditions exclude each other. With painting, singleMode and eraseMode all set,
// only Single is checked. When not painting, none of the three mode buttons is checked.
void MPainterDlgProc::SyncModeButtons()
{
    if (!hPanel || !theObj) return;
    const VerdigoToolObject& obj = *theObj;
    const struct {
        int id;
        bool on;
    } buttons[] = {
        {IDC_BRUSH_PAINT, obj.painting && !obj.singleMode && !obj.eraseMode},
        {IDC_SINGLE, obj.painting && obj.singleMode},
        {IDC_ERASE, obj.painting && obj.eraseMode && !obj.singleMode},
        {IDC_PICK_SOURCE, pickSrcActive},
        {IDC_PICK_SURFACE, pickSurfActive},
        {IDC_REPLACE_SOURCE, pickReplaceActive},
    };
    for (const auto& button : buttons) {
        if (hPanel) Check(hPanel, button.id, button.on);
    }
}
