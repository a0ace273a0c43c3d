/*
 * Keeps one message queue per thread id. Posting calls, injected input and TranslateMessage fill
 * the queues through Enqueue, and GetMessageW and PeekMessageW drain them through Retrieve. Each
 * entry gets a serial number under the shared lock, so a peeked copy can be found again after the
 * lock is dropped. Retrieve picks the first matching message and holds WM_QUIT back while anything
 * else matches. It then runs the thread's mouse or keyboard hooks outside the lock and skips input
 * they discard. Taking an input message also makes its key snapshot the one GetKeyState reads on
 * that thread.
 */
#include "message_queue.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>

#include "hooks.h"
#include "window_registry.h"

namespace win32_user {

namespace {

// Threads post to each other's queues; one lock guards them all and one signal wakes the waiting threads.
std::mutex queueMutex;
// Notified after every Enqueue for every thread, so a woken waiter only rescans its own queue and
// may find nothing new.
std::condition_variable posted;
// operator[] creates a queue on first use for any thread id, including ids of threads that never
// read.
std::map<DWORD, std::deque<QueuedMessage>> queues;
// Serials start at 1 because Enqueue increments before assigning.
unsigned long long lastSerial = 0;

// A null window matches any message, thread messages included. A 0,0 filter takes every message;
// otherwise the range is inclusive at both ends.
bool Matches(const MSG& msg, HWND window, UINT filterMin, UINT filterMax)
{
    if (window && msg.hwnd != window) return false;
    return (filterMin == 0 && filterMax == 0) || (msg.message >= filterMin && msg.message <= filterMax);
}

bool IsMouseMessage(UINT message)
{
    return (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
           (message >= WM_NCMOUSEMOVE && message <= WM_NCMBUTTONUP);
}

bool IsKeyMessage(UINT message)
{
    return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN || message == WM_SYSKEYUP;
}

// Runs the thread's hooks of the message's kind; true when one of them discards it.
bool HooksDiscard(const QueuedMessage& queued, int code)
{
    // Only messages enqueued with input set reach hooks; posted and translated messages never do.
    if (!queued.input) return false;
    if (IsMouseMessage(queued.msg.message)) {
        // The mouse hook gets the message id as wParam and this record, built from what the
        // injector stored, as lParam.
        MOUSEHOOKSTRUCTEX record{};
        record.pt = queued.msg.pt;
        record.hwnd = queued.msg.hwnd;
        record.wHitTestCode = queued.hitTest;
        record.mouseData = queued.mouseData;
        return CallHookChain(WH_MOUSE, code, queued.msg.message, reinterpret_cast<LPARAM>(&record)) != 0;
    }
    if (IsKeyMessage(queued.msg.message)) {
        return CallHookChain(WH_KEYBOARD, code, queued.msg.wParam, queued.msg.lParam) != 0;
    }
    return false;
}

// Drops a peeked message that a hook discarded, unless something else took it from the queue meanwhile.
void Drop(const QueuedMessage& message)
{
    std::lock_guard<std::mutex> lock(queueMutex);
    std::deque<QueuedMessage>& queue = queues[GetCurrentThreadId()];
    // Matched by serial rather than content, since two posts can be identical.
    const auto found = std::find_if(queue.begin(), queue.end(),
                                    [&](const QueuedMessage& queued) { return queued.serial == message.serial; });
    if (found != queue.end()) queue.erase(found);
}

// Takes (or with remove false, looks at) the calling thread's first message that passes the filter. Input that a
// hook discards is dropped, whether taken or looked at, and the search goes on.
bool Retrieve(MSG& out, HWND window, UINT filterMin, UINT filterMax, bool remove, bool wait)
{
    // The loop goes round again after a wait or a discarded message, retaking the lock and
    // rescanning from the front each time.
    for (;;) {
        std::unique_lock<std::mutex> lock(queueMutex);
        std::deque<QueuedMessage>& queue = queues[GetCurrentThreadId()];
        // As on Windows, WM_QUIT comes only when nothing else waits.
        auto found = std::find_if(queue.begin(), queue.end(), [&](const QueuedMessage& queued) {
            return queued.msg.message != WM_QUIT && Matches(queued.msg, window, filterMin, filterMax);
        });
        if (found == queue.end()) {
            found = std::find_if(queue.begin(), queue.end(), [&](const QueuedMessage& queued) {
                return Matches(queued.msg, window, filterMin, filterMax);
            });
        }
        if (found == queue.end()) {
            if (!wait) return false;
            // A wakeup caused by another thread's post just leads to a rescan.
            posted.wait(lock);
            continue;
        }
        // Copied before erasing and unlocking, because other threads may change the deque once the
        // lock is released.
        const QueuedMessage queued = *found;
        if (remove) queue.erase(found);
        lock.unlock();

        // Only a removed input message updates the thread's key snapshot, so peeking leaves
        // GetKeyState as it was.
        if (remove && queued.input) SetThreadKeys(queued.keys);
        if (HooksDiscard(queued, remove ? HC_ACTION : HC_NOREMOVE)) {
            // A removed message is already gone; a peeked one is still queued and must be taken
            // out here.
            if (!remove) Drop(queued);
            continue;
        }
        out = queued.msg;
        return true;
    }
}

// Messages for a handle with no window record go to the caller's own queue.
DWORD ThreadOf(HWND window)
{
    const Window* record = FindWindowRecord(window);
    return record ? record->thread : GetCurrentThreadId();
}

// Letters follow Shift in the thread's key state: 'A' with Shift down gives 'A', without it 'a'.
// Digits ignore Shift. A result of 0 means no WM_CHAR.
wchar_t CharacterOf(WPARAM key)
{
    const bool shifted = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    if (key >= 'A' && key <= 'Z') return static_cast<wchar_t>(shifted ? key : key - 'A' + 'a');
    if (key >= '0' && key <= '9') return static_cast<wchar_t>(key);
    switch (key) {
    case VK_SPACE:
        return L' ';
    case VK_RETURN:
        return L'\r';
    case VK_TAB:
        return L'\t';
    case VK_BACK:
        return L'\b';
    case VK_ESCAPE:
        return 0x1B;
    case VK_OEM_PERIOD:
    case VK_DECIMAL:
        return L'.';
    case VK_OEM_MINUS:
    case VK_SUBTRACT:
        return L'-';
    default:
        return 0;
    }
}

} // namespace

// The serial is assigned to the stored copy, overwriting whatever the caller set. Notification
// happens after the lock is released, so woken threads can take it at once.
void Enqueue(DWORD thread, const QueuedMessage& message)
{
    {
        std::lock_guard<std::mutex> lock(queueMutex);
        queues[thread].push_back(message);
        queues[thread].back().serial = ++lastSerial;
    }
    posted.notify_all();
}

} // namespace win32_user

using win32_user::QueuedMessage;

extern "C" {

WINBASEAPI BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (window && !win32_user::FindWindowRecord(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Posted messages have time and point zero and input false, so hooks never see them and they
    // do not change key state.
    QueuedMessage queued;
    queued.msg = MSG{window, message, wParam, lParam, 0, POINT{0, 0}};
    win32_user::Enqueue(win32_user::ThreadOf(window), queued);
    return TRUE;
}

WINBASEAPI BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam)
{
    QueuedMessage queued;
    queued.msg = MSG{nullptr, message, wParam, lParam, 0, POINT{0, 0}};
    win32_user::Enqueue(threadId, queued);
    return TRUE;
}

// Queued like any thread message, but Retrieve holds it back until no other message matches.
WINBASEAPI void PostQuitMessage(int exitCode)
{
    PostThreadMessageW(GetCurrentThreadId(), WM_QUIT, static_cast<WPARAM>(exitCode), 0);
}

// Always waits for a match, because Retrieve with wait only returns once it has one. The result is
// FALSE only for WM_QUIT, and -1 for a null MSG pointer or an unknown window.
WINBASEAPI BOOL GetMessageW(LPMSG message, HWND window, UINT filterMin, UINT filterMax)
{
    if (!message || (window && !win32_user::FindWindowRecord(window))) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return -1;
    }
    win32_user::Retrieve(*message, window, filterMin, filterMax, true, true);
    return message->message == WM_QUIT ? FALSE : TRUE;
}

// Never waits. Hooks may still discard peeked input, which is then dropped while the search moves
// on to the next match.
WINBASEAPI BOOL PeekMessageW(LPMSG message, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags)
{
    if (!message) return FALSE;
    return win32_user::Retrieve(*message, window, filterMin, filterMax, (removeFlags & PM_REMOVE) != 0, false)
               ? TRUE
               : FALSE;
}

WINBASEAPI LRESULT DispatchMessageW(const MSG* message)
{
    // Messages without a window, thread messages and WM_QUIT included, are not delivered and yield
    // 0.
    if (!message || !message->hwnd) return 0;
    return SendMessageW(message->hwnd, message->message, message->wParam, message->lParam);
}

// Only key-down messages produce WM_CHAR. It goes to the end of the caller's queue with the key
// message's lParam, time and point, and is not marked as input.
WINBASEAPI BOOL TranslateMessage(const MSG* message)
{
    if (!message || (message->message != WM_KEYDOWN && message->message != WM_SYSKEYDOWN)) return FALSE;
    const wchar_t character = win32_user::CharacterOf(message->wParam);
    if (!character) return FALSE;
    QueuedMessage queued;
    queued.msg = MSG{message->hwnd, WM_CHAR, static_cast<WPARAM>(character), message->lParam, message->time,
                     message->pt};
    win32_user::Enqueue(GetCurrentThreadId(), queued);
    return TRUE;
}

} // extern "C"
