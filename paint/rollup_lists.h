#pragma once
// The rollup's list boxes: each row shows one handle's node and keeps that handle's slot as its item data.
#include <windows.h>

#include <vector>

// The slots of the selected rows of the list, in row order (ascending slots).
std::vector<int> SelectedSlots(HWND list);
// The slot of the source row that a replacement goes to: the topmost selected row, else the caret row; -1 when
// the list has no such row.
int ChosenSourceSlot(HWND list);
// Selects exactly the row that shows `slot`.
void SelectRowOfSlot(HWND list, int slot);
