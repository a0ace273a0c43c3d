// The WH_MOUSE and WH_KEYBOARD thread hooks as input retrieval runs them, and the two views of the key state.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "win32_user_support.h"

namespace win32_user_test {
namespace {

// Each value picks what RecordingHook<index> does when called: return 1 or 0 without calling on,
// remove itself or hook 0 and then call on, or simply call on.
enum class Behaviour { PassOn, Swallow, StopChain, UnhookSelfThenPassOn, UnhookOldestThenPassOn };

// These are globals because a HOOKPROC is a plain function pointer with no captured state;
// behaviours and handles are indexed by hook index, and calls collects those indices in call
// order, e.g. "210".
const int kHooks = 3;
Behaviour behaviours[kHooks];
HHOOK handles[kHooks];
std::string calls;

// Each instantiation is a distinct procedure that knows its own index, so the three hooks can be
// told apart in calls.
template <int index>
LRESULT CALLBACK RecordingHook(int code, WPARAM wParam, LPARAM lParam)
{
    calls += std::to_string(index);
    switch (behaviours[index]) {
    case Behaviour::Swallow:
        return 1;
    case Behaviour::StopChain:
        return 0;
    case Behaviour::UnhookSelfThenPassOn:
        // After this the handle passed to CallNextHookEx below is null; the "newest unhooks
        // itself" row still expects hooks 1 and 0 to run, so the chain continues from the running
        // hook whatever handle is passed.
        UnhookWindowsHookEx(handles[index]);
        handles[index] = nullptr;
        break;
    case Behaviour::UnhookOldestThenPassOn:
        // Removing hook 0 while hook 2 runs: that row expects "21", so a hook removed mid-chain is
        // not called when the chain reaches its place.
        UnhookWindowsHookEx(handles[0]);
        handles[0] = nullptr;
        break;
    case Behaviour::PassOn:
        break;
    }
    return CallNextHookEx(handles[index], code, wParam, lParam);
}

// InstallHooks takes the procedure for slot i from here, matching it to behaviours[i] and
// handles[i].
const HOOKPROC kRecordingHooks[kHooks] = {RecordingHook<0>, RecordingHook<1>, RecordingHook<2>};

// SetUp gives each test released input, a new 100x100 top-level recording window at the screen
// origin and an empty call record.
class Win32Hooks : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        ResetInput();
        window = RecordingWindow(nullptr, 0, 0, 100, 100);
        calls.clear();
    }
    void TearDown() override
    {
        // Hooks that removed themselves are already null and skipped; every slot is nulled so the
        // next InstallHooks starts from nothing.
        for (HHOOK& hook : handles) {
            if (hook) UnhookWindowsHookEx(hook);
            hook = nullptr;
        }
        DestroyWindow(window);
        ResetInput();
    }
    // Installs hooks 0, 1, 2 of `type` in that order.
    void InstallHooks(int type, const Behaviour (&chosen)[kHooks])
    {
        for (int i = 0; i < kHooks; ++i) {
            behaviours[i] = chosen[i];
            // A thread hook for this thread with no module; installing 0, 1, 2 in order makes 2
            // the newest, which the first table row expects to be called first.
            handles[i] = SetWindowsHookExW(type, kRecordingHooks[i], nullptr, GetCurrentThreadId());
            // A fatal assertion in this void helper returns only from the helper, not from the
            // calling test.
            ASSERT_NE(handles[i], nullptr);
        }
    }
    // ReceivedMessages holds what every recording window got, so this filters on the fixture's
    // window.
    bool WindowReceived(UINT message) const
    {
        for (const Received& r : ReceivedMessages()) {
            if (r.window == window && r.message == message) return true;
        }
        return false;
    }

    HWND window = nullptr;
};

struct ChainCase {
    const char* name;
    Behaviour behaviours[kHooks];
    const char* firstCalls;   // hook indices in call order, for the first message
    // Whether the fixture's window receives the first message at all.
    bool firstDelivered;
    const char* secondCalls;  // and for a second message of the same kind
};

// Traces: in "middle swallows", hook 2 passes on and hook 1 returns 1, giving "21" and no
// delivery; in "newest unhooks itself", the first message runs 2, 1, 0 and the second finds only 1
// and 0.
const ChainCase kChainCases[] = {
    {"all pass on: last installed first", {Behaviour::PassOn, Behaviour::PassOn, Behaviour::PassOn}, "210", true,
     "210"},
    {"newest swallows", {Behaviour::PassOn, Behaviour::PassOn, Behaviour::Swallow}, "2", false, "2"},
    {"middle swallows", {Behaviour::PassOn, Behaviour::Swallow, Behaviour::PassOn}, "21", false, "21"},
    {"zero without passing on delivers", {Behaviour::PassOn, Behaviour::PassOn, Behaviour::StopChain}, "2", true,
     "2"},
    {"newest unhooks itself while running", {Behaviour::PassOn, Behaviour::PassOn, Behaviour::UnhookSelfThenPassOn},
     "210", true, "10"},
    {"an unhooked later hook is skipped", {Behaviour::PassOn, Behaviour::PassOn, Behaviour::UnhookOldestThenPassOn},
     "21", true, "21"},
};

