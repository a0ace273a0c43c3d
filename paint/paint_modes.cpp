// Entering, switching and leaving the Brush, Single and Erase paint modes. The host's command-mode stack is not
// used: while a mode runs, the hooks of paint_hooks.h feed the viewport input to the object.
#include "object/verdigo_tool_object.h"
#include "paint/mpainter_dlg_proc.h"
#include "paint/paint_command_mode.h"
#include "paint/paint_hooks.h"
#include "plugin/debug_log.h"

namespace {

struct PaintModeText {
    const MCHAR* prompt;
    const char* freshStartLine;
    const char* inPlaceLine;
};

const PaintModeText kBrushText = {
    _M("Verdigo Tool Brush: LMB=Paint  Alt+Wheel=Radius  Ctrl+Wheel=Spacing  Shift+Wheel=Pressure  RMB/key=Exit"),
    "  StartPaint: fresh start", "  StartPaint: in-place switch to Brush"};
const PaintModeText kSingleText = {
    _M("Verdigo Tool Single: LMB=Place  Shift+LMB=Line chain  Alt+Wheel=Radius  Ctrl+Wheel=Spacing  "
       "Shift+Wheel=Pressure  RMB/key=Exit"),
    "  StartSingle: fresh start", "  StartSingle: in-place switch to Single"};
const PaintModeText kEraseText = {
    _M("Verdigo Tool Erase: LMB=Erase  Alt+Wheel=Radius  Ctrl+Wheel=Spacing  Shift+Wheel=Pressure  RMB/key=Exit"),
    "  StartErase: fresh start", "  StartErase: in-place switch to Erase"};

const Point3 kUp(0.0f, 0.0f, 1.0f);

} // namespace

void VerdigoToolObject::StartPaint()
{
    StartPaintMode(PaintMode::Brush);
}

void VerdigoToolObject::StartSingle()
{
    StartPaintMode(PaintMode::Single);
}

void VerdigoToolObject::StartErase()
{
    StartPaintMode(PaintMode::Erase);
}

void VerdigoToolObject::StartPaintMode(PaintMode mode)
{
    if (!paintCommandMode) return;
    Interface* core = GetCOREInterface();
    if (!core) return;
    const PaintModeText& text =
        mode == PaintMode::Single ? kSingleText : (mode == PaintMode::Erase ? kEraseText : kBrushText);
    const TimeValue t = core->GetTime();
    painterDlgProc.CommitAllSpinners(t);
    singleMode = mode == PaintMode::Single;
    brushVisible = true;
    eraseMode = mode == PaintMode::Erase;
    onSurf = false;

    const bool inPlace = painting;
    // The hooks are process-wide: another object that still paints through them stops before they move here.
    if (!inPlace) {
        for (VerdigoToolObject* other : {paintHooks.viewportMouseHookObject, paintHooks.keyboardHookObject,
                                         paintHooks.wheelHookObject}) {
            if (other && other != this && other->painting) other->StopPaint();
        }
    }
    painting = true;
    brushNormal = kUp;
    paintCommandMode->mouseProc.ResetState();
    RebuildSpatialGrid();
    UpdateSurfaceSnapshots(t);
    if (inPlace) {
        // The viewport mouse hook of the fresh start stays; the previous mode's prompt gives way to this one's.
        core->PopPrompt();
        core->PushPrompt(text.prompt);
    } else {
        InstallViewportMouseHook(this);
        core->PushPrompt(text.prompt);
    }
    InstallPaintKeyboardHook(ip, this);
    InstallWheelHook(this);
    painterDlgProc.SyncModeButtons();
    if (inPlace) core->RedrawViews(core->GetTime(), REDRAW_NORMAL, nullptr);
    DebugLog("%s", inPlace ? text.inPlaceLine : text.freshStartLine);
}

void VerdigoToolObject::StopPaint()
{
    if (!painting) return;
    DebugLog("  StopPaint");
    painting = false;
    singleMode = false;
    onSurf = false;
    brushVisible = false;
    eraseMode = false;
    if (paintCommandMode) paintCommandMode->mouseProc.ResetState();
    RemoveKeyboardHook();
    RemoveWheelHook();
    RemoveViewportMouseHook();
    if (Interface* core = GetCOREInterface()) {
        core->PopPrompt();
        core->RedrawViews(core->GetTime(), REDRAW_NORMAL, nullptr);
    }
    painterDlgProc.SyncModeButtons();
    NotifyAndRedraw(true);
}
