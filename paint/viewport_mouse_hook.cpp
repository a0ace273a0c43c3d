// The viewport mouse hook: mouse moves and button presses over the active viewport become calls of the paint mouse
// state machine while a paint mode runs. Left and right presses there are swallowed; everything else goes on.
#include <gfx.h>
#include <viewexp.h>

#include "object/verdigo_tool_object.h"
#include "paint/paint_command_mode.h"
#include "paint/paint_hooks.h"

namespace {

// The window of the active viewport, or null when there is none that lives and has a window.
HWND ActiveViewportWindow()
{
    Interface* core = GetCOREInterface();
    if (!core) return nullptr;
    ViewExp& view = core->GetActiveViewExp();
    if (!view.IsAlive()) return nullptr;
    GraphicsWindow* gw = view.getGW();
    return gw ? gw->getHWnd() : nullptr;
}

// The mouse flags from the physical state of the buttons and keys now.
int PhysicalMouseFlags()
{
    const auto down = [](int key) { return GetAsyncKeyState(key) < 0; };
    int flags = 0;
    if (down(VK_LBUTTON)) flags |= MOUSE_LBUTTON;
    if (down(VK_RBUTTON)) flags |= MOUSE_RBUTTON;
    if (down(VK_MBUTTON)) flags |= MOUSE_MBUTTON;
    if (down(VK_SHIFT)) flags |= MOUSE_SHIFT;
    if (down(VK_CONTROL)) flags |= MOUSE_CTRL;
    if (down(VK_MENU)) flags |= MOUSE_ALT;
    return flags;
}

bool IsPaintMessage(WPARAM message)
{
    return message == WM_MOUSEMOVE || message == WM_LBUTTONDOWN || message == WM_LBUTTONUP ||
           message == WM_RBUTTONDOWN;
}

} // namespace

LRESULT CALLBACK ViewportMouseHookProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    const HHOOK self = paintHooks.viewportMouseHook;
    VerdigoToolObject* object = paintHooks.viewportMouseHookObject;
    if (nCode != HC_ACTION || !object || !object->painting || !object->paintCommandMode || !IsPaintMessage(wParam) ||
        !lParam) {
        return CallNextHookEx(self, nCode, wParam, lParam);
    }
    const HWND viewport = ActiveViewportWindow();
    if (!viewport) return CallNextHookEx(self, nCode, wParam, lParam);
    const auto* record = reinterpret_cast<const MOUSEHOOKSTRUCT*>(lParam);
    const HWND target = record->hwnd ? record->hwnd : WindowFromPoint(record->pt);
    if (target != viewport && (!target || !IsChild(viewport, target))) {
        return CallNextHookEx(self, nCode, wParam, lParam);
    }
    POINT client = record->pt;
    ScreenToClient(viewport, &client);
    const IPoint2 m(client.x, client.y);
    int flags = PhysicalMouseFlags();
    MouseCallBack& mouse = object->paintCommandMode->mouseProc;

    switch (wParam) {
    case WM_MOUSEMOVE:
        mouse.proc(viewport, (flags & MOUSE_LBUTTON) ? MOUSE_MOVE : MOUSE_FREEMOVE, 0, flags, m);
        return CallNextHookEx(self, nCode, wParam, lParam);
    case WM_LBUTTONDOWN:
        mouse.proc(viewport, MOUSE_POINT, 0, flags | MOUSE_LBUTTON, m);
        return 1;
    case WM_LBUTTONUP:
        flags &= ~MOUSE_LBUTTON;
        mouse.proc(viewport, MOUSE_MOVE, 0, flags, m);
        return CallNextHookEx(self, nCode, wParam, lParam);
    default:
        // A right press leaves the mode, which removes this hook while it runs.
        mouse.proc(viewport, MOUSE_PROPCLICK, 0, flags, m);
        return 1;
    }
}
