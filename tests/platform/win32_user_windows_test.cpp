// The window tree: classes, geometry and hit testing, focus, and the message queue.
#include <gtest/gtest.h>
#include <pthread.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "win32_user_support.h"

namespace win32_user_test {
namespace {

// The frame is at screen 100,50 and is 400x300; the child is at screen 110,70 and is 100x50; the
// grandchild is at 115,75 and is 10x10. TearDown destroys only the frame, and its descendants go
// with it.
class Win32Windows : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetInput();
        frame = RecordingWindow(nullptr, 100, 50, 400, 300);
        child = RecordingWindow(frame, 10, 20, 100, 50);
        grandchild = RecordingWindow(child, 5, 5, 10, 10);
        ReceivedMessages().clear();
    }
    void TearDown() override
    {
        DestroyWindow(frame);
        ResetInput();
    }
    HWND frame = nullptr;
    HWND child = nullptr;
    HWND grandchild = nullptr;
};

TEST_F(Win32Windows, WindowFromPointFindsTheDeepestVisibleWindow)
{
    const struct {
        POINT screen;
        // Pointers into the fixture let a row name a window that is created after the table is
        // written, or nullptr.
        const HWND* expected;  // null: no window
    } cases[] = {
        {{100, 50}, &frame},       // top left corner is inside
        {{110, 70}, &child},
        {{115, 75}, &grandchild},
        {{124, 84}, &grandchild},  // last pixel
        {{125, 85}, &child},       // right and bottom edges are outside
        {{210, 70}, &frame},
        {{500, 50}, nullptr},
        {{99, 50}, nullptr},
    };
    // Traces: 124,84 is 115+9, 75+9, the grandchild's last pixel; 125,85 is just past it but still
    // inside the child.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen.x) + "," + std::to_string(c.screen.y));
        EXPECT_EQ(WindowFromPoint(c.screen), c.expected ? *c.expected : nullptr);
    }
    // Hiding the child also makes the grandchild invisible and not hit, though the grandchild
    // itself was never hidden.
    ShowWindow(child, SW_HIDE);
    EXPECT_EQ(WindowFromPoint(POINT{115, 75}), frame) << "a hidden window and its children are not hit";
    EXPECT_FALSE(IsWindowVisible(grandchild));
}

// A window hears WM_DESTROY before its children, the last created first, each subtree whole before the next.
TEST_F(Win32Windows, DestroyingAWindowTellsItThenItsChildrenLastFirstDepthFirst)
{
    // beside is created after child, so the expected order is frame, beside, besideChild, then
    // child and grandchild.
    const HWND beside = RecordingWindow(frame, 200, 20, 50, 50);
    const HWND besideChild = RecordingWindow(beside, 1, 1, 5, 5);
    ReceivedMessages().clear();
    EXPECT_TRUE(DestroyWindow(frame));
    std::vector<HWND> told;
    for (const Received& r : ReceivedMessages()) {
        if (r.message == WM_DESTROY) told.push_back(r.window);
    }
    EXPECT_EQ(told, (std::vector<HWND>{frame, beside, besideChild, child, grandchild}));
    for (const HWND gone : told) EXPECT_FALSE(IsWindow(gone));
    // A handle that has already been destroyed is refused with ERROR_INVALID_WINDOW_HANDLE.
    EXPECT_FALSE(DestroyWindow(frame));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

// A chain of child windows far deeper than the stack of the thread that runs it: made, hit tested at its corner and
// destroyed there.
struct DeepWindowChain {
    // At a hundred bytes or so of stack a level, a walk that recursed would need ten megabytes.
    static constexpr int kDepth = 100000;
    // The thread's stack size is 256 KB.
    static constexpr size_t kStackBytes = 256 * 1024;

    // Building, hit testing and destroying all happen on the small-stack thread, so any recursion
    // per level would exhaust it.
    static void* Run(void* argument)
    {
        auto* chain = static_cast<DeepWindowChain*>(argument);
        chain->top = RecordingWindow(nullptr, 1000, 1000, 10, 10);
        HWND foot = chain->top;
        // Each level is a 10x10 child at 0,0 of the one before, so every window covers screen
        // 1000..1009 and the hit should reach the deepest, foot.
        for (int level = 1; level < kDepth; ++level) foot = RecordingWindow(foot, 0, 0, 10, 10);
        chain->hitFoot = WindowFromPoint(POINT{1005, 1005}) == foot;
        ReceivedMessages().clear();
        chain->destroyed = DestroyWindow(chain->top) == TRUE;
        // Every level must have received exactly one WM_DESTROY, for kDepth in total.
        for (const Received& r : ReceivedMessages()) chain->told += r.message == WM_DESTROY ? 1 : 0;
        chain->footGone = !IsWindow(foot);
        return nullptr;
    }

    HWND top = nullptr;
    bool hitFoot = false;
    bool destroyed = false;
    int told = 0;
    bool footGone = false;
};

TEST_F(Win32Windows, AChainFarDeeperThanTheStackIsHitAndDestroyed)
{
    DeepWindowChain chain;
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, DeepWindowChain::kStackBytes);
    pthread_t thread;
    ASSERT_EQ(pthread_create(&thread, &attributes, &DeepWindowChain::Run, &chain), 0);
    // The results are read only after the join, when the thread has finished writing them.
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
    EXPECT_TRUE(chain.hitFoot);
    EXPECT_TRUE(chain.destroyed);
    EXPECT_EQ(chain.told, DeepWindowChain::kDepth);
    EXPECT_TRUE(chain.footGone);
    EXPECT_FALSE(IsWindow(chain.top));
}

