// Controls of the Windows stand-in that only the host uses; the plug-in never includes this.
#pragma once

#include "win32/base_types.h"

#include <string>
#include <string_view>

// Maps the drive driveLetter ("C" for "C:\", either case) to hostFolder, so that
// "C:\temp\x.log" names hostFolder/temp/x.log. A NULL or empty hostFolder removes the
// mapping. Paths on drives without a mapping cannot be opened.
WINBASEAPI void Win32SetDriveRoot(char driveLetter, const char* hostFolder);
// Maps the drive as Win32SetDriveRoot does, and holds a duplicate of `folderDescriptor`, an open descriptor of
// hostFolder, until the mapping changes: the C runtime then reaches the drive's files from the held folder, so that
// hostFolder renamed away or swapped for a link while the process runs takes no file elsewhere. Without a held
// folder, each open reaches the drive's root by its path. Either way, what lies below the root is reached without
// following a symbolic link.
WINBASEAPI void Win32HoldDriveRoot(char driveLetter, const char* hostFolder, int folderDescriptor);
// The system's error (errno) that first failed a write to the file through a stream of the C runtime (_fsopen),
// or an open of it to write, or 0 when none did. The stream keeps going after a failed write, as the Microsoft
// runtime's does, so that what the file holds may lack text its writer gave it. A name that is not a regular file
// (a link, a folder) is refused, not failed: it counts no error.
WINBASEAPI int Win32StreamWriteError(const char* windowsPath);

// Text between the host's UTF-8 (its file names, scripts and reports) and the wide text of the Windows API, which
// holds one Unicode character in each wchar_t; the wide functions that name a file (LoadLibraryW) reach the host's
// file through Win32Utf8FromWide. A character past U+FFFF given as its UTF-16 surrogate pair, as code written for
// Windows builds it, is read as that one character. What is no character (bytes that are not UTF-8, an unpaired
// surrogate, a value past U+10FFFF) becomes U+FFFD, once for each ill-formed part.
#define WIN32_HOST_TEXT_API __attribute__((visibility("default")))
WIN32_HOST_TEXT_API std::wstring Win32WideFromUtf8(std::string_view utf8);
WIN32_HOST_TEXT_API std::string Win32Utf8FromWide(std::wstring_view wide);

// Hardware input, as the system's input drivers deliver it to the UI thread.
// A mouse message (client WM_MOUSEMOVE .. WM_MOUSEWHEEL, or non-client WM_NCMOUSEMOVE .. WM_NCMBUTTONUP) at a
// screen point: the cursor moves there and the buttons change at once (GetAsyncKeyState), and the message is
// queued for the thread of the window under the point (client messages: of the window holding the capture, if
// any): client messages with client coordinates and MK_ flags,
// the wheel and non-client messages with screen coordinates (the wheel's delta in the high word of wParam).
// A client press becomes its double-click message (WM_LBUTTONDBLCLK ...) when the window's class has CS_DBLCLKS
// and the press before was of the same button for the same window with the same MK_ flags, less than 500 ms
// earlier by the message times and at most 1 pixel away in x and in y; a double click pairs no further. The client double-click messages
// themselves are refused (ERROR_INVALID_PARAMETER), as no hardware sends them. FALSE when no window lies under
// the point; the cursor and buttons change anyway.
WINBASEAPI BOOL Win32InjectMouse(UINT message, POINT screenPoint, short wheelDelta);
// A key press (WM_KEYDOWN, WM_SYSKEYDOWN) or release (WM_KEYUP, WM_SYSKEYUP): the key state changes at once and
// the message is queued for the focus window, or, with no focus, for the calling thread with no window. A sided
// Shift, Ctrl or Alt (VK_LSHIFT ... VK_RMENU) goes as its generic key (VK_SHIFT, VK_CONTROL, VK_MENU) in wParam,
// as Windows sends it; the side shows only in the key state.
WINBASEAPI BOOL Win32InjectKey(UINT message, UINT virtualKey);
// Injected input carries its message time (MSG.time, milliseconds) from an input clock that moves on by a step
// before each mouse or key event: 1000 ms unless the host sets another, so that separate presses make a double
// click only when the host makes them quick. Returns the step before. Input from several threads is taken one
// event at a time.
WINBASEAPI DWORD Win32SetInputTimeStep(DWORD milliseconds);
// How many hooks of the type (WH_MOUSE, WH_KEYBOARD) are installed for the thread.
WINBASEAPI int Win32HookCount(int hookType, DWORD threadId);

// The host answers message boxes (MessageBoxW): the handler receives each box's owner, text, caption (Windows'
// "Error" when none is given) and type, and returns the button the user pressed (IDOK, IDYES, ...). A NULL handler
// leaves boxes unanswerable again.
typedef int (*Win32MessageBoxHandler)(void* context, HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);
WINBASEAPI void Win32SetMessageBoxHandler(Win32MessageBoxHandler handler, void* context);
