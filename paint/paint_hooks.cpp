/*
 * Installs and removes the three Windows hooks (keyboard, wheel, viewport mouse) held in the
 * shared paintHooks set, together with the object or interface each hook procedure acts on. Each
 * hook is set for the calling thread only, with no module handle. Installing into a slot first
 * removes that slot's earlier hook. The pick and paint keyboard flavours share one slot and differ
 * only in their companion pointers and the pick flag.
 */
#include "paint_hooks.h"

PaintHookSet paintHooks;

namespace {

void RemoveHook(HHOOK& slot)
{
    if (slot) UnhookWindowsHookEx(slot);
    slot = nullptr;
}

// A slot never holds two hooks: the earlier one goes first. A failed installation leaves the slot empty.
void ReplaceHook(HHOOK& slot, int hookType, HOOKPROC procedure)
{
    RemoveHook(slot);
    slot = SetWindowsHookExW(hookType, procedure, nullptr, GetCurrentThreadId());
}

// The companions are written before the hook goes in, so the procedure finds them set from its
// first call.
void InstallKeyboardHook(IObjParam* ip, VerdigoToolObject* obj, bool isPick)
{
    paintHooks.keyboardHookIp = ip;
    paintHooks.keyboardHookObject = obj;
    paintHooks.keyboardHookIsPick = isPick;
    ReplaceHook(paintHooks.keyboardHook, WH_KEYBOARD, KeyboardHookProc);
}

} // namespace

void InstallPickKeyboardHook(IObjParam* ip)
{
    InstallKeyboardHook(ip, nullptr, true);
}

void InstallPaintKeyboardHook(IObjParam* ip, VerdigoToolObject* obj)
{
    InstallKeyboardHook(ip, obj, false);
}

void InstallWheelHook(VerdigoToolObject* obj)
{
    paintHooks.wheelHookObject = obj;
    ReplaceHook(paintHooks.wheelHook, WH_MOUSE, WheelHookProc);
}

void InstallViewportMouseHook(VerdigoToolObject* obj)
{
    paintHooks.viewportMouseHookObject = obj;
    ReplaceHook(paintHooks.viewportMouseHook, WH_MOUSE, ViewportMouseHookProc);
}

// The companions are cleared even when no hook was installed, so a stale object or interface never
// outlives the slot.
void RemoveKeyboardHook()
{
    RemoveHook(paintHooks.keyboardHook);
    paintHooks.keyboardHookIp = nullptr;
    paintHooks.keyboardHookObject = nullptr;
    paintHooks.keyboardHookIsPick = false;
}

void RemoveWheelHook()
{
    RemoveHook(paintHooks.wheelHook);
    paintHooks.wheelHookObject = nullptr;
}

void RemoveViewportMouseHook()
{
    RemoveHook(paintHooks.viewportMouseHook);
    paintHooks.viewportMouseHookObject = nullptr;
}