TEST_F(Win32Windows, OverlappingSiblingsFirstCreatedIsOnTop)
{
    // later covers frame x 50..149 and child covers 10..109, so they overlap at 50..109.
    const HWND later = RecordingWindow(frame, 50, 20, 100, 50);
    // Screen 160,80 is frame 60,30, inside both windows; the first created, child, is on top.
    // Screen 220,80 is frame 120, which only later covers.
    EXPECT_EQ(WindowFromPoint(POINT{160, 80}), child);
    EXPECT_EQ(WindowFromPoint(POINT{220, 80}), later);
    // Z order is the order of creation: GW_HWNDNEXT walks down it, GW_HWNDPREV up, and each ends at the last sibling.
    const struct {
        HWND from;
        UINT command;
        HWND to;
    } steps[] = {
        {frame, GW_CHILD, child},      {child, GW_HWNDNEXT, later},    {later, GW_HWNDNEXT, nullptr},
        {later, GW_HWNDPREV, child},   {child, GW_HWNDPREV, nullptr},  {grandchild, GW_HWNDPREV, nullptr},
    };
    // The command is streamed so that a failure shows which step failed.
    for (const auto& step : steps) EXPECT_EQ(GetWindow(step.from, step.command), step.to) << step.command;
}

TEST_F(Win32Windows, CoordinatesMapThroughTheParentChain)
{
    // Trace: the grandchild's client origin is screen 115,75, so 1,2 becomes 116,77; the child's
    // origin is 110,70, so that becomes 6,7.
    POINT p{1, 2};
    ASSERT_TRUE(ClientToScreen(grandchild, &p));
    EXPECT_EQ(p.x, 116);
    EXPECT_EQ(p.y, 77);
    ASSERT_TRUE(ScreenToClient(child, &p));
    EXPECT_EQ(p.x, 6);
    EXPECT_EQ(p.y, 7);
    RECT rect;
    ASSERT_TRUE(GetClientRect(child, &rect));
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.right, 100);
    EXPECT_EQ(rect.bottom, 50);
    ASSERT_TRUE(GetWindowRect(child, &rect));
    EXPECT_EQ(rect.left, 110);
    EXPECT_EQ(rect.top, 70);
    EXPECT_EQ(rect.right, 210);
    EXPECT_EQ(rect.bottom, 120);
    EXPECT_FALSE(GetClientRect(nullptr, &rect));
}

TEST_F(Win32Windows, IsChildFollowsChildWindowsOnly)
{
    // A window with a parent but no WS_CHILD is owned rather than a child, so IsChild is FALSE for
    // it.
    const HWND owned = CreateWindowExW(0, L"Static", L"", WS_VISIBLE, 0, 0, 5, 5, frame, nullptr, nullptr, nullptr);
    const struct {
        HWND parent;
        HWND window;
        BOOL expected;
    } cases[] = {
        {frame, child, TRUE},   {frame, grandchild, TRUE}, {child, grandchild, TRUE}, {grandchild, child, FALSE},
        {frame, frame, FALSE},  {nullptr, frame, FALSE},   {frame, owned, FALSE},     {frame, nullptr, FALSE},
    };
    for (const auto& c : cases) EXPECT_EQ(IsChild(c.parent, c.window), c.expected);
}

