#include "ui/command_panel.h"

#include <algorithm>

namespace verdigo::host {

void CommandPanel::Edit(INode* node)
{
    // Returns before any EndEditParams is called, so editing the same node again keeps its pages.
    if (node == editedNode_) return;
    Animatable* next = node ? node->GetObjectRef() : nullptr;
    Animatable* previous = edited_;
    // The old object ends first and is told which object comes next; the new one then begins and
    // is told which came before.
    if (previous) previous->EndEditParams(&ip_, END_EDIT_REMOVEUI, next);
    editedNode_ = node;
    edited_ = next;
    if (next) next->BeginEditParams(&ip_, 0, previous);
}

HWND CommandPanel::AddRollupPage(HINSTANCE instance, const MCHAR* dlgTemplate, DLGPROC procedure, LPARAM param)
{
    const HWND page = CreateDialogParamW(instance, dlgTemplate, windows_.CommandPanel(), procedure, param);
    if (!page) return nullptr;
    // The new page goes below all current pages: its top is the sum of their heights, so pages 120
    // and 80 tall put it at 200.
    int top = 0;
    for (HWND above : pages_) {
        RECT rect{};
        GetWindowRect(above, &rect);
        top += rect.bottom - rect.top;
    }
    RECT rect{};
    GetWindowRect(page, &rect);
    MoveWindow(page, 0, top, rect.right - rect.left, rect.bottom - rect.top, FALSE);
    pages_.push_back(page);
    ShowStandInUnlessPages();
    return page;
}

void CommandPanel::DeleteRollupPage(HWND page)
{
    const auto found = std::find(pages_.begin(), pages_.end(), page);
    // A page this panel did not add is left alone.
    if (found == pages_.end()) return;
    pages_.erase(found);
    DestroyWindow(page);
    ShowStandInUnlessPages();
}

void CommandPanel::ShowStandInUnlessPages()
{
    ShowWindow(windows_.RollupStandIn(), pages_.empty() ? SW_SHOW : SW_HIDE);
}

} // namespace verdigo::host
