// The viewport's window: created with the viewport, it records the messages that reach it, asks for activation
// when pressed and passes the mouse input on to the host's modes.
#include <map>

#include "viewport/host_viewport.h"

namespace verdigo::host {

const wchar_t* const kViewportWindowClass = L"VerdigoViewport";

namespace {

// A static map from window handle to viewport, shared by every viewport and built on first use.
std::map<HWND, HostViewport*>& ViewportsByWindow()
{
    static std::map<HWND, HostViewport*> viewports;
    return viewports;
}

bool IsPress(UINT message)
{
    return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN;
}

} // namespace

LRESULT CALLBACK HostViewport::WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const auto found = ViewportsByWindow().find(window);
    // Messages that arrive before RegisterViewportWindow, such as those sent during
    // CreateWindowExW, find no viewport and get only default handling.
    if (found == ViewportsByWindow().end()) return DefWindowProcW(window, message, wParam, lParam);
    HostViewport& viewport = *found->second;
    viewport.received_.push_back(message);
    if (IsPress(message)) {
        // Focus moves to the pressed window before activation, so keyboard input goes to the
        // viewport just pressed.
        SetFocus(window);
        if (viewport.activationRequest_) viewport.activationRequest_(viewport);
    }
    if ((message == WM_MOUSEMOVE || IsPress(message)) && viewport.mouseInput_) {
        // GET_X_LPARAM and GET_Y_LPARAM keep negative coordinates signed, unlike LOWORD and
        // HIWORD.
        viewport.mouseInput_(viewport, message, IPoint2(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND HostViewport::CreateViewportWindow(const Camera& camera, HWND parent, POINT origin)
{
    // The static initializer registers the class once per process, on the first window's creation.
    static const bool registered = [] {
        WNDCLASSW windowClass{};
        windowClass.style = CS_DBLCLKS;
        windowClass.lpfnWndProc = WindowProcedure;
        windowClass.lpszClassName = kViewportWindowClass;
        return RegisterClassW(&windowClass) != 0;
    }();
    (void)registered;
    // Without a parent the window is top-level rather than a child.
    const DWORD style = WS_VISIBLE | (parent ? WS_CHILD : 0);
    return CreateWindowExW(0, kViewportWindowClass, L"Viewport", style, origin.x, origin.y, camera.width,
                           camera.height, parent, nullptr, nullptr, nullptr);
}

void HostViewport::RegisterViewportWindow()
{
    ViewportsByWindow()[window_] = this;
}

HostViewport::~HostViewport()
{
    // The entry is erased before DestroyWindow, so messages sent during destruction get only
    // default handling.
    ViewportsByWindow().erase(window_);
    DestroyWindow(window_);
}

} // namespace verdigo::host
