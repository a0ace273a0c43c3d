// user32: the keyboard and mouse state, the cursor, and the WH_MOUSE and WH_KEYBOARD thread hooks.
#pragma once

#include "win32/base_types.h"

DECLARE_HANDLE(HHOOK);
typedef LRESULT(CALLBACK* HOOKPROC)(int code, WPARAM wParam, LPARAM lParam);

#define VK_LBUTTON 0x01
#define VK_RBUTTON 0x02
#define VK_MBUTTON 0x04
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_DELETE 0x2E
#define VK_F1 0x70
#define VK_SUBTRACT 0x6D
#define VK_DECIMAL 0x6E
#define VK_OEM_MINUS 0xBD
#define VK_OEM_PERIOD 0xBE
#define VK_LSHIFT 0xA0
#define VK_RSHIFT 0xA1
#define VK_LCONTROL 0xA2
#define VK_RCONTROL 0xA3
#define VK_LMENU 0xA4
#define VK_RMENU 0xA5

#define WH_KEYBOARD 2
#define WH_MOUSE 7

// Hook codes: HC_ACTION when the message is being removed from the queue, HC_NOREMOVE when it is only peeked at.
#define HC_ACTION 0
#define HC_NOREMOVE 3

#define HTNOWHERE 0
#define HTCLIENT 1
#define HTCAPTION 2

#define ERROR_INVALID_HOOK_HANDLE 1404u
#define ERROR_INVALID_HOOK_FILTER 1426u
#define ERROR_INVALID_FILTER_PROC 1427u
#define ERROR_HOOK_NEEDS_HMOD 1428u
#define ERROR_GLOBAL_ONLY_HOOK 1429u
#define ERROR_NOT_SUPPORTED 50u

// What a WH_MOUSE hook receives in lParam: the screen point, the window the message is for and its hit-test code.
// For every mouse message the record is the extended one, whose mouseData holds the wheel delta in its high word.
typedef struct tagMOUSEHOOKSTRUCT {
  POINT pt;
  HWND hwnd;
  UINT wHitTestCode;
  ULONG_PTR dwExtraInfo;
} MOUSEHOOKSTRUCT, *LPMOUSEHOOKSTRUCT, *PMOUSEHOOKSTRUCT;

#ifdef __cplusplus
typedef struct tagMOUSEHOOKSTRUCTEX : public tagMOUSEHOOKSTRUCT {
  DWORD mouseData;
} MOUSEHOOKSTRUCTEX, *LPMOUSEHOOKSTRUCTEX, *PMOUSEHOOKSTRUCTEX;
#endif

#ifdef __cplusplus
extern "C" {
#endif

// The key state as of the message the thread retrieved last (high bit: down; low bit: toggled). It changes as the
// thread takes input messages from its queue, before the hooks see them.
WINBASEAPI SHORT GetKeyState(int virtualKey);
// The physical state now (high bit: down), whatever the thread has retrieved.
WINBASEAPI SHORT GetAsyncKeyState(int virtualKey);
WINBASEAPI BOOL GetCursorPos(LPPOINT point);
// Moves the cursor; no mouse message follows.
WINBASEAPI BOOL SetCursorPos(int x, int y);

// Installs a hook at the head of the thread's chain of its type: the hook installed last runs first. Only thread
// hooks (threadId of a thread, module ignored) of the types WH_MOUSE and WH_KEYBOARD are offered; a global hook
// (threadId 0) fails with ERROR_HOOK_NEEDS_HMOD without a module, else ERROR_NOT_SUPPORTED.
WINBASEAPI HHOOK SetWindowsHookExW(int hookType, HOOKPROC procedure, HINSTANCE module, DWORD threadId);
// Removes the hook; a hook may remove itself while it runs (its CallNextHookEx still reaches the next hook).
WINBASEAPI BOOL UnhookWindowsHookEx(HHOOK hook);
// Calls the next hook after the one that runs on this thread and returns its result; 0 when it is the last. As on
// Windows, the handle is not needed to find the next hook.
WINBASEAPI LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);

#ifdef __cplusplus
}
#endif
