#include "input_state.h"

#include <mutex>

namespace win32_user {

namespace {

const BYTE kDown = 0x80;
const BYTE kToggled = 0x01;

// The physical state is written by whatever thread plays the hardware and read by the UI thread.
std::mutex& PhysicalMutex()
{
    static std::mutex mutex;
    return mutex;
}

KeyStates physicalKeys{};
POINT cursor{0, 0};
thread_local KeyStates threadKeys{};

// Shift, Ctrl and Alt come in a generic key (VK_SHIFT ...) and two sided ones (VK_LSHIFT, VK_RSHIFT ...), with the
// sided pairs in the generic keys' order.
bool IsGenericModifier(UINT key)
{
    return key >= VK_SHIFT && key <= VK_MENU;
}

bool IsSidedModifier(UINT key)
{
    return key >= VK_LSHIFT && key <= VK_RMENU;
}

void SetKey(UINT key, bool down)
{
    BYTE& state = physicalKeys[key & 0xFF];
    if (down && !(state & kDown)) state ^= kToggled;
    state = static_cast<BYTE>(down ? (state | kDown) : (state & ~kDown));
}

bool Down(UINT key)
{
    return (physicalKeys[key & 0xFF] & kDown) != 0;
}

} // namespace

KeyStates PhysicalKeys()
{
    std::lock_guard<std::mutex> lock(PhysicalMutex());
    return physicalKeys;
}

void SetPhysicalKey(UINT virtualKey, bool down)
{
    std::lock_guard<std::mutex> lock(PhysicalMutex());
    // A generic modifier stands for its left key; the generic key is down while either side is.
    const UINT key = IsGenericModifier(virtualKey) ? VK_LSHIFT + 2 * (virtualKey - VK_SHIFT) : virtualKey;
    SetKey(key, down);
    if (!IsSidedModifier(key)) return;
    const UINT left = key - (key - VK_LSHIFT) % 2;
    SetKey(VK_SHIFT + (key - VK_LSHIFT) / 2, Down(left) || Down(left + 1));
}

bool PhysicalKeyDown(UINT virtualKey)
{
    std::lock_guard<std::mutex> lock(PhysicalMutex());
    return Down(virtualKey);
}

void SetCursor(POINT point)
{
    std::lock_guard<std::mutex> lock(PhysicalMutex());
    cursor = point;
}

POINT Cursor()
{
    std::lock_guard<std::mutex> lock(PhysicalMutex());
    return cursor;
}

void SetThreadKeys(const KeyStates& keys)
{
    threadKeys = keys;
}

} // namespace win32_user

extern "C" {

WINBASEAPI SHORT GetKeyState(int virtualKey)
{
    const BYTE state = win32_user::threadKeys[static_cast<size_t>(virtualKey) & 0xFF];
    return static_cast<SHORT>(((state & win32_user::kDown) ? 0x8000 : 0) | (state & win32_user::kToggled));
}

WINBASEAPI SHORT GetAsyncKeyState(int virtualKey)
{
    return static_cast<SHORT>(win32_user::PhysicalKeyDown(static_cast<UINT>(virtualKey)) ? 0x8000 : 0);
}

WINBASEAPI BOOL GetCursorPos(LPPOINT point)
{
    if (!point) return FALSE;
    *point = win32_user::Cursor();
    return TRUE;
}

WINBASEAPI BOOL SetCursorPos(int x, int y)
{
    win32_user::SetCursor(POINT{x, y});
    return TRUE;
}

} // extern "C"