TEST_F(Win32Windows, ClassNamesAndRegistration)
{
    wchar_t name[64] = {};
    // "Win32UserTestRecorder" has 21 characters, and the count excludes the terminator.
    EXPECT_EQ(GetClassNameW(child, name, 64), 21);
    EXPECT_STREQ(name, L"Win32UserTestRecorder");
    // A buffer of 6 holds 5 characters and the terminator.
    EXPECT_EQ(GetClassNameW(child, name, 6), 5) << "cut to the buffer and terminated";
    EXPECT_STREQ(name, L"Win32");
    const HWND edit = CreateWindowExW(0, L"EDIT", L"", WS_CHILD, 0, 0, 5, 5, frame, nullptr, nullptr, nullptr);
    GetClassNameW(edit, name, 64);
    EXPECT_STREQ(name, L"Edit") << "system classes keep their own spelling";

    EXPECT_EQ(CreateWindowExW(0, L"NoSuchClass", L"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);
    WNDCLASSW again{};
    again.lpfnWndProc = DefWindowProcW;
    // The lowercase spelling of an existing class is refused as already registered.
    again.lpszClassName = L"win32usertestrecorder";
    EXPECT_EQ(RegisterClassW(&again), 0) << "names compare ignoring case";
    EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);
}

// GetWindowTextW cuts the text to the buffer and terminates it; the length counts no terminator.
TEST_F(Win32Windows, WindowTextIsCutToTheBufferAndItsLengthLeavesOutTheTerminator)
{
    SetWindowTextW(child, L"Verdigo");
    EXPECT_EQ(GetWindowTextLengthW(child), 7);
    EXPECT_EQ(GetWindowTextLengthW(nullptr), 0);
    const struct {
        int capacity;
        int copied;
        const wchar_t* text;   // nullptr: the buffer is left alone
    } cases[] = {
        {-1, 0, nullptr}, {0, 0, nullptr}, {1, 0, L""}, {4, 3, L"Ver"}, {7, 6, L"Verdig"}, {8, 7, L"Verdigo"},
        {64, 7, L"Verdigo"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.capacity);
        wchar_t buffer[64];
        std::fill(std::begin(buffer), std::end(buffer), L'#');
        EXPECT_EQ(GetWindowTextW(child, buffer, row.capacity), row.copied);
        if (row.text) {
            EXPECT_STREQ(buffer, row.text);
        } else {
            EXPECT_EQ(buffer[0], L'#');
        }
        // The slot after the terminator must still hold the fill character.
        EXPECT_EQ(buffer[row.copied + 1], L'#') << "nothing written past the terminator";
    }
}

TEST_F(Win32Windows, FocusMovesWithKillAndSetFocusAndDiesWithItsWindow)
{
    EXPECT_EQ(SetFocus(child), nullptr);
    EXPECT_EQ(SetFocus(grandchild), child);
    // The expected messages are WM_SETFOCUS to the child, then WM_KILLFOCUS to the child, then
    // WM_SETFOCUS to the grandchild.
    ASSERT_EQ(ReceivedMessages().size(), 3u);
    EXPECT_EQ(ReceivedMessages()[0].message, static_cast<UINT>(WM_SETFOCUS));
    EXPECT_EQ(ReceivedMessages()[1].message, static_cast<UINT>(WM_KILLFOCUS));
    EXPECT_EQ(ReceivedMessages()[1].window, child);
    EXPECT_EQ(ReceivedMessages()[2].window, grandchild);
    // Destroying the child also destroys the focused grandchild, and focus is left with no window.
    DestroyWindow(child);
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_FALSE(IsWindow(grandchild));
}

TEST_F(Win32Windows, QueueFiltersQuitsAndTranslatesKeys)
{
    PostMessageW(child, WM_USER + 1, 1, 0);
    PostMessageW(frame, WM_USER + 2, 2, 0);
    MSG msg;
    // The child's message, though posted first, is skipped by the frame filter.
    ASSERT_TRUE(PeekMessageW(&msg, frame, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 2)) << "a window filter takes that window's messages";
    // A message range alone still finds the child's message.
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_USER + 1, WM_USER + 1, PM_REMOVE));
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));

    SetFocus(child);
    Win32InjectKey(WM_KEYDOWN, '7');
    ASSERT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.hwnd, child);
    // Translating the '7' key down queues a WM_CHAR '7', which the next GetMessageW returns.
    EXPECT_TRUE(TranslateMessage(&msg));
    ASSERT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_CHAR));
    EXPECT_EQ(msg.wParam, static_cast<WPARAM>(L'7'));

    // The quit is posted before the key up, yet it is expected to come out after it.
    PostQuitMessage(3);
    Win32InjectKey(WM_KEYUP, '7');
    ASSERT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_KEYUP)) << "WM_QUIT waits until nothing else does";
    // GetMessageW returns 0 for WM_QUIT, and wParam carries the exit code 3.
    EXPECT_EQ(GetMessageW(&msg, nullptr, 0, 0), 0);
    EXPECT_EQ(msg.wParam, 3u);
}

