// Shared pieces of the user32 tests: a window class that records what its windows receive, and the input helpers.
#pragma once

#include <win32_host.h>
#include <windows.h>

#include <vector>

namespace win32_user_test {

struct Received {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Every message that windows of the recording class received, in order.
std::vector<Received>& ReceivedMessages();
// A visible window of the recording class (WS_CHILD when it has a parent); with doubleClicks, of its twin class
// with CS_DBLCLKS.
HWND RecordingWindow(HWND parent, int x, int y, int width, int height, bool doubleClicks = false);
// Dispatches what waits in the calling thread's queue; returns how many messages it dispatched.
int Pump();
// Releases every button and key the tests may have left down, and drops queued messages.
void ResetInput();

} // namespace win32_user_test
