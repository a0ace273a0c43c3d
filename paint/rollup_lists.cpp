// The source and surface lists and the count label of the open rollup.
#include "paint/rollup_lists.h"

#include "object/verdigo_tool_object.h"
#include "paint/mpainter_dlg_proc.h"
#include "plugin/param_block.h"

namespace {

// Capacity of the count label in wide characters, including the terminator. "Instances: " followed
// by any int fits well within it.
const size_t kCountLabelChars = 64;

int RowCount(HWND list)
{
    return static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
}

// LB_GETSEL returns a positive value for a selected row, 0 for an unselected one and LB_ERR on
// failure, so the > 0 test counts an error as unselected.
bool IsSelected(HWND list, int row)
{
    return SendMessageW(list, LB_GETSEL, static_cast<WPARAM>(row), 0) > 0;
}

// The item data is the row's slot, meaning its index into the handle vector, not its row number.
// For handles [A, B(gone), C] the rows are 0 and 1, with slots 0 and 2.
int SlotOfRow(HWND list, int row)
{
    return static_cast<int>(SendMessageW(list, LB_GETITEMDATA, static_cast<WPARAM>(row), 0));
}

// Rebuilds the list `listId` of the panel from the handles: one row per handle whose node resolves, its slot as
// item data. The rows that were selected stay selected while they exist (else row 0 is), the focus stays, and
// with keepTopRow so does the scroll position.
void RefreshList(HWND panel, int listId, const std::vector<ULONG>& handles, bool keepTopRow)
{
    const HWND list = GetDlgItem(panel, listId);
    const bool hadFocus = list && GetFocus() == list;
    // The selection is remembered by row number, not by slot, so after the rebuild the same row
    // numbers are selected again.
    std::vector<int> selectedRows;
    int topRow = 0;
    if (list) {
        for (int row = 0; row < RowCount(list); ++row) {
            if (IsSelected(list, row)) selectedRows.push_back(row);
        }
        if (keepTopRow) topRow = static_cast<int>(SendMessageW(list, LB_GETTOPINDEX, 0, 0));
    }
    // Clearing and adding go through the dialog item, and run even when list is null; only
    // restoring the selection needs the window handle.
    SendDlgItemMessageW(panel, listId, LB_RESETCONTENT, 0, 0);
    Interface* core = GetCOREInterface();
    for (size_t slot = 0; slot < handles.size(); ++slot) {
        // A handle whose node does not resolve gets no row, but slot still advances, so later rows
        // keep their true index into handles.
        INode* node = core ? core->GetINodeByHandle(handles[slot]) : nullptr;
        if (!node) continue;
        // LB_ADDSTRING returns the index where the string went, and the item data is set on that
        // row.
        const LRESULT row =
            SendDlgItemMessageW(panel, listId, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(node->GetName()));
        SendDlgItemMessageW(panel, listId, LB_SETITEMDATA, static_cast<WPARAM>(row), static_cast<LPARAM>(slot));
    }
    if (!list) return;
    const int count = RowCount(list);
    if (count >= 1) {
        bool anySelected = false;
        for (int row : selectedRows) {
            // Rows past the new end are dropped. For example, three rows with rows 1 and 2
            // selected, rebuilt to two rows, keep only row 1 selected.
            if (row >= count) continue;
            // LB_SETSEL takes the select flag in wParam and the row in lParam, the reverse of
            // LB_GETSEL.
            SendMessageW(list, LB_SETSEL, TRUE, row);
            anySelected = true;
        }
        // When no remembered row survives, row 0 is selected, so a non-empty list always comes
        // back with at least one selected row.
        if (!anySelected) SendMessageW(list, LB_SETSEL, TRUE, 0);
        // A top row beyond the shortened list falls back to 0.
        if (keepTopRow) SendMessageW(list, LB_SETTOPINDEX, static_cast<WPARAM>(topRow < count ? topRow : 0), 0);
    }
    if (hadFocus) SetFocus(list);
}

} // namespace

std::vector<int> SelectedSlots(HWND list)
{
    std::vector<int> slots;
    for (int row = 0; row < RowCount(list); ++row) {
        if (IsSelected(list, row)) slots.push_back(SlotOfRow(list, row));
    }
    return slots;
}

int ChosenSourceSlot(HWND list)
{
    const int count = RowCount(list);
    if (count < 1) return -1;
    int chosen = -1;
    for (int row = 0; row < count && chosen < 0; ++row) {
        if (IsSelected(list, row)) chosen = row;
    }
    // When nothing is selected, the caret row is used; LB_ERR or a row out of range yields -1.
    if (chosen < 0) chosen = static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0));
    return chosen >= 0 && chosen < count ? SlotOfRow(list, chosen) : -1;
}

void SelectRowOfSlot(HWND list, int slot)
{
    // A wParam of FALSE with an lParam of -1 deselects every row.
    SendMessageW(list, LB_SETSEL, FALSE, -1);
    for (int row = 0; row < RowCount(list); ++row) {
        // Every row showing slot is selected; a slot that no row shows leaves the list with no
        // selection.
        if (SlotOfRow(list, row) == slot) SendMessageW(list, LB_SETSEL, TRUE, row);
    }
}

void MPainterDlgProc::RefreshSourceList()
{
    if (!hPanel || !theObj) return;
    // The source list keeps its scroll position; the surface list below passes false, so it does
    // not restore its top row.
    RefreshList(hPanel, IDC_SOURCE_LIST, theObj->sourceHandles, true);
}

void MPainterDlgProc::RefreshSurfaceList()
{
    if (!hPanel || !theObj) return;
    RefreshList(hPanel, IDC_SURFACE_LIST, theObj->surfaceHandles, false);
}

void MPainterDlgProc::UpdateInstanceCount()
{
    if (!hPanel || !theObj) return;
    wchar_t text[kCountLabelChars];
    // The count is cast to int to match the %d format.
    swprintf_s(text, kCountLabelChars, L"Instances: %d", static_cast<int>(theObj->instances.size()));
    SetDlgItemTextW(hPanel, IDC_INSTANCE_COUNT, text);
}
