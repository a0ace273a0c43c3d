// The pick modes: a left click adds the node under the cursor to the source or surface list, or puts it into the
// selected source entry; the mode stays until a right click, a leaving key or the rollup ends it.
#include "paint/pick_modes.h"

#include <algorithm>
#include <triobj.h>

#include "object/verdigo_tool_object.h"
#include "paint/mpainter_dlg_proc.h"
#include "paint/paint_hooks.h"
#include "paint/rollup_lists.h"
#include "plugin/param_block.h"

namespace {

// Each entry ties a mode's prompt to the rollup flag and check button it owns; EnterMode, ExitMode
// and RightClick drive that flag and button through it.
const PickModeTraits kSourceTraits = {_M("Pick source objects. LMB adds, RMB or any key exits."),
                                      &MPainterDlgProc::pickSrcActive, IDC_PICK_SOURCE};
const PickModeTraits kSurfaceTraits = {_M("Pick surface objects. LMB adds, RMB or any key exits."),
                                       &MPainterDlgProc::pickSurfActive, IDC_PICK_SURFACE};
const PickModeTraits kReplaceTraits = {
    _M("Replace mode: select Source entry, pick scene node. Repeat; RMB or Esc exits."),
    &MPainterDlgProc::pickReplaceActive, IDC_REPLACE_SOURCE};
// Listed so that EnterMode can set its own flag and clear the other two.
const PickModeTraits* const kAllTraits[] = {&kSourceTraits, &kSurfaceTraits, &kReplaceTraits};

const wchar_t* const kNoSourceRow = L"Select a Source-list entry first, then pick a replacement node.";
const wchar_t* const kReplacementRefused = L"Selected node is invalid or already present in the Source list.";

// True when the node's object reference is this scatter object itself; false with no owner.
bool IsOwnersNode(VerdigoToolObject* owner, INode* node)
{
    return owner && node->GetObjectRef() == static_cast<Object*>(owner);
}

// Any node but the scatter object's own may become a source.
BOOL SourceFilter(VerdigoToolObject* owner, INode* node)
{
    if (!node) return FALSE;
    // With no owner bound, any node passes.
    if (!owner) return TRUE;
    return IsOwnersNode(owner, node) ? FALSE : TRUE;
}

// Duplicates are found by handle with a linear search, so a node picked twice is listed once.
bool Holds(const std::vector<ULONG>& handles, ULONG handle)
{
    return std::find(handles.begin(), handles.end(), handle) != handles.end();
}

} // namespace

// One static mode of each kind; the rollup sets owner before it hands a mode to the host.
PickSrcMode pickSrcMode;
PickSurfMode pickSurfMode;
PickReplaceSrcMode pickReplaceSrcMode;

bool NodePickMode::IsActive() const
{
    // Activity is the rollup flag that this mode's traits point at: set in EnterMode, cleared in
    // ExitMode and RightClick.
    return painterDlgProc.*(traits_.flag);
}

// Stores the node the host picks through this mode's filter for the following Pick; with no
// interface or window, lastHit is cleared and no hit is reported.
BOOL NodePickMode::HitTest(IObjParam* ip, HWND hWnd, ViewExp*, IPoint2 m, int)
{
    lastHit = nullptr;
    if (!ip || !hWnd) return FALSE;
    lastHit = ip->PickNode(hWnd, m, GetFilter());
    return lastHit ? TRUE : FALSE;
}

INode* NodePickMode::TakePickedNode(ViewExp* vpt, bool filterClosestHit)
{
    INode* node = lastHit;
    lastHit = nullptr;
    if (!node && vpt) {
        // The viewport's closest hit was found without this mode's filter.
        INode* closest = vpt->GetClosestHit();
        if (closest && (!filterClosestHit || Filter(closest))) node = closest;
    }
    return node;
}

// Shared by ExitMode and RightClick: it drops the stored hit and removes the keyboard hook that
// EnterMode installed.
void NodePickMode::LeaveMode()
{
    lastHit = nullptr;
    RemoveKeyboardHook();
}

void NodePickMode::EnterMode(IObjParam* ip)
{
    lastHit = nullptr;
    ip->PushPrompt(traits_.prompt);
    // Sets this mode's flag and clears the others, so switching from one pick mode to another
    // leaves exactly one of these flags set.
    for (const PickModeTraits* traits : kAllTraits) painterDlgProc.*(traits->flag) = traits == &traits_;
    if (painterDlgProc.hPanel) {
        for (const PickModeTraits* traits : kAllTraits) {
            CheckDlgButton(painterDlgProc.hPanel, traits->button, traits == &traits_ ? BST_CHECKED : BST_UNCHECKED);
        }
    }
    InstallPickKeyboardHook(ip);
}

void NodePickMode::ExitMode(IObjParam* ip)
{
    LeaveMode();
    // Pops the prompt that EnterMode pushed.
    ip->PopPrompt();
    painterDlgProc.*(traits_.flag) = false;
    if (painterDlgProc.hPanel) CheckDlgButton(painterDlgProc.hPanel, traits_.button, BST_UNCHECKED);
}

