#pragma once
// The host's windows: a main frame holding the command panel (left) and the viewports (right of it, side by side).
// While no object's rollup is open, the panel shows a rollup stand-in with an edit control of the host's custom
// edit class, so that input aimed at a rollup has somewhere to go.
#include <windows.h>

namespace verdigo::host {

extern const wchar_t* const kCustomEditClass;

class HostWindows {
public:
    HostWindows();
    ~HostWindows();
    HostWindows(const HostWindows&) = delete;
    HostWindows& operator=(const HostWindows&) = delete;

    HWND Frame() const { return frame_; }
    HWND CommandPanel() const { return panel_; }
    HWND RollupStandIn() const { return rollup_; }
    HWND RollupEdit() const { return rollupEdit_; }
    // Where the next viewport goes in the frame's client area.
    POINT NextViewportOrigin(int width);

private:
    HWND frame_ = nullptr;
    HWND panel_ = nullptr;
    HWND rollup_ = nullptr;
    HWND rollupEdit_ = nullptr;
    int viewportsRight_;
};

// Takes and dispatches every message that waits in the calling thread's queue, as the host's UI loop does between
// two pieces of input; returns how many it dispatched (input that a hook discards is not among them).
int PumpMessages();

} // namespace verdigo::host
