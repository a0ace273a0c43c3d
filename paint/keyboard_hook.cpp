// The keyboard hook: any key but a modifier leaves the running paint or pick mode, unless it is typed into the
// rollup or an edit control; Esc always leaves. Releasing Shift in Single mode ends the line chain.
#include <cwchar>

#include "object/verdigo_tool_object.h"
#include "paint/mpainter_dlg_proc.h"
#include "paint/paint_command_mode.h"
#include "paint/paint_hooks.h"

namespace {

// Bit 31 of a keystroke's flags (the low 32 bits of lParam): the key goes up.
const DWORD kKeyReleaseBit = 0x80000000u;
// GetClassNameW's buffer: zero-filled, its length given as one character less than it holds.
const int kClassNameChars = 64;
const wchar_t* const kTypingClasses[] = {L"CustEdit", L"CustEditFlat", L"Edit", L"SpinnerControl"};

bool IsShift(WPARAM key)
{
    return key == VK_SHIFT || key == VK_LSHIFT || key == VK_RSHIFT;
}

bool IsModifier(WPARAM key)
{
    switch (key) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_LSHIFT:
    case VK_RSHIFT:
    case VK_LCONTROL:
    case VK_RCONTROL:
    case VK_LMENU:
    case VK_RMENU:
        return true;
    default:
        return false;
    }
}

bool IsTypingControl(HWND window)
{
    wchar_t className[kClassNameChars] = {};
    GetClassNameW(window, className, kClassNameChars - 1);
    for (const wchar_t* typing : kTypingClasses) {
        if (_wcsicmp(className, typing) == 0) return true;
    }
    return false;
}

// Whether a pressed key leaves the mode, by where the keyboard focus is.
bool KeyLeaves(WPARAM key)
{
    const HWND focus = GetFocus();
    if (!focus) return true;
    if (key == VK_ESCAPE) return true;
    const HWND panel = painterDlgProc.hPanel;
    if (panel && (focus == panel || IsChild(panel, focus))) return false;
    return !IsTypingControl(focus);
}

void RedrawViews(Interface* core)
{
    core->RedrawViews(core->GetTime(), REDRAW_NORMAL, nullptr);
}

// Removes the keyboard hook first, then ends what it was installed for.
void LeaveMode()
{
    const bool wasPick = paintHooks.keyboardHookIsPick;
    IObjParam* ip = paintHooks.keyboardHookIp;
    VerdigoToolObject* object = paintHooks.keyboardHookObject;
    RemoveKeyboardHook();
    if (wasPick && ip) {
        ip->ClearPickMode();
        RedrawViews(ip);
    }
    if (object) {
        object->StopPaint();
        if (Interface* core = GetCOREInterface()) RedrawViews(core);
    }
}

void EndLineChainOnShiftRelease(WPARAM key)
{
    VerdigoToolObject* object = paintHooks.keyboardHookObject;
    if (object && object->painting && object->singleMode && IsShift(key) && object->paintCommandMode) {
        object->paintCommandMode->mouseProc.ResetState();
    }
}

} // namespace

LRESULT CALLBACK KeyboardHookProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    const HHOOK self = paintHooks.keyboardHook;
    if (nCode != HC_ACTION) return CallNextHookEx(self, nCode, wParam, lParam);
    if (static_cast<DWORD>(lParam) & kKeyReleaseBit) {
        EndLineChainOnShiftRelease(wParam);
    } else if (!IsModifier(wParam) && KeyLeaves(wParam)) {
        LeaveMode();
    }
    // Never swallowed: the key that leaves a mode reaches the host too.
    return CallNextHookEx(self, nCode, wParam, lParam);
}
