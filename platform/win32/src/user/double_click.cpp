#include "double_click.h"

#include <cstdlib>
#include <mutex>

#include "window_registry.h"

namespace win32_user {

namespace {

// The system's defaults: the second press must come sooner than this many milliseconds (GetDoubleClickTime) and
// strictly inside the rectangle of SM_CXDOUBLECLK by SM_CYDOUBLECLK pixels centred on the first (within 1 pixel).
const DWORD kDoubleClickTime = 500;
const LONG kDoubleClickWidth = 4;
const LONG kDoubleClickHeight = 4;
// Each button's double-click message lies this far above its press.
const UINT kDoubleClickOffset = WM_LBUTTONDBLCLK - WM_LBUTTONDOWN;

// The press that a next one may pair with; message 0 when there is none.
struct Press {
    UINT message = 0;
    HWND window = nullptr;
    DWORD time = 0;
    POINT point{};
    WPARAM keys = 0;
};

std::mutex pressMutex;
Press lastPress;

bool IsPress(UINT message)
{
    return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN;
}

bool Pairs(const Press& first, const Press& second)
{
    // Message times wrap around after 49.7 days; the difference stays right across the wrap. A press with other
    // keys held (a Shift+click after a click) is a press of its own.
    return first.message == second.message && first.window == second.window && first.keys == second.keys &&
           second.time - first.time < kDoubleClickTime &&
           std::labs(second.point.x - first.point.x) < kDoubleClickWidth / 2 &&
           std::labs(second.point.y - first.point.y) < kDoubleClickHeight / 2;
}

bool WantsDoubleClicks(HWND window)
{
    const Window* record = FindWindowRecord(window);
    return record && (record->classStyle & CS_DBLCLKS);
}

} // namespace

UINT PairPress(UINT message, HWND target, DWORD time, POINT screenPoint, WPARAM keys)
{
    if (!IsPress(message)) return message;
    const Press press{message, target, time, screenPoint, keys};
    std::lock_guard<std::mutex> lock(pressMutex);
    if (!WantsDoubleClicks(target) || !Pairs(lastPress, press)) {
        lastPress = press;
        return message;
    }
    // A double click pairs no further: a third quick press starts a new pair.
    lastPress = Press{};
    return message + kDoubleClickOffset;
}

} // namespace win32_user