BOOL NodePickMode::RightClick(IObjParam*, ViewExp*)
{
    // Clears the hook, flag and button as ExitMode does, but pops no prompt.
    LeaveMode();
    painterDlgProc.*(traits_.flag) = false;
    if (painterDlgProc.hPanel) CheckDlgButton(painterDlgProc.hPanel, traits_.button, BST_UNCHECKED);
    return TRUE;
}

PickSrcMode::PickSrcMode() : NodePickMode(kSourceTraits) {}

BOOL PickSrcMode::Filter(INode* node)
{
    return SourceFilter(owner, node);
}

BOOL NodePickMode::PickIntoList(ViewExp* vpt, std::vector<ULONG> VerdigoToolObject::*list,
                                void (*added)(VerdigoToolObject&), void (MPainterDlgProc::*refresh)())
{
    if (!owner) return FALSE;
    INode* node = TakePickedNode(vpt, true);
    if (!node) return FALSE;
    std::vector<ULONG>& handles = owner->*list;
    // A node already in the list changes nothing in the object, yet the list box and views still
    // refresh.
    if (!Holds(handles, node->GetHandle())) {
        handles.push_back(node->GetHandle());
        // added runs after the push, so it sees the new entry as the last one.
        added(*owner);
        owner->NotifyAndRedraw(true);
    }
    (painterDlgProc.*refresh)();
    RedrawHostViews();
    return FALSE;
}

BOOL PickSrcMode::Pick(IObjParam*, ViewExp* vpt)
{
    return PickIntoList(
        vpt, &VerdigoToolObject::sourceHandles,
        [](VerdigoToolObject& obj) { obj.ResetSourceBounds(static_cast<int>(obj.sourceHandles.size()) - 1); },
        &MPainterDlgProc::RefreshSourceList);
}

PickSurfMode::PickSurfMode() : NodePickMode(kSurfaceTraits) {}

// Only nodes that give a triangle mesh can become surfaces.
BOOL PickSurfMode::Filter(INode* node)
{
    if (!node || IsOwnersNode(owner, node)) return FALSE;
    // Evaluated at CurrentTime(), so the test follows what the node's stack yields at that time.
    const ObjectState& state = node->EvalWorldState(CurrentTime(), TRUE);
    return state.obj && state.obj->CanConvertToType(triObjectClassID) ? TRUE : FALSE;
}

BOOL PickSurfMode::Pick(IObjParam*, ViewExp* vpt)
{
    // A new surface only marks snapshotsDirty.
    return PickIntoList(
        vpt, &VerdigoToolObject::surfaceHandles, [](VerdigoToolObject& obj) { obj.snapshotsDirty = true; },
        &MPainterDlgProc::RefreshSurfaceList);
}

PickReplaceSrcMode::PickReplaceSrcMode() : NodePickMode(kReplaceTraits) {}

BOOL PickReplaceSrcMode::HitTest(IObjParam* ip, HWND hWnd, ViewExp* vpt, IPoint2 m, int flags)
{
    // With no owner, no node is stored for a pick.
    if (!owner) {
        lastHit = nullptr;
        return FALSE;
    }
    return NodePickMode::HitTest(ip, hWnd, vpt, m, flags);
}

BOOL PickReplaceSrcMode::Filter(INode* node)
{
    return SourceFilter(owner, node);
}

BOOL PickReplaceSrcMode::Pick(IObjParam*, ViewExp* vpt)
{
    if (!owner) return FALSE;
    const HWND panel = painterDlgProc.hPanel;
    const HWND list = panel ? GetDlgItem(panel, IDC_SOURCE_LIST) : nullptr;
    // The slot of the selected row, or -1 when the panel or list box is missing.
    const int slot = list ? ChosenSourceSlot(list) : -1;
    // A slot past the list's end is refused like no selection: with two sources, slot 2 shows the
    // message.
    if (slot < 0 || slot >= static_cast<int>(owner->sourceHandles.size())) {
        ShowRollupMessage(panel, kNoSourceRow, kRefusalBox);
        lastHit = nullptr;
        return FALSE;
    }
    // Unfiltered, so that a click on the scatter object itself is refused with a message, not silently ignored.
    INode* node = TakePickedNode(vpt, false);
    if (!node) return FALSE;
    // A refused replacement shows a message, but the list is refreshed and reselected either way.
    if (!owner->ReplaceSource(slot, node)) ShowRollupMessage(panel, kReplacementRefused, kRefusalBox);
    painterDlgProc.RefreshSourceList();
    if (painterDlgProc.hPanel && GetDlgItem(painterDlgProc.hPanel, IDC_SOURCE_LIST)) {
        // After the refresh the replaced slot's row is selected again, ready for the next pick.
        SelectRowOfSlot(GetDlgItem(painterDlgProc.hPanel, IDC_SOURCE_LIST), slot);
    }
    if (GetCOREInterface()) RedrawHostViews();
    return FALSE;
}

void DetachPickModes(VerdigoToolObject* obj)
{
    NodePickMode* const modes[] = {&pickSrcMode, &pickSurfMode, &pickReplaceSrcMode};
    for (NodePickMode* mode : modes) {
        if (mode->owner != obj) continue;
        Interface* core = GetCOREInterface();
        // Only a mode the rollup marks active is cleared through the host; owner and lastHit are
        // dropped either way.
        if (mode->IsActive() && core) core->ClearPickMode();
        mode->owner = nullptr;
        mode->lastHit = nullptr;
    }
}