TEST_F(Win32Hooks, ChainsRunNewestFirstAndNonZeroDiscards)
{
    // Every row runs once for mouse hooks with a left press and once for keyboard hooks with a key
    // press.
    for (const int type : {WH_MOUSE, WH_KEYBOARD}) {
        for (const ChainCase& c : kChainCases) {
            SCOPED_TRACE(std::string(c.name) + (type == WH_MOUSE ? " (mouse)" : " (keyboard)"));
            InstallHooks(type, c.behaviours);
            const UINT message = type == WH_MOUSE ? WM_LBUTTONDOWN : WM_KEYDOWN;
            const auto inject = [&] {
                if (type == WH_MOUSE) {
                    Win32InjectMouse(WM_LBUTTONDOWN, POINT{10, 10}, 0);
                } else {
                    // Focus is set before every key injection because SetUp's ResetInput clears it
                    // and each row gets a new window.
                    SetFocus(window);
                    Win32InjectKey(WM_KEYDOWN, 'A');
                }
            };
            inject();
            // The hooks run while Pump retrieves the message, so calls is complete only after
            // this.
            Pump();
            EXPECT_EQ(calls, c.firstCalls);
            EXPECT_EQ(WindowReceived(message), c.firstDelivered);
            // The record is cleared so the second message is judged on its own.
            calls.clear();
            ReceivedMessages().clear();
            inject();
            Pump();
            EXPECT_EQ(calls, c.secondCalls);
            // The fixture is torn down and rebuilt between rows so each row starts with no hooks
            // and a fresh window; the framework's own TearDown still runs once at the end.
            TearDown();
            SetUp();
        }
    }
}

TEST_F(Win32Hooks, MouseRecordCarriesScreenPointWindowAndWheelDelta)
{
    // These are static because a captureless lambda converted to HOOKPROC cannot reach locals.
    static MOUSEHOOKSTRUCTEX seen;
    static WPARAM seenMessage;
    const HOOKPROC copy = [](int code, WPARAM wParam, LPARAM lParam) -> LRESULT {
        seen = *reinterpret_cast<MOUSEHOOKSTRUCTEX*>(lParam);
        seenMessage = wParam;
        return CallNextHookEx(nullptr, code, wParam, lParam);
    };
    // The window moves to 50,60, so screen point 70,90 is client 20,30; the hook record is
    // expected to carry the screen point, not the client point.
    MoveWindow(window, 50, 60, 100, 100, FALSE);
    // Stored in handles[0] so TearDown removes it.
    handles[0] = SetWindowsHookExW(WH_MOUSE, copy, nullptr, GetCurrentThreadId());
    Win32InjectMouse(WM_MOUSEWHEEL, POINT{70, 90}, -240);
    Pump();
    EXPECT_EQ(seenMessage, static_cast<WPARAM>(WM_MOUSEWHEEL));
    EXPECT_EQ(seen.pt.x, 70);
    EXPECT_EQ(seen.pt.y, 90);
    EXPECT_EQ(seen.hwnd, window);
    // The point is inside the window's client area, hence HTCLIENT.
    EXPECT_EQ(seen.wHitTestCode, static_cast<UINT>(HTCLIENT));
    // The wheel delta sits in the high word of mouseData and must be read as signed to keep -240.
    EXPECT_EQ(static_cast<short>(HIWORD(seen.mouseData)), -240);
    ASSERT_FALSE(ReceivedMessages().empty());
    // The delivered WM_MOUSEWHEEL carries the same delta in its wParam.
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(ReceivedMessages().back().wParam), -240);
}

