// What the rollup's buttons, edit boxes and spinners do (WM_COMMAND and WM_CUSTEDIT_ENTER).
#include <custcont.h>

#include "object/verdigo_tool_object.h"
#include "paint/mpainter_dlg_proc.h"
#include "paint/pick_modes.h"
#include "paint/rollup_lists.h"
#include "paint/rollup_spinners.h"
#include "plugin/param_block.h"

namespace {

const wchar_t* const kMessageTitle = L"Verdigo Tool";
const wchar_t* const kNeedSourceAndSurface = L"Add at least one Source and one Surface first.";
const wchar_t* const kNeedSource = L"Add at least one Source object first.";
const wchar_t* const kNoReplacePick = L"Unable to enter pick mode for replacement source.";
const wchar_t* const kClearAllQuestion = L"Clear ALL painted instances?";
const UINT kQuestionBox = MB_YESNO | MB_ICONQUESTION;

// Brush counts as active only with neither flag set, and Single wins over erase, as ModeOf does in
// the mouse proc.
bool IsActive(const VerdigoToolObject& obj, VerdigoToolObject::PaintMode mode)
{
    switch (mode) {
    case VerdigoToolObject::PaintMode::Brush:
        return obj.painting && !obj.singleMode && !obj.eraseMode;
    case VerdigoToolObject::PaintMode::Single:
        return obj.painting && obj.singleMode;
    case VerdigoToolObject::PaintMode::Erase:
        return obj.painting && obj.eraseMode && !obj.singleMode;
    }
    return false;
}

void RedrawScales(VerdigoToolObject* obj, TimeValue t)
{
    // Reapplies the scale range only when there are instances to change.
    if (obj && !obj->instances.empty()) obj->ReapplyScaleRange(t);
}

} // namespace

int ShowRollupMessage(HWND owner, LPCWSTR text, UINT type)
{
    // Returns the MessageBoxW result, such as IDYES, which OnClearAll tests.
    return MessageBoxW(owner, text, kMessageTitle, type);
}

INT_PTR MPainterDlgProc::OnCommand(TimeValue t, HWND hWnd, int id, int code)
{
    // Edit rows commit when they lose focus, and spinner rows on change or button-up. Both are
    // ignored while updatingUI, so filling the controls from code writes nothing back.
    if (const SpinnerRow* row = RowOfEdit(id)) {
        if (code != EN_KILLFOCUS || updatingUI) return FALSE;
        CommitSpinner(theObj, hWnd, t, row->spinner, row->param);
        // Only the edit path re-reads all spinners after the commit.
        UpdateSpinners(t);
        RedrawHostViews();
        if (row->redrawsScales) RedrawScales(theObj, t);
        return TRUE;
    }
    if (const SpinnerRow* row = RowOfSpinner(id)) {
        if ((code != CC_SPINNER_CHANGE && code != CC_SPINNER_BUTTONUP) || updatingUI) return FALSE;
        CommitSpinner(theObj, hWnd, t, row->spinner, row->param);
        if (row->redrawsScales) RedrawScales(theObj, t);
        RedrawHostViews();
        return TRUE;
    }
    switch (id) {
    case IDC_PICK_SOURCE:
    case IDC_PICK_SURFACE:
        // The pick buttons need the host interface to set a pick mode; the click is still reported
        // as handled.
        if (theObj && theObj->ip) OnPickButton(hWnd, id);
        return TRUE;
    case IDC_REPLACE_SOURCE:
        if (theObj) OnReplaceButton(hWnd);
        return TRUE;
    case IDC_REMOVE_SOURCE:
        if (theObj) OnRemoveSources(hWnd);
        return TRUE;
    case IDC_REMOVE_SURFACE:
        if (theObj) OnRemoveSurfaces(hWnd);
        return TRUE;
    case IDC_BRUSH_PAINT:
    case IDC_SINGLE:
    case IDC_ERASE:
        if (theObj) OnPaintButton(hWnd, id);
        return TRUE;
    case IDC_CLEAR_ALL:
        if (theObj) OnClearAll(hWnd);
        return TRUE;
    case IDC_DISPLAY_DOT:
    case IDC_DISPLAY_BOX:
    case IDC_DISPLAY_WIRE:
        // The radio buttons and the checkbox write nothing while updatingUI or without a parameter
        // block.
        if (!updatingUI && theObj && theObj->pblock) OnDisplayMode(t, hWnd);
        return TRUE;
    case IDC_ALIGN_TO_NORMAL:
        if (!updatingUI && theObj && theObj->pblock) OnAlignToNormal(t, hWnd);
        return TRUE;
    default:
        return FALSE;
    }
}

