/*
 * Shared helpers for the user32 tests. A recording window procedure appends each message its
 * windows receive to one process-wide vector before default handling. RecordingWindow registers
 * the plain and the CS_DBLCLKS recording classes on first use and creates visible windows of
 * either. Pump drains and dispatches the calling thread's queue. ResetInput releases modifiers and
 * buttons, clears focus, drains the queue and then empties the record, so tests call it in both
 * SetUp and TearDown.
 */
#include "win32_user_support.h"

namespace win32_user_test {

namespace {

const wchar_t* const kRecordingClass = L"Win32UserTestRecorder";
const wchar_t* const kDoubleClickRecordingClass = L"Win32UserTestDoubleClickRecorder";

LRESULT CALLBACK RecordingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    ReceivedMessages().push_back(Received{window, message, wParam, lParam});
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

std::vector<Received>& ReceivedMessages()
{
    static std::vector<Received> received;
    return received;
}

HWND RecordingWindow(HWND parent, int x, int y, int width, int height, bool doubleClicks)
{
    // The static initializer makes both registrations run once, on the first call.
    static const bool registered = [] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = RecordingProcedure;
        windowClass.lpszClassName = kRecordingClass;
        const bool plain = RegisterClassW(&windowClass) != 0;
        windowClass.style = CS_DBLCLKS;
        windowClass.lpszClassName = kDoubleClickRecordingClass;
        return plain && RegisterClassW(&windowClass) != 0;
    }();
    (void)registered;
    const DWORD style = WS_VISIBLE | (parent ? WS_CHILD : 0);
    return CreateWindowExW(0, doubleClicks ? kDoubleClickRecordingClass : kRecordingClass, L"", style, x, y, width,
                           height, parent, nullptr, nullptr, nullptr);
}

int Pump()
{
    int count = 0;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageW(&msg);
        ++count;
    }
    return count;
}

void ResetInput()
{
    for (UINT key : {VK_LSHIFT, VK_RSHIFT, VK_LCONTROL, VK_RCONTROL, VK_LMENU, VK_RMENU}) {
        Win32InjectKey(WM_KEYUP, key);
    }
    // This point is far off screen, so the releases find no window to go to.
    const POINT nowhere{-100000, -100000};
    for (UINT release : {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP}) Win32InjectMouse(release, nowhere, 0);
    SetFocus(nullptr);
    Pump();
    ReceivedMessages().clear();
}

} // namespace win32_user_test