// A peek shows the hooks HC_NOREMOVE; what a hook discards then is gone from the queue, as when it is taken.
TEST_F(Win32Hooks, PeekingShowsHooksNoRemoveAndWhatTheyDiscardIsGone)
{
    static std::vector<std::pair<int, LONG>> seen;  // hook code, the move's x
    seen.clear();
    const HOOKPROC discardAtFive = [](int code, WPARAM wParam, LPARAM lParam) -> LRESULT {
        const LONG x = reinterpret_cast<MOUSEHOOKSTRUCT*>(lParam)->pt.x;
        seen.emplace_back(code, x);
        // Returning 1 discards the move at x 5; others pass on.
        return x == 5 ? 1 : CallNextHookEx(nullptr, code, wParam, lParam);
    };
    handles[0] = SetWindowsHookExW(WH_MOUSE, discardAtFive, nullptr, GetCurrentThreadId());
    Win32InjectMouse(WM_MOUSEMOVE, POINT{5, 5}, 0);
    Win32InjectMouse(WM_MOUSEMOVE, POINT{7, 7}, 0);
    MSG msg;
    // The peek runs the hook with HC_NOREMOVE on the move at 5, which is discarded and dropped
    // from the queue, and then on the move at 7, which is returned.
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.pt.x, 7) << "the discarded move is gone; the peek shows the next one";
    // Removing the move at 7 runs the hook again, now with HC_ACTION.
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.pt.x, 7);
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    // The discarded move never reaches the hook with HC_ACTION.
    EXPECT_EQ(seen, (std::vector<std::pair<int, LONG>>{{HC_NOREMOVE, 5}, {HC_NOREMOVE, 7}, {HC_ACTION, 7}}));
}

TEST(Win32HookInstallation, RefusesWhatThisPlatformCannotHook)
{
    const HOOKPROC any = [](int, WPARAM, LPARAM) -> LRESULT { return 0; };
    // Any non-null module handle, for the row that supplies one with a global hook.
    const HINSTANCE someModule = reinterpret_cast<HINSTANCE>(0x1000);
    // The rows are a refused hook type, a null procedure, a global hook without a module, and a
    // global hook with a module.
    const struct {
        int type;
        HOOKPROC procedure;
        HINSTANCE module;
        DWORD thread;
        DWORD error;
    } cases[] = {
        {5, any, nullptr, GetCurrentThreadId(), ERROR_INVALID_HOOK_FILTER},
        {WH_MOUSE, nullptr, nullptr, GetCurrentThreadId(), ERROR_INVALID_FILTER_PROC},
        {WH_KEYBOARD, any, nullptr, 0, ERROR_HOOK_NEEDS_HMOD},
        {WH_KEYBOARD, any, someModule, 0, ERROR_NOT_SUPPORTED},
    };
    for (const auto& c : cases) {
        // Clearing the error first keeps a leftover error from satisfying the check.
        SetLastError(0);
        EXPECT_EQ(SetWindowsHookExW(c.type, c.procedure, c.module, c.thread), nullptr);
        EXPECT_EQ(GetLastError(), c.error);
    }
    const HHOOK hook = SetWindowsHookExW(WH_MOUSE, any, nullptr, GetCurrentThreadId());
    EXPECT_TRUE(UnhookWindowsHookEx(hook));
    EXPECT_FALSE(UnhookWindowsHookEx(hook)) << "a removed hook's handle is stale";
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HOOK_HANDLE);
    // With no hook running, CallNextHookEx returns 0.
    EXPECT_EQ(CallNextHookEx(nullptr, HC_ACTION, 0, 0), 0) << "outside a hook there is no next hook";
}

// GetAsyncKeyState follows the hardware at once; GetKeyState follows the messages the thread has retrieved, and
// inside a hook already shows the message being retrieved.
TEST_F(Win32Hooks, KeyStateFollowsRetrievalWhileAsyncStateFollowsTheHardware)
{
    static bool shiftInHook;
    const HOOKPROC readShift = [](int code, WPARAM wParam, LPARAM lParam) -> LRESULT {
        // This reads the synchronous state from inside a mouse hook, that is, during retrieval.
        shiftInHook = GetKeyState(VK_SHIFT) < 0;
        return CallNextHookEx(nullptr, code, wParam, lParam);
    };
    handles[0] = SetWindowsHookExW(WH_MOUSE, readShift, nullptr, GetCurrentThreadId());
    SetFocus(window);
    // A key is down when the high bit is set, so the SHORT is negative.
    const auto down = [](SHORT state) { return state < 0; };
    const struct {
        const char* step;
        UINT keyMessage;  // 0: a mouse move instead
        bool pump;
        bool asyncShift;
        bool syncShift;
    } steps[] = {
        {"Shift pressed, not yet retrieved", WM_KEYDOWN, false, true, false},
        {"retrieved", 0, true, true, true},
        {"Shift released, not yet retrieved", WM_KEYUP, false, false, true},
        {"retrieved", 0, true, false, false},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        // A zero keyMessage injects nothing; that step only pumps.
        if (s.keyMessage) Win32InjectKey(s.keyMessage, VK_LSHIFT);
        if (s.pump) Pump();
        EXPECT_EQ(down(GetAsyncKeyState(VK_SHIFT)), s.asyncShift);
        // The sided key's asynchronous state follows the hardware just as the generic key's does.
        EXPECT_EQ(down(GetAsyncKeyState(VK_LSHIFT)), s.asyncShift);
        EXPECT_EQ(down(GetKeyState(VK_SHIFT)), s.syncShift);
    }
    // A mouse message queued while Shift was down carries that state to its hook, though Shift is up by then.
    Win32InjectKey(WM_KEYDOWN, VK_RSHIFT);
    // The queue now holds Right Shift down, a move, then Right Shift up.
    Win32InjectMouse(WM_MOUSEMOVE, POINT{5, 5}, 0);
    Win32InjectKey(WM_KEYUP, VK_RSHIFT);
    EXPECT_FALSE(down(GetAsyncKeyState(VK_SHIFT)));
    Pump();
    // By the time the move is retrieved the preceding key down has been retrieved too, so the hook
    // sees Shift down.
    EXPECT_TRUE(shiftInHook);
    EXPECT_FALSE(down(GetKeyState(VK_SHIFT)));
}