TEST_F(Win32Windows, MouseInputReachesTheWindowUnderTheCursorInClientCoordinates)
{
    // Screen 113,90 lies in the child, whose origin is 110,70, so the expected client point is
    // 3,20.
    Win32InjectMouse(WM_LBUTTONDOWN, POINT{113, 90}, 0);
    POINT cursor;
    GetCursorPos(&cursor);
    EXPECT_EQ(cursor.x, 113);
    EXPECT_EQ(Pump(), 1);
    ASSERT_EQ(ReceivedMessages().size(), 1u);
    const Received& r = ReceivedMessages()[0];
    EXPECT_EQ(r.window, child);
    EXPECT_EQ(GET_X_LPARAM(r.lParam), 3);
    EXPECT_EQ(GET_Y_LPARAM(r.lParam), 20);
    EXPECT_EQ(r.wParam & MK_LBUTTON, static_cast<WPARAM>(MK_LBUTTON));
    // With no window at the point the injection returns false, but the release is still applied to
    // the button state.
    EXPECT_FALSE(Win32InjectMouse(WM_LBUTTONUP, POINT{-5, -5}, 0)) << "no window there";
    EXPECT_GE(GetAsyncKeyState(VK_LBUTTON), 0) << "the button is up anyway";
}

bool IsPressOrDoubleClick(UINT message)
{
    return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN ||
           message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK || message == WM_MBUTTONDBLCLK;
}

// What the presses arrived as, in order, whatever window took them.
std::vector<UINT> Presses()
{
    std::vector<UINT> presses;
    for (const Received& r : ReceivedMessages()) {
        if (IsPressOrDoubleClick(r.message)) presses.push_back(r.message);
    }
    return presses;
}

UINT ReleaseOf(UINT press)
{
    // Any press that is not left or right maps to WM_MBUTTONUP.
    return press == WM_LBUTTONDOWN ? WM_LBUTTONUP : press == WM_RBUTTONDOWN ? WM_RBUTTONUP : WM_MBUTTONUP;
}

// Pressed and released at the point.
void Click(UINT press, POINT at)
{
    Win32InjectMouse(press, at, 0);
    Win32InjectMouse(ReleaseOf(press), at, 0);
}

// A row that leaves the input clock at its default step.
const DWORD kDefaultStep = 0;

