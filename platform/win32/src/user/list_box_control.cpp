// LISTBOX: rows of text with item data, single, multiple or extended selection, a caret (the focus row), an anchor
// for range selection and a top row. Rows are one font height each; the top row can scroll no further than to show
// a full last page. A click selects as the style says and, with LBS_NOTIFY, tells the parent (LBN_SELCHANGE).
// A list box created with WS_VSCROLL shows its scroll bar (the style bit) only while the rows overflow the
// client area, unless LBS_DISABLENOSCROLL keeps it. Windows here have no frame, so the client area is the whole
// window, where Windows takes the client edge off it.
#include <algorithm>
#include <cwchar>
#include <map>
#include <string>
#include <vector>

#include "controls.h"
#include "fonts.h"
#include "window_registry.h"

namespace win32_user {

namespace {

// In boxes without multiple or extended selection, at most one row has selected set, because every
// path there goes through SelectOnly. data stays 0 until LB_SETITEMDATA.
struct Row {
    std::wstring text;
    LRESULT data = 0;
    bool selected = false;
};

// Row indices top, caret and anchor start at 0. hidesScrollBar is fixed at WM_CREATE and tells
// ShowScrollBarWhenNeeded whether to toggle WS_VSCROLL at all.
struct ListBoxState {
    std::vector<Row> rows;
    int top = 0;
    int caret = 0;
    int anchor = 0;
    bool hidesScrollBar = false;
};

// An entry is made at WM_CREATE and erased at WM_DESTROY. Any other message reaching the procedure
// creates a default entry through operator[] if none exists.
std::map<HWND, ListBoxState>& ListBoxes()
{
    static std::map<HWND, ListBoxState> boxes;
    return boxes;
}

// Extended selection counts as multiple for the messages that refuse or allow it, though ClickRow
// treats the two styles differently.
bool MultipleSelection(DWORD style)
{
    return (style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
}

// The window must be registered, since its record is dereferenced. A NULL font gives the system
// font's height.
int RowHeight(HWND handle)
{
    return FontCharacterHeight(FindWindowRecord(handle)->font);
}

// Whole rows that fit, at least 1: a 50-pixel client with 16-pixel rows gives 3, and a client
// lower than one row still gives 1.
int PageRows(HWND handle)
{
    RECT client{};
    GetClientRect(handle, &client);
    return std::max(1, static_cast<int>(client.bottom - client.top) / RowHeight(handle));
}

// The largest top that still fills a page: 10 rows with 3 per page give 7, showing rows 7 to 9. A
// box with no more rows than a page gives 0.
int MaxTop(HWND handle, const ListBoxState& box)
{
    return std::max(0, static_cast<int>(box.rows.size()) - PageRows(handle));
}

// Must run after each change to the row count. It sets the style bit while the rows outnumber a
// page and clears it otherwise.
void ShowScrollBarWhenNeeded(HWND handle, const ListBoxState& box)
{
    if (!box.hidesScrollBar) return;
    Window* window = FindWindowRecord(handle);
    if (static_cast<int>(box.rows.size()) > PageRows(handle)) {
        window->style |= WS_VSCROLL;
    } else {
        window->style &= ~static_cast<DWORD>(WS_VSCROLL);
    }
}

// WPARAM is unsigned, so an index of -1 arrives as the largest value and fails the bound.
bool Valid(const ListBoxState& box, WPARAM index)
{
    return static_cast<size_t>(index) < box.rows.size();
}

// Passing -1, or any index outside the rows, clears every row.
void SelectOnly(ListBoxState& box, int index)
{
    for (size_t i = 0; i < box.rows.size(); ++i) box.rows[i].selected = static_cast<int>(i) == index;
}

// Returns the new row's index or LB_ERR. Sorted rows go before the first row that compares greater
// ignoring case, so equal texts land after existing ones: adding "b" to "A", "B", "c" gives index
// 2. Unsorted, an index of -1 or one equal to the count appends. A null text becomes an empty row.
LRESULT Insert(HWND handle, ListBoxState& box, WPARAM at, LPARAM text, bool sorted)
{
    Row row;
    row.text = text ? reinterpret_cast<LPCWSTR>(text) : L"";
    size_t index = box.rows.size();
    if (sorted) {
        index = static_cast<size_t>(std::find_if(box.rows.begin(), box.rows.end(),
                                                 [&row](const Row& r) {
                                                     return _wcsicmp(row.text.c_str(), r.text.c_str()) < 0;
                                                 }) -
                                    box.rows.begin());
    } else if (static_cast<int>(at) != -1) {
        if (at > box.rows.size()) return LB_ERR;
        index = at;
    }
    box.rows.insert(box.rows.begin() + static_cast<std::ptrdiff_t>(index), row);
    ShowScrollBarWhenNeeded(handle, box);
    return static_cast<LRESULT>(index);
}

// LB_SETSEL with index -1 sets or clears every row without moving caret or anchor. Selecting a
// single row makes it caret and anchor; deselecting one leaves them.
LRESULT SetSelection(ListBoxState& box, DWORD style, WPARAM select, LPARAM index)
{
    if (!MultipleSelection(style)) return LB_ERR;
    if (index == -1) {
        for (Row& row : box.rows) row.selected = select != 0;
        return LB_OKAY;
    }
    if (!Valid(box, static_cast<WPARAM>(index))) return LB_ERR;
    box.rows[static_cast<size_t>(index)].selected = select != 0;
    if (select) box.caret = box.anchor = static_cast<int>(index);
    return LB_OKAY;
}

// Multiple-selection boxes report the caret row whether it is selected or not. Others report the
// selected row, or LB_ERR when none is selected or the box is empty.
LRESULT CurrentSelection(const ListBoxState& box, DWORD style)
{
    if (box.rows.empty()) return LB_ERR;
    if (MultipleSelection(style)) return box.caret;
    for (size_t i = 0; i < box.rows.size(); ++i) {
        if (box.rows[i].selected) return static_cast<LRESULT>(i);
    }
    return LB_ERR;
}

// Writes the text and a terminating null, and returns the length without the null. The buffer must
// hold LB_GETTEXTLEN plus one characters.
LRESULT CopyRowText(const ListBoxState& box, WPARAM index, LPARAM buffer)
{
    if (!Valid(box, index) || !buffer) return LB_ERR;
    const std::wstring& text = box.rows[index].text;
    std::copy(text.begin(), text.end(), reinterpret_cast<LPWSTR>(buffer));
    reinterpret_cast<LPWSTR>(buffer)[text.size()] = L'\0';
    return static_cast<LRESULT>(text.size());
}

// Writes at most capacity indices in ascending row order and returns how many were written, even
// when more rows are selected.
LRESULT SelectedRows(const ListBoxState& box, DWORD style, WPARAM capacity, LPARAM buffer)
{
    if (!MultipleSelection(style)) return LB_ERR;
    auto* indices = reinterpret_cast<int*>(buffer);
    LRESULT count = 0;
    for (size_t i = 0; i < box.rows.size() && static_cast<WPARAM>(count) < capacity; ++i) {
        if (box.rows[i].selected) indices[count++] = static_cast<int>(i);
    }
    return count;
}

// A press on a row, with the keys of the press.
void ClickRow(ListBoxState& box, DWORD style, int index, WPARAM keys)
{
    // LBS_MULTIPLESEL takes precedence when both styles are set: each click toggles its row.
    if (style & LBS_MULTIPLESEL) {
        box.rows[static_cast<size_t>(index)].selected = !box.rows[static_cast<size_t>(index)].selected;
        box.caret = box.anchor = index;
    } else if ((style & LBS_EXTENDEDSEL) && (keys & MK_SHIFT)) {
        if (!(keys & MK_CONTROL)) SelectOnly(box, -1);
        for (int i = std::min(box.anchor, index); i <= std::max(box.anchor, index); ++i) {
            box.rows[static_cast<size_t>(i)].selected = true;
        }
        box.caret = index;
    } else if ((style & LBS_EXTENDEDSEL) && (keys & MK_CONTROL)) {
        box.rows[static_cast<size_t>(index)].selected = !box.rows[static_cast<size_t>(index)].selected;
        box.caret = box.anchor = index;
    } else {
        SelectOnly(box, index);
        box.caret = box.anchor = index;
    }
}

// Maps client y to a row: y 40 with 16-pixel rows and top 3 gives row 5. A click above the box or
// below the last row only takes the focus. LBN_SELCHANGE goes out even when the same row is
// clicked again.
LRESULT Press(HWND handle, ListBoxState& box, DWORD style, WPARAM keys, LPARAM point)
{
    SetFocus(handle);
    const int index = box.top + GET_Y_LPARAM(point) / RowHeight(handle);
    if (GET_Y_LPARAM(point) < 0 || index >= static_cast<int>(box.rows.size())) return 0;
    ClickRow(box, style, index, keys);
    if (style & LBS_NOTIFY) NotifyParent(handle, LBN_SELCHANGE);
    return 0;
}

} // namespace

// Messages for a handle without a window record return 0. Messages not handled here go on to
// ControlProcedure.
LRESULT CALLBACK ListBoxProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    const Window* window = FindWindowRecord(handle);
    if (!window) return 0;
    if (message == WM_CREATE) {
        // Assigning a fresh state replaces anything already stored under this handle.
        ListBoxState& created = ListBoxes()[handle] = ListBoxState{};
        // LBS_DISABLENOSCROLL keeps a WS_VSCROLL bar shown permanently, so only boxes without it
        // toggle the bar.
        created.hidesScrollBar = (window->style & WS_VSCROLL) && !(window->style & LBS_DISABLENOSCROLL);
        ShowScrollBarWhenNeeded(handle, created);
        return 0;
    }
    if (message == WM_DESTROY) {
        ListBoxes().erase(handle);
        return 0;
    }
    ListBoxState& box = ListBoxes()[handle];
    const DWORD style = window->style;
    switch (message) {
    case LB_ADDSTRING:
        return Insert(handle, box, static_cast<WPARAM>(-1), lParam, (style & LBS_SORT) != 0);
    case LB_INSERTSTRING:
        return Insert(handle, box, wParam, lParam, false);
    case LB_DELETESTRING:
        if (!Valid(box, wParam)) return LB_ERR;
        box.rows.erase(box.rows.begin() + static_cast<std::ptrdiff_t>(wParam));
        // Pulls top back so no blank space follows the last row. The call returns the number of
        // rows left.
        box.top = std::min(box.top, MaxTop(handle, box));
        ShowScrollBarWhenNeeded(handle, box);
        return static_cast<LRESULT>(box.rows.size());
    case LB_RESETCONTENT:
        box.rows.clear();
        box.top = box.caret = box.anchor = 0;
        ShowScrollBarWhenNeeded(handle, box);
        return 0;
    case LB_GETCOUNT:
        return static_cast<LRESULT>(box.rows.size());
    case LB_SETSEL:
        return SetSelection(box, style, wParam, lParam);
    case LB_GETSEL:
        return Valid(box, wParam) ? (box.rows[wParam].selected ? 1 : 0) : LB_ERR;
    case LB_SETCURSEL:
        if (MultipleSelection(style)) return LB_ERR;
        SelectOnly(box, Valid(box, wParam) ? static_cast<int>(wParam) : -1);
        // A single row index, or -1, clears the selection first, so an out-of-range index leaves
        // nothing selected and returns LB_ERR.
        return Valid(box, wParam) ? static_cast<LRESULT>(wParam) : LB_ERR;
    case LB_GETCURSEL:
        return CurrentSelection(box, style);
    case LB_GETSELCOUNT:
        if (!MultipleSelection(style)) return LB_ERR;
        return std::count_if(box.rows.begin(), box.rows.end(), [](const Row& row) { return row.selected; });
    case LB_GETSELITEMS:
        return SelectedRows(box, style, wParam, lParam);
    case LB_GETTEXT:
        return CopyRowText(box, wParam, lParam);
    case LB_GETTEXTLEN:
        return Valid(box, wParam) ? static_cast<LRESULT>(box.rows[wParam].text.size()) : LB_ERR;
    case LB_GETITEMDATA:
        return Valid(box, wParam) ? box.rows[wParam].data : LB_ERR;
    case LB_SETITEMDATA:
        if (!Valid(box, wParam)) return LB_ERR;
        box.rows[wParam].data = lParam;
        return LB_OKAY;
    case LB_GETTOPINDEX:
        return box.top;
    case LB_SETTOPINDEX:
        // An empty box accepts any index, because MaxTop is then 0. Otherwise the index must name
        // a row and is clamped so a full last page shows.
        if (!box.rows.empty() && !Valid(box, wParam)) return LB_ERR;
        box.top = std::min(static_cast<int>(wParam), MaxTop(handle, box));
        return LB_OKAY;
    case LB_GETITEMRECT: {
        // Also for rows scrolled out of view, above or below the client area.
        if (!Valid(box, wParam) || !lParam) return LB_ERR;
        RECT client{};
        GetClientRect(handle, &client);
        // Row 5 with top 3 and 16-pixel rows starts at y 32; rows above top get negative
        // coordinates.
        const int top = (static_cast<int>(wParam) - box.top) * RowHeight(handle);
        *reinterpret_cast<RECT*>(lParam) = RECT{0, top, client.right, top + RowHeight(handle)};
        return LB_OKAY;
    }
    case LB_GETCARETINDEX:
        return box.caret;
    case LB_SETCARETINDEX:
        if (!Valid(box, wParam)) return LB_ERR;
        // Moves only the caret; selection and anchor stay as they were.
        box.caret = static_cast<int>(wParam);
        return LB_OKAY;
    case WM_LBUTTONDOWN:
        return Press(handle, box, style, wParam, lParam);
    default:
        return ControlProcedure(handle, message, wParam, lParam);
    }
}

} // namespace win32_user
