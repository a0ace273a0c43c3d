#pragma once
// The graphics window of a viewport: the surface objects draw into. The host implements it.
#include <windows.h>

class GraphicsWindow {
public:
    virtual ~GraphicsWindow() = default;
    // The viewport's window: its client area is what the viewport shows.
    virtual HWND getHWnd() = 0;
};
