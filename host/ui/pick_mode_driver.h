#pragma once
// The running pick mode, and the viewport input it receives: a move hit-tests, a left press hit-tests and picks
// (TRUE ends the mode), a right press is the mode's right click (TRUE ends the mode). At most one mode runs; a
// new one ends the old one first, and every end calls the mode's ExitMode exactly once.
#include <max.h>

namespace verdigo::host {

class HostViewport;

class PickModeDriver {
public:
    explicit PickModeDriver(IObjParam& ip) : ip_(ip) {}
    PickModeDriver(const PickModeDriver&) = delete;
    PickModeDriver& operator=(const PickModeDriver&) = delete;

    void Set(PickModeCallback* mode);
    void Clear();
    PickModeCallback* Running() const { return mode_; }
    // A mouse message that reached the viewport's window, at a point of its client area.
    void OnViewportMouse(HostViewport& viewport, UINT message, IPoint2 point);

private:
    IObjParam& ip_;
    PickModeCallback* mode_ = nullptr;
};

} // namespace verdigo::host
