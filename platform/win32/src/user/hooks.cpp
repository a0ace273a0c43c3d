#include "hooks.h"

#include <win32_host.h>

#include <iterator>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace win32_user {

namespace {

struct Hook {
    UINT_PTR id;
    HOOKPROC procedure;
    bool removed = false;
};

// One thread's hooks of one type, the one installed last first. Hooks removed while the chain runs stay in the
// list, marked, until no call of the chain is under way, so that a running call can still walk past them.
struct Chain {
    std::list<Hook> hooks;
    int runningCalls = 0;
};

// A call of a chain under way on this thread: the hook that runs now.
struct RunningCall {
    Chain* chain;
    std::list<Hook>::iterator current;
};

using ChainKey = std::pair<DWORD, int>;

// Hooks may be installed for a thread from another one; the tables are guarded, the procedures run unguarded.
std::mutex tableMutex;
std::map<ChainKey, Chain> chains;
std::map<UINT_PTR, ChainKey> chainOfHook;
UINT_PTR lastHookId = 0;
thread_local std::vector<RunningCall> runningCalls;

std::list<Hook>::iterator FirstLiveFrom(Chain& chain, std::list<Hook>::iterator from)
{
    while (from != chain.hooks.end() && from->removed) ++from;
    return from;
}

void DropRemoved(Chain& chain)
{
    if (chain.runningCalls == 0) chain.hooks.remove_if([](const Hook& hook) { return hook.removed; });
}

// Runs `hook` as the current hook of a call on this thread, then restores what ran before.
LRESULT RunHook(std::unique_lock<std::mutex>& lock, RunningCall& call, std::list<Hook>::iterator hook, int code,
                WPARAM wParam, LPARAM lParam)
{
    const HOOKPROC procedure = hook->procedure;
    const auto previous = call.current;
    call.current = hook;
    const size_t depth = runningCalls.size();
    lock.unlock();
    const LRESULT result = procedure(code, wParam, lParam);
    lock.lock();
    // Calls nested in the procedure may have moved the records: find this one by its depth.
    runningCalls[depth - 1].current = previous;
    return result;
}

} // namespace

LRESULT CallHookChain(int hookType, int code, WPARAM wParam, LPARAM lParam)
{
    std::unique_lock<std::mutex> lock(tableMutex);
    const auto found = chains.find(ChainKey{GetCurrentThreadId(), hookType});
    if (found == chains.end()) return 0;
    Chain& chain = found->second;
    const auto first = FirstLiveFrom(chain, chain.hooks.begin());
    if (first == chain.hooks.end()) return 0;
    ++chain.runningCalls;
    runningCalls.push_back(RunningCall{&chain, first});
    const LRESULT result = RunHook(lock, runningCalls.back(), first, code, wParam, lParam);
    runningCalls.pop_back();
    --chain.runningCalls;
    DropRemoved(chain);
    return result;
}

} // namespace win32_user

using namespace win32_user;

extern "C" {

WINBASEAPI HHOOK SetWindowsHookExW(int hookType, HOOKPROC procedure, HINSTANCE module, DWORD threadId)
{
    if (hookType != WH_MOUSE && hookType != WH_KEYBOARD) {
        SetLastError(ERROR_INVALID_HOOK_FILTER);
        return nullptr;
    }
    if (!procedure) {
        SetLastError(ERROR_INVALID_FILTER_PROC);
        return nullptr;
    }
    if (threadId == 0) {
        SetLastError(module ? ERROR_NOT_SUPPORTED : ERROR_HOOK_NEEDS_HMOD);
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(tableMutex);
    const ChainKey key{threadId, hookType};
    const UINT_PTR id = ++lastHookId;
    chains[key].hooks.push_front(Hook{id, procedure});
    chainOfHook[id] = key;
    return reinterpret_cast<HHOOK>(id);
}

WINBASEAPI BOOL UnhookWindowsHookEx(HHOOK handle)
{
    std::lock_guard<std::mutex> lock(tableMutex);
    const auto found = chainOfHook.find(reinterpret_cast<UINT_PTR>(handle));
    if (found == chainOfHook.end()) {
        SetLastError(ERROR_INVALID_HOOK_HANDLE);
        return FALSE;
    }
    Chain& chain = chains[found->second];
    for (Hook& hook : chain.hooks) {
        if (hook.id == found->first) hook.removed = true;
    }
    chainOfHook.erase(found);
    DropRemoved(chain);
    return TRUE;
}

WINBASEAPI LRESULT CallNextHookEx(HHOOK, int code, WPARAM wParam, LPARAM lParam)
{
    std::unique_lock<std::mutex> lock(tableMutex);
    if (runningCalls.empty()) return 0;
    RunningCall& call = runningCalls.back();
    const auto next = FirstLiveFrom(*call.chain, std::next(call.current));
    if (next == call.chain->hooks.end()) return 0;
    return RunHook(lock, call, next, code, wParam, lParam);
}

} // extern "C"

WINBASEAPI int Win32HookCount(int hookType, DWORD threadId)
{
    std::lock_guard<std::mutex> lock(tableMutex);
    const auto found = chains.find(ChainKey{threadId, hookType});
    if (found == chains.end()) return 0;
    int count = 0;
    for (const Hook& hook : found->second.hooks) count += hook.removed ? 0 : 1;
    return count;
}
