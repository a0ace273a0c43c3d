// The hardware side of input: the host plays the mouse and keyboard drivers through these calls.
#include <win32_host.h>
#include <windows.h>

#include <mutex>

#include "double_click.h"
#include "input_state.h"
#include "message_queue.h"
#include "window_registry.h"

namespace win32_user {

namespace {

// One event at a time, as the system takes hardware input: its time, key state, pairing and place in the queue
// belong together, whichever thread injects it. Taken before the queue's own lock, never after it.
std::mutex inputMutex;
// The input clock: each event moves it on by the step, so that the host decides how quick its input is.
const DWORD kDefaultInputTimeStep = 1000;
DWORD inputTime = 0;
DWORD inputTimeStep = kDefaultInputTimeStep;

DWORD NextMessageTime()
{
    inputTime += inputTimeStep;
    return inputTime;
}

// The button that a mouse message presses (down) or releases, or 0.
UINT ButtonOf(UINT message, bool& down)
{
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
        down = true;
        return VK_LBUTTON;
    case WM_LBUTTONUP:
    case WM_NCLBUTTONUP:
        down = false;
        return VK_LBUTTON;
    case WM_RBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
        down = true;
        return VK_RBUTTON;
    case WM_RBUTTONUP:
    case WM_NCRBUTTONUP:
        down = false;
        return VK_RBUTTON;
    case WM_MBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
        down = true;
        return VK_MBUTTON;
    case WM_MBUTTONUP:
    case WM_NCMBUTTONUP:
        down = false;
        return VK_MBUTTON;
    default:
        return 0;
    }
}

WORD MouseKeyFlags()
{
    const KeyStates keys = PhysicalKeys();
    const auto down = [&keys](UINT key) { return (keys[key] & 0x80) != 0; };
    return static_cast<WORD>((down(VK_LBUTTON) ? MK_LBUTTON : 0) | (down(VK_RBUTTON) ? MK_RBUTTON : 0) |
                             (down(VK_MBUTTON) ? MK_MBUTTON : 0) | (down(VK_SHIFT) ? MK_SHIFT : 0) |
                             (down(VK_CONTROL) ? MK_CONTROL : 0));
}

bool IsNonClient(UINT message)
{
    return message >= WM_NCMOUSEMOVE && message <= WM_NCMBUTTONUP;
}

// Double clicks in the client area come from the system's pairing of presses, never from the hardware.
bool IsClientDoubleClick(UINT message)
{
    return message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK || message == WM_MBUTTONDBLCLK;
}

// Windows names Shift, Ctrl and Alt by their generic keys in key messages; the side shows in the key state only.
UINT MessageKey(UINT virtualKey)
{
    return virtualKey >= VK_LSHIFT && virtualKey <= VK_RMENU ? VK_SHIFT + (virtualKey - VK_LSHIFT) / 2 : virtualKey;
}

bool IsKeyRelease(UINT message)
{
    return message == WM_KEYUP || message == WM_SYSKEYUP;
}

} // namespace

} // namespace win32_user

using namespace win32_user;

WINBASEAPI BOOL Win32InjectMouse(UINT message, POINT screenPoint, short wheelDelta)
{
    const bool client = message >= WM_MOUSEFIRST && message <= WM_MOUSELAST;
    if ((!client && !IsNonClient(message)) || IsClientDoubleClick(message)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard<std::mutex> lock(inputMutex);
    const DWORD time = NextMessageTime();
    SetCursor(screenPoint);
    bool down = false;
    if (const UINT button = ButtonOf(message, down)) SetPhysicalKey(button, down);

    // A window holding the capture takes every client message; the rest go to the window under the point.
    const HWND target = client && GetCapture() ? GetCapture() : WindowFromPoint(screenPoint);
    const Window* window = FindWindowRecord(target);
    if (!window) return FALSE;
    QueuedMessage queued;
    queued.input = true;
    queued.keys = PhysicalKeys();
    queued.hitTest = client ? HTCLIENT : HTCAPTION;
    queued.msg = MSG{target, PairPress(message, target, time, screenPoint, MouseKeyFlags()), 0, 0, time, screenPoint};
    if (message == WM_MOUSEWHEEL) {
        queued.mouseData = static_cast<DWORD>(static_cast<WORD>(wheelDelta)) << 16;
        queued.msg.wParam = MAKEWPARAM(MouseKeyFlags(), static_cast<WORD>(wheelDelta));
        queued.msg.lParam = MAKELPARAM(screenPoint.x, screenPoint.y);
    } else if (client) {
        POINT inside = screenPoint;
        ScreenToClient(target, &inside);
        queued.msg.wParam = MouseKeyFlags();
        queued.msg.lParam = MAKELPARAM(inside.x, inside.y);
    } else {
        queued.msg.wParam = HTCAPTION;
        queued.msg.lParam = MAKELPARAM(screenPoint.x, screenPoint.y);
    }
    Enqueue(window->thread, queued);
    return TRUE;
}

WINBASEAPI BOOL Win32InjectKey(UINT message, UINT virtualKey)
{
    if (message != WM_KEYDOWN && message != WM_KEYUP && message != WM_SYSKEYDOWN && message != WM_SYSKEYUP) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard<std::mutex> lock(inputMutex);
    const bool release = IsKeyRelease(message);
    const bool wasDown = PhysicalKeyDown(virtualKey);
    SetPhysicalKey(virtualKey, !release);

    // Keystroke flags: repeat count 1, the context bit while Alt is down, the previous state, the transition.
    LPARAM flags = 1;
    if (PhysicalKeyDown(VK_MENU)) flags |= 1L << 29;
    if (wasDown || release) flags |= 1L << 30;
    if (release) flags |= static_cast<LPARAM>(1u) << 31;

    const HWND focus = GetFocus();
    const Window* window = FindWindowRecord(focus);
    QueuedMessage queued;
    queued.input = true;
    queued.keys = PhysicalKeys();
    queued.msg = MSG{focus, message, MessageKey(virtualKey), flags, NextMessageTime(), Cursor()};
    Enqueue(window ? window->thread : GetCurrentThreadId(), queued);
    return TRUE;
}

WINBASEAPI DWORD Win32SetInputTimeStep(DWORD milliseconds)
{
    std::lock_guard<std::mutex> lock(inputMutex);
    const DWORD before = inputTimeStep;
    inputTimeStep = milliseconds;
    return before;
}