INT_PTR MPainterDlgProc::OnCustEditEnter(TimeValue t, HWND hWnd, WPARAM wParam, LPARAM lParam)
{
    if (updatingUI) return TRUE;
    // The edit's id comes from the control passed in lParam, else from wParam; an id with no row
    // returns FALSE.
    const auto edit = reinterpret_cast<HWND>(lParam);
    int id = edit ? GetDlgCtrlID(edit) : 0;
    if (id == 0) id = static_cast<int>(static_cast<DWORD>(wParam));
    const SpinnerRow* row = RowOfEdit(id);
    if (!row) return FALSE;
    CommitSpinner(theObj, hWnd, t, row->spinner, row->param);
    UpdateSpinners(t);
    RedrawHostViews();
    if (row->redrawsScales && theObj) {
        Interface* core = GetCOREInterface();
        if (core && theObj->pblock) {
            Interval valid = FOREVER;
            // Before the scales are reapplied, the cached scale bound is refreshed from the block
            // at the host's current time; pb_scaleMin selects cachedScaleMin and any other row
            // selects cachedScaleMax.
            float& cached = row->param == pb_scaleMin ? theObj->cachedScaleMin : theObj->cachedScaleMax;
            theObj->pblock->GetValue(row->param, core->GetTime(), cached, valid);
        }
        RedrawScales(theObj, t);
    }
    return TRUE;
}

void MPainterDlgProc::OnPickButton(HWND hWnd, int button)
{
    // The check state is read first. Painting then stops and PickReset(true) runs, and only a
    // checked button starts the chosen mode with this object as owner.
    const UINT state = IsDlgButtonChecked(hWnd, button);
    if (theObj->painting) theObj->StopPaint();
    PickReset(true);
    if (state == BST_CHECKED) {
        NodePickMode& mode = button == IDC_PICK_SOURCE ? static_cast<NodePickMode&>(pickSrcMode)
                                                       : static_cast<NodePickMode&>(pickSurfMode);
        mode.owner = theObj;
        if (hPanel) CheckDlgButton(hPanel, button, BST_CHECKED);
        // SetPickMode hands the mode to the host; EnterMode then sets the flags and buttons.
        theObj->ip->SetPickMode(&mode);
    }
    SyncModeButtons();
}

void MPainterDlgProc::OnReplaceButton(HWND hWnd)
{
    if (theObj->painting) theObj->StopPaint();
    const UINT state = IsDlgButtonChecked(hWnd, IDC_REPLACE_SOURCE);
    PickReset(true);
    if (state == BST_CHECKED) {
        // The request is refused with a message when there are no sources or no host interface;
        // every path but a successful start leaves the button unchecked.
        if (theObj->sourceHandles.empty()) {
            ShowRollupMessage(hWnd, kNeedSource, kRefusalBox);
        } else if (!theObj->ip) {
            ShowRollupMessage(hWnd, kNoReplacePick, kRefusalBox);
        } else {
            pickReplaceSrcMode.owner = theObj;
            if (hPanel) CheckDlgButton(hPanel, IDC_REPLACE_SOURCE, BST_CHECKED);
            theObj->ip->SetPickMode(&pickReplaceSrcMode);
            SyncModeButtons();
            return;
        }
    }
    if (hPanel) CheckDlgButton(hPanel, IDC_REPLACE_SOURCE, BST_UNCHECKED);
    SyncModeButtons();
}

