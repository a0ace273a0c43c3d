/*
 * Keeps at most one pick mode running and routes viewport mouse messages to it. A mode ends
 * through Clear, through Set, or when its Pick or RightClick returns TRUE.
 */
#include "ui/pick_mode_driver.h"

#include "viewport/host_viewport.h"

namespace verdigo::host {

void PickModeDriver::Set(PickModeCallback* mode)
{
    Clear();
    mode_ = mode;
    if (mode_) mode_->EnterMode(&ip_);
}

void PickModeDriver::Clear()
{
    PickModeCallback* ending = mode_;
    // Cleared before ExitMode runs, so a Clear reached again from inside ExitMode finds nothing to
    // end.
    mode_ = nullptr;
    if (ending) ending->ExitMode(&ip_);
}

void PickModeDriver::OnViewportMouse(HostViewport& viewport, UINT message, IPoint2 point)
{
    PickModeCallback* mode = mode_;
    if (!mode) return;
    switch (message) {
    case WM_MOUSEMOVE:
        mode->HitTest(&ip_, viewport.Window(), &viewport, point, 0);
        break;
    case WM_LBUTTONDOWN:
        mode->HitTest(&ip_, viewport.Window(), &viewport, point, 0);
        // Pick may itself have set another mode; only a mode that is still running is ended.
        if (mode->Pick(&ip_, &viewport) && mode_ == mode) Clear();
        break;
    case WM_RBUTTONDOWN:
        if (mode->RightClick(&ip_, &viewport) && mode_ == mode) Clear();
        break;
    default:
        break;
    }
}

} // namespace verdigo::host
