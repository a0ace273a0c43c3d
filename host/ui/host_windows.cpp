#include "ui/host_windows.h"

#include <custcont.h>
#include <maxsdk_host.h>

#include <initializer_list>

namespace verdigo::host {

const wchar_t* const kCustomEditClass = CUSTEDIT_CLASS_NAME;

namespace {

const wchar_t* const kFrameClass = L"VerdigoHostFrame";
const wchar_t* const kPanelClass = L"VerdigoCommandPanel";
const wchar_t* const kRollupClass = L"VerdigoRollup";
const int kFrameWidth = 16384;
const int kFrameHeight = 4096;
const int kPanelWidth = 240;
const int kPanelHeight = 1000;
const int kRollupHeight = 600;
const int kEditId = 1000;

void RegisterHostClasses()
{
    // The static local runs the lambda only on the first call, so later HostWindows objects reuse
    // the registered classes.
    static const bool registered = [] {
        RegisterCustomControlClasses();
        for (const wchar_t* name : {kFrameClass, kPanelClass, kRollupClass}) {
            WNDCLASSW windowClass{};
            windowClass.lpfnWndProc = DefWindowProcW;
            windowClass.lpszClassName = name;
            RegisterClassW(&windowClass);
        }
        return true;
    }();
    (void)registered;
}

HWND Child(const wchar_t* className, HWND parent, int x, int y, int width, int height, int id = 0)
{
    return CreateWindowExW(0, className, L"", WS_CHILD | WS_VISIBLE, x, y, width, height, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
}

} // namespace

// Viewports start at the panel's right edge, x = 240.
HostWindows::HostWindows() : viewportsRight_(kPanelWidth)
{
    RegisterHostClasses();
    frame_ = CreateWindowExW(0, kFrameClass, L"Verdigo Host", WS_VISIBLE, 0, 0, kFrameWidth, kFrameHeight, nullptr,
                             nullptr, nullptr, nullptr);
    panel_ = Child(kPanelClass, frame_, 0, 0, kPanelWidth, kPanelHeight);
    rollup_ = Child(kRollupClass, panel_, 0, 0, kPanelWidth, kRollupHeight);
    rollupEdit_ = Child(kCustomEditClass, rollup_, 10, 10, 100, 20, kEditId);
}

HostWindows::~HostWindows()
{
    // Destroying the frame also destroys its child windows.
    DestroyWindow(frame_);
}

POINT HostWindows::NextViewportOrigin(int width)
{
    // Each call hands out the current right edge and then moves it on by the width: two 400-wide
    // viewports land at x 240 and 640.
    const POINT origin{viewportsRight_, 0};
    viewportsRight_ += width;
    return origin;
}

int PumpMessages()
{
    int dispatched = 0;
    MSG msg;
    // PM_REMOVE takes each message off the queue. The loop ends as soon as the queue is empty and
    // does not wait for more.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
        ++dispatched;
    }
    return dispatched;
}

} // namespace verdigo::host
