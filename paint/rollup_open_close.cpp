// Opening and closing the object's rollup: the host's BeginEditParams and EndEditParams.
#include "object/verdigo_tool_object.h"
#include "paint/mpainter_dlg_proc.h"
#include "paint/paint_hooks.h"
#include "plugin/class_desc.h"
#include "plugin/debug_log.h"

void VerdigoToolObject::BeginEditParams(IObjParam* editIp, ULONG flags, Animatable* prev)
{
    DebugLog(">>> BeginEditParams() this=%p ip=%p flags=%u prev=%p", static_cast<void*>(this),
             static_cast<void*>(editIp), static_cast<unsigned>(flags), static_cast<void*>(prev));
    // ip and theObj are set before the descriptor builds the rollup. hPanel is nulled so that the
    // value logged afterwards is the one set during the descriptor's call.
    ip = editIp;
    painterDlgProc.theObj = this;
    painterDlgProc.hPanel = nullptr;
    DebugLog("    calling ClassDesc2::BeginEditParams...");
    mpainterClassDesc.BeginEditParams(editIp, this, flags, prev);
    DebugLog("<<< BeginEditParams done, hPanel=%p", static_cast<void*>(painterDlgProc.hPanel));
}

void VerdigoToolObject::EndEditParams(IObjParam* editIp, ULONG flags, Animatable* next)
{
    DebugLog(">>> EndEditParams() this=%p flags=%u", static_cast<void*>(this), static_cast<unsigned>(flags));
    // Painting stops and both hooks are removed before the rollup goes, since the hooks act on the
    // object they were installed for.
    if (painting) StopPaint();
    RemoveKeyboardHook();
    RemoveWheelHook();
    // A pick mode of this rollup must not outlive it: it would go on editing an object nobody edits.
    const bool picking = painterDlgProc.pickSrcActive || painterDlgProc.pickSurfActive ||
                         painterDlgProc.pickReplaceActive;
    if (picking && ip) ip->ClearPickMode();
    mpainterClassDesc.EndEditParams(editIp, this, flags, next);
    painterDlgProc.pickSrcActive = false;
    painterDlgProc.pickSurfActive = false;
    painterDlgProc.pickReplaceActive = false;
    // theObj and hPanel are cleared last; the refresh, count and spinner methods check them and
    // then do nothing until the next BeginEditParams.
    painterDlgProc.theObj = nullptr;
    painterDlgProc.hPanel = nullptr;
    ip = nullptr;
    DebugLog("<<< EndEditParams done");
}