// Key messages name Shift, Ctrl and Alt by their generic keys, as Windows sends them; the side shows in the key
// state only.
TEST_F(Win32Hooks, SidedModifiersArriveAsTheirGenericKeys)
{
    static WPARAM keyInHook;
    static bool keyDownInHook;
    // The hook reads pressed to know which key's state to check.
    static UINT pressed;
    const HOOKPROC record = [](int code, WPARAM wParam, LPARAM lParam) -> LRESULT {
        keyInHook = wParam;
        keyDownInHook = GetKeyState(static_cast<int>(pressed)) < 0;
        return CallNextHookEx(nullptr, code, wParam, lParam);
    };
    handles[0] = SetWindowsHookExW(WH_KEYBOARD, record, nullptr, GetCurrentThreadId());
    SetFocus(window);
    const struct {
        UINT key;
        bool system;  // Alt goes as a system key
        WPARAM sent;
    } cases[] = {
        {VK_LSHIFT, false, VK_SHIFT},    {VK_RSHIFT, false, VK_SHIFT},  {VK_LCONTROL, false, VK_CONTROL},
        {VK_RCONTROL, false, VK_CONTROL}, {VK_LMENU, true, VK_MENU},     {VK_RMENU, true, VK_MENU},
        {VK_SHIFT, false, VK_SHIFT},     {'A', false, 'A'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        pressed = c.key;
        ReceivedMessages().clear();
        // Alt keys are sent as WM_SYSKEYDOWN and WM_SYSKEYUP, the rest as WM_KEYDOWN and WM_KEYUP.
        Win32InjectKey(c.system ? WM_SYSKEYDOWN : WM_KEYDOWN, c.key);
        Pump();
        EXPECT_EQ(keyInHook, c.sent);
        EXPECT_TRUE(keyDownInHook) << "the key itself is down in the key state";
        ASSERT_EQ(ReceivedMessages().size(), 1u);
        EXPECT_EQ(ReceivedMessages()[0].wParam, c.sent);
        // Zeroing keyInHook shows that the hook ran again for the release.
        keyInHook = 0;
        Win32InjectKey(c.system ? WM_SYSKEYUP : WM_KEYUP, c.key);
        Pump();
        EXPECT_EQ(keyInHook, c.sent) << "the release too";
        EXPECT_FALSE(keyDownInHook) << "the key itself is up in the release's key state";
    }
}

TEST_F(Win32Hooks, KeyReleaseFlagsAndToggleBit)
{
    static LPARAM flags[2];
    static int count;
    count = 0;
    const HOOKPROC record = [](int code, WPARAM wParam, LPARAM lParam) -> LRESULT {
        // count % 2 puts the press in flags[0] and the release in flags[1]; count then shows there
        // were exactly two calls.
        flags[count++ % 2] = lParam;
        return CallNextHookEx(nullptr, code, wParam, lParam);
    };
    handles[0] = SetWindowsHookExW(WH_KEYBOARD, record, nullptr, GetCurrentThreadId());
    // The low bit of GetKeyState is the toggle state.
    const SHORT toggledBefore = GetKeyState('Q') & 1;
    Win32InjectKey(WM_KEYDOWN, 'Q');
    Win32InjectKey(WM_KEYUP, 'Q');
    Pump();
    ASSERT_EQ(count, 2);
    // Bit 31 is the transition state: clear for the press, set for the release.
    EXPECT_EQ(static_cast<DWORD>(flags[0]) & 0x80000000u, 0u) << "press";
    EXPECT_NE(static_cast<DWORD>(flags[1]) & 0x80000000u, 0u) << "release";
    // Bit 30 is the previous key state, down before the release.
    EXPECT_NE(static_cast<DWORD>(flags[1]) & 0x40000000u, 0u) << "previous state down";
    EXPECT_NE(GetKeyState('Q') & 1, toggledBefore) << "each press flips the toggle bit";
}

} // namespace
} // namespace win32_user_test
