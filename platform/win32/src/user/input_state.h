// The keyboard and mouse state: the physical one that input changes at once, and each thread's own copy that
// follows the input messages the thread retrieves.
#pragma once

#include <windows.h>

#include <array>

namespace win32_user {

// Per virtual key: 0x80 down, 0x01 toggled (each press flips it).
using KeyStates = std::array<BYTE, 256>;

KeyStates PhysicalKeys();
// A press or release of the key; the sided keys (VK_LSHIFT ...) move their generic key too, and the generic keys
// their left side.
void SetPhysicalKey(UINT virtualKey, bool down);
bool PhysicalKeyDown(UINT virtualKey);
void SetCursor(POINT point);
POINT Cursor();

// What GetKeyState reads on the calling thread from now on.
void SetThreadKeys(const KeyStates& keys);

} // namespace win32_user