// Removes the slots of the selected rows, the last first, so that the slots still to go keep their places.
void MPainterDlgProc::OnRemoveSources(HWND hWnd)
{
    const std::vector<int> slots = SelectedSlots(GetDlgItem(hWnd, IDC_SOURCE_LIST));
    for (auto slot = slots.rbegin(); slot != slots.rend(); ++slot) theObj->RemoveSource(*slot);
    if (!slots.empty()) RefreshSourceList();
}

void MPainterDlgProc::OnRemoveSurfaces(HWND hWnd)
{
    const std::vector<int> slots = SelectedSlots(GetDlgItem(hWnd, IDC_SURFACE_LIST));
    for (auto slot = slots.rbegin(); slot != slots.rend(); ++slot) {
        // Reverse order matters: removing slot 1 before slot 3 would shift slot 3 to 2.
        // Out-of-range slots are skipped, and each removal marks the snapshots dirty and notifies.
        if (*slot < 0 || *slot >= static_cast<int>(theObj->surfaceHandles.size())) continue;
        theObj->surfaceHandles.erase(theObj->surfaceHandles.begin() + *slot);
        theObj->snapshotsDirty = true;
        theObj->NotifyAndRedraw(true);
    }
    if (!slots.empty()) RefreshSurfaceList();
}

void MPainterDlgProc::OnPaintButton(HWND hWnd, int button)
{
    using Mode = VerdigoToolObject::PaintMode;
    const Mode mode = button == IDC_SINGLE ? Mode::Single : (button == IDC_ERASE ? Mode::Erase : Mode::Brush);
    PickReset(true);
    // Clicking the running mode's button stops it. Brush and Single need at least one source and
    // one surface, and Erase needs neither.
    if (IsActive(*theObj, mode)) {
        theObj->StopPaint();
    } else if (mode != Mode::Erase && (theObj->sourceHandles.empty() || theObj->surfaceHandles.empty())) {
        ShowRollupMessage(hWnd, kNeedSourceAndSurface, kRefusalBox);
    } else if (mode == Mode::Brush) {
        theObj->StartPaint();
    } else if (mode == Mode::Single) {
        theObj->StartSingle();
    } else {
        theObj->StartErase();
    }
    SyncModeButtons();
}

void MPainterDlgProc::OnClearAll(HWND hWnd)
{
    // Only a Yes answer clears anything.
    if (ShowRollupMessage(hWnd, kClearAllQuestion, kQuestionBox) != IDYES) return;
    theObj->instances.clear();
    theObj->grid.cells.clear();
    theObj->grid.positions.clear();
    theObj->instanceBounds = Box3();
    // Instances, grid cells, grid positions and bounds are emptied together, and the empty Box3 is
    // taken as the current bounds.
    theObj->boundsDirty = false;
    UpdateInstanceCount();
    theObj->NotifyAndRedraw(true);
    RedrawHostViews();
}

void MPainterDlgProc::OnDisplayMode(TimeValue t, HWND hWnd)
{
    // Dot is 0, Box 1 and Wire 2; with neither Box nor Wire checked, the mode is 0.
    int mode = 0;
    if (IsDlgButtonChecked(hWnd, IDC_DISPLAY_BOX)) {
        mode = 1;
    } else if (IsDlgButtonChecked(hWnd, IDC_DISPLAY_WIRE)) {
        mode = 2;
    }
    theObj->pblock->SetValue(pb_displayMode, t, mode);
    RedrawHostViews();
}

void MPainterDlgProc::OnAlignToNormal(TimeValue t, HWND hWnd)
{
    // Stored as 1 or 0; PlaceInstance reads any non-zero value as on.
    const int align = IsDlgButtonChecked(hWnd, IDC_ALIGN_TO_NORMAL) == BST_CHECKED ? 1 : 0;
    theObj->pblock->SetValue(pb_alignToNormal, t, align);
    RedrawHostViews();
}
