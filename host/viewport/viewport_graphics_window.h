#pragma once
// A viewport's graphics window: so far only the window it shows in.
#include <gfx.h>

namespace verdigo::host {

class ViewportGraphicsWindow : public GraphicsWindow {
public:
    explicit ViewportGraphicsWindow(HWND window) : window_(window) {}
    HWND getHWnd() override { return window_; }

private:
    HWND window_;
};

} // namespace verdigo::host