// spot is at x 699, the last column of the window at 600..699; the window beside starts at 700, so
// a move of +1 lands in it.
TEST_F(Win32Windows, QuickPressesAtOneSpotPairIntoDoubleClicks)
{
    // Near the right edge of the window, with another that takes double clicks just beside it.
    const POINT spot{699, 100};
    const struct {
        const char* name;
        bool doubleClicks;  // the window's class has CS_DBLCLKS
        DWORD step;         // milliseconds from one event to the next; two events from press to press
        UINT first;
        UINT second;
        POINT moved;  // from the first press to the second
        UINT arrives;  // what the second press arrives as
        UINT held = 0; // a key held down for the second press only
    } cases[] = {
        {"quick and still", true, 100, WM_LBUTTONDOWN, WM_LBUTTONDOWN, {0, 0}, WM_LBUTTONDBLCLK},
        {"right button", true, 100, WM_RBUTTONDOWN, WM_RBUTTONDOWN, {0, 0}, WM_RBUTTONDBLCLK},
        {"middle button", true, 100, WM_MBUTTONDOWN, WM_MBUTTONDOWN, {0, 0}, WM_MBUTTONDBLCLK},
        // The bounds as Wine 8.0 keeps them (GetDoubleClickTime 500, SM_CXDOUBLECLK = SM_CYDOUBLECLK = 4).
        {"498 ms apart", true, 249, WM_LBUTTONDOWN, WM_LBUTTONDOWN, {0, 0}, WM_LBUTTONDBLCLK},
        {"500 ms apart", true, 250, WM_LBUTTONDOWN, WM_LBUTTONDOWN, {0, 0}, WM_LBUTTONDOWN},
        {"at the default pace", true, kDefaultStep, WM_LBUTTONDOWN, WM_LBUTTONDOWN, {0, 0}, WM_LBUTTONDOWN},
        {"1 pixel off both ways", true, 100, WM_LBUTTONDOWN, WM_LBUTTONDOWN, {-1, 1}, WM_LBUTTONDBLCLK},
        {"2 pixels to the left", true, 100, WM_LBUTTONDOWN, WM_LBUTTONDOWN, {-2, 0}, WM_LBUTTONDOWN},
        {"2 pixels up", true, 100, WM_LBUTTONDOWN, WM_LBUTTONDOWN, {0, -2}, WM_LBUTTONDOWN},
        {"1 pixel on, in the window beside", true, 100, WM_LBUTTONDOWN, WM_LBUTTONDOWN, {1, 0}, WM_LBUTTONDOWN},
        {"Shift held for the second", true, 100, WM_LBUTTONDOWN, WM_LBUTTONDOWN, {0, 0}, WM_LBUTTONDOWN, VK_SHIFT},
        {"another button", true, 100, WM_LBUTTONDOWN, WM_RBUTTONDOWN, {0, 0}, WM_RBUTTONDOWN},
        {"a class without CS_DBLCLKS", false, 100, WM_LBUTTONDOWN, WM_LBUTTONDOWN, {0, 0}, WM_LBUTTONDOWN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReceivedMessages().clear();
        const HWND window = RecordingWindow(nullptr, 600, 50, 100, 100, c.doubleClicks);
        const HWND beside = RecordingWindow(nullptr, 700, 50, 100, 100, true);
        // Win32SetInputTimeStep returns the previous step, which is restored at the end of the
        // row. A press and a release are two events, so a step of 249 puts the presses 498 ms
        // apart, which pair, while 250 puts them 500 ms apart, which do not.
        const DWORD before = c.step == kDefaultStep ? 0 : Win32SetInputTimeStep(c.step);
        Click(c.first, spot);
        // The held key's press and release are injected between the two clicks.
        if (c.held) Win32InjectKey(WM_KEYDOWN, c.held);
        Click(c.second, POINT{spot.x + c.moved.x, spot.y + c.moved.y});
        if (c.held) Win32InjectKey(WM_KEYUP, c.held);
        if (c.step != kDefaultStep) Win32SetInputTimeStep(before);
        Pump();
        EXPECT_EQ(Presses(), (std::vector<UINT>{c.first, c.arrives}));
        DestroyWindow(window);
        DestroyWindow(beside);
        // A slow move, so that no press of this row pairs with the next row's.
        Win32InjectMouse(WM_MOUSEMOVE, spot, 0);
        Pump();
    }
}

TEST_F(Win32Windows, ADoubleClickPairsNoFurtherAndMessageTimesFollowTheStep)
{
    const HWND window = RecordingWindow(nullptr, 600, 50, 100, 100, true);
    const POINT spot{650, 100};
    // With a step of 100, every input message is expected to be timed 100 ms after the one before.
    const DWORD before = Win32SetInputTimeStep(100);
    std::vector<DWORD> times;
    for (int i = 0; i < 4; ++i) {
        Click(WM_LBUTTONDOWN, spot);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            times.push_back(msg.time);
            DispatchMessageW(&msg);
        }
    }
    Win32SetInputTimeStep(before);
    // The third press does not pair with the double click before it; the fourth pairs with the
    // third.
    EXPECT_EQ(Presses(), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}));
    ASSERT_EQ(times.size(), 8u);
    // The eight messages are four presses and four releases, each 100 ms after the previous one.
    for (size_t i = 1; i < times.size(); ++i) EXPECT_EQ(times[i] - times[i - 1], 100u);
    // Injecting a double click directly is refused with ERROR_INVALID_PARAMETER.
    EXPECT_FALSE(Win32InjectMouse(WM_LBUTTONDBLCLK, spot, 0)) << "no hardware sends a double click";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    DestroyWindow(window);
}

} // namespace
} // namespace win32_user_test
