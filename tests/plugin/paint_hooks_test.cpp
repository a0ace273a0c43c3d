// The keyboard, wheel and viewport mouse hooks, driven through the input queue and the host's message loop, as
// tables of input and expected effect.
#include <custcont.h>
#include <win32_host.h>

#include <functional>
#include <limits>

#include "paint_test_support.h"
#include "plugin/param_block.h"
#include "ui/host_windows.h"

namespace verdigo::test {
namespace {

// Where keyboard focus is put before a key is injected; Nowhere makes FocusWindow return null, so
// SetFocus clears focus altogether.
enum class Focus { Viewport, RollupEdit, Rollup, ControlOutsideRollup, Nowhere };

// A class of typing control that the host does not register, in a case of its own: class names match in any case.
const wchar_t* const kFlatEditClass = L"CUSTEDITFLAT";

// Adds to the shared paint fixture a way to turn a Focus row into a live window that can take
// keyboard focus.
class PaintHooks : public PaintTest {
protected:
    HWND FocusWindow(Focus focus, const wchar_t* controlClass)
    {
        switch (focus) {
        case Focus::Viewport:
            return viewport->Window();
        case Focus::RollupEdit:
            return core.Windows().RollupEdit();
        case Focus::Rollup:
            return core.Windows().RollupStandIn();
        case Focus::ControlOutsideRollup:
            return Control(controlClass);
        case Focus::Nowhere:
            break;
        }
        return nullptr;
    }
    // Creates a new visible child of the given class on each call; it is not destroyed here, so
    // each ControlOutsideRollup row adds one more control to the command panel.
    HWND Control(const wchar_t* className)
    {
        WNDCLASSW flatEdit = {};
        flatEdit.lpszClassName = kFlatEditClass;
        flatEdit.lpfnWndProc = DefWindowProcW;
        RegisterClassW(&flatEdit);  // refused, harmlessly, when an earlier case registered it
        // Parented to the command panel rather than the rollup, so focus sits on a control outside
        // the rollup window.
        return CreateWindowExW(0, className, L"", WS_CHILD | WS_VISIBLE, 0, 900, 50, 20, core.Windows().CommandPanel(),
                               nullptr, nullptr, nullptr);
    }
};

// One row of the key table: where focus is, whether the plug-in knows the rollup, the message and
// key injected, and whether the paint mode must end.
struct KeyCase {
    const char* name;
    Focus focus;
    bool rollupOpen;  // the rollup's window is known to the plug-in
    UINT message;
    UINT key;
    // True when the key ends the mode; the test then also expects the StopPaint log line and a
    // removed keyboard hook.
    bool leaves;
    WPARAM arrives = 0;  // the key the host's message names when not `key` itself (Shift, Ctrl, Alt go generic)
    const wchar_t* controlClass = nullptr;  // the class of the control outside the rollup
};

// Modifiers never leave, nor does a key release. Typing into an edit, custom edit or spinner
// stays, but Esc there leaves. A button does not take typing, so a digit there leaves. The same
// digit in the rollup stays only when hPanel names it: with rollupOpen false it leaves.
const KeyCase kKeyCases[] = {
    {"Shift", Focus::Viewport, false, WM_KEYDOWN, VK_SHIFT, false},
    {"left Shift", Focus::Viewport, false, WM_KEYDOWN, VK_LSHIFT, false, VK_SHIFT},
    {"right Ctrl", Focus::Viewport, false, WM_KEYDOWN, VK_RCONTROL, false, VK_CONTROL},
    {"Ctrl", Focus::Viewport, false, WM_KEYDOWN, VK_CONTROL, false},
    {"Alt", Focus::Viewport, false, WM_SYSKEYDOWN, VK_MENU, false},
    {"right Alt", Focus::Viewport, false, WM_SYSKEYDOWN, VK_RMENU, false, VK_MENU},
    {"Shift with no focus", Focus::Nowhere, false, WM_KEYDOWN, VK_SHIFT, false},
    {"a letter in the viewport", Focus::Viewport, false, WM_KEYDOWN, 'A', true},
    {"F1 in the viewport", Focus::Viewport, false, WM_KEYDOWN, VK_F1, true},
    {"Esc in the viewport", Focus::Viewport, false, WM_KEYDOWN, VK_ESCAPE, true},
    {"a digit in the rollup's edit", Focus::RollupEdit, true, WM_KEYDOWN, '5', false},
    {"Esc in the rollup's edit", Focus::RollupEdit, true, WM_KEYDOWN, VK_ESCAPE, true},
    {"a digit in the rollup itself", Focus::Rollup, true, WM_KEYDOWN, '5', false},
    {"a digit in the rollup window unknown to the plug-in", Focus::Rollup, false, WM_KEYDOWN, '5', true},
    {"a digit in an edit control elsewhere", Focus::ControlOutsideRollup, false, WM_KEYDOWN, '5', false, 0, L"Edit"},
    {"a digit in a custom edit elsewhere", Focus::ControlOutsideRollup, false, WM_KEYDOWN, '5', false, 0,
     host::kCustomEditClass},
    {"a digit in a flat custom edit elsewhere", Focus::ControlOutsideRollup, false, WM_KEYDOWN, '5', false, 0,
     kFlatEditClass},
    {"a digit in a spinner elsewhere", Focus::ControlOutsideRollup, false, WM_KEYDOWN, '5', false, 0,
     SPINNER_CLASS_NAME},
    {"a digit in a button elsewhere", Focus::ControlOutsideRollup, false, WM_KEYDOWN, '5', true, 0, L"Button"},
    {"Esc in a custom edit elsewhere", Focus::ControlOutsideRollup, false, WM_KEYDOWN, VK_ESCAPE, true, 0,
     host::kCustomEditClass},
    {"Esc in a spinner elsewhere", Focus::ControlOutsideRollup, false, WM_KEYDOWN, VK_ESCAPE, true, 0,
     SPINNER_CLASS_NAME},
    {"a letter with no focus", Focus::Nowhere, false, WM_KEYDOWN, 'A', true},
    {"a letter's release", Focus::Viewport, false, WM_KEYUP, 'A', false},
};

TEST_F(PaintHooks, KeysLeaveByFocusAndStillReachTheHost)
{
    for (const KeyCase& c : kKeyCases) {
        SCOPED_TRACE(c.name);
        // Each row starts a fresh paint mode, so the previous row's end or stop cannot leak into
        // it.
        object->StartPaint();
        // Set or cleared on every row, so the plug-in knows the rollup only in rows that say so.
        painterDlgProc.hPanel = c.rollupOpen ? core.Windows().RollupStandIn() : nullptr;
        const HWND focus = FocusWindow(c.focus, c.controlClass);
        // Only the Nowhere row may have no window; a failed CreateWindowExW stops the row here
        // instead of testing with focus nowhere.
        ASSERT_TRUE(focus || c.focus == Focus::Nowhere);
        SetFocus(focus);
        // Log lines written before this key are left out of HasLogLine below.
        const long mark = LogSize();
        Win32InjectKey(c.message, c.key);
        MSG msg;
        bool reached = false;
        // Drains the queue and looks for the message at the focused window with the expected key:
        // for left Shift VK_LSHIFT goes in and the host's message names VK_SHIFT, taken from
        // arrives.
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == c.message && msg.hwnd == focus && msg.wParam == (c.arrives ? c.arrives : c.key)) {
                reached = true;
            }
        }
        EXPECT_TRUE(reached) << "a key is never swallowed";
        // Leaving is seen three ways, and all must agree with the row: the painting flag, the
        // StopPaint log line and the keyboard hook.
        EXPECT_EQ(!object->painting, c.leaves);
        EXPECT_EQ(HasLogLine(mark, "  StopPaint"), c.leaves);
        EXPECT_EQ(paintHooks.keyboardHook == nullptr, c.leaves);
        // Stops any mode still running so the next row's StartPaint is a fresh start.
        object->StopPaint();
        // Shift, Ctrl and Alt stay down otherwise, and a down Alt marks later keys.
        if (c.message == WM_KEYDOWN || c.message == WM_SYSKEYDOWN) Key(WM_KEYUP, c.key);
    }
}

// In Single mode a Shift release, left or right, ends the line chain by clearing both flags; a
// Ctrl release does not, and Brush and Erase keep them.
TEST_F(PaintHooks, ShiftReleaseEndsTheLineChainOnlyInSingle)
{
    const struct {
        void (*start)(VerdigoToolObject&);
        UINT key;
        bool reset;
    } cases[] = {
        {[](VerdigoToolObject& o) { o.StartSingle(); }, VK_SHIFT, true},
        {[](VerdigoToolObject& o) { o.StartSingle(); }, VK_RSHIFT, true},
        {[](VerdigoToolObject& o) { o.StartSingle(); }, VK_CONTROL, false},
        {[](VerdigoToolObject& o) { o.StartPaint(); }, VK_SHIFT, false},
        {[](VerdigoToolObject& o) { o.StartErase(); }, VK_LSHIFT, false},
    };
    SetFocus(viewport->Window());
    for (const auto& c : cases) {
        c.start(*object);
        Key(WM_KEYDOWN, c.key);
        // Set after the key goes down, so only the release can clear them.
        MouseProc().anchorValid = true;
        MouseProc().shiftPressValid = true;
        Key(WM_KEYUP, c.key);
        // Releasing any key here never ends the mode.
        EXPECT_TRUE(object->painting);
        EXPECT_EQ(!MouseProc().anchorValid && !MouseProc().shiftPressValid, c.reset) << c.key;
        object->StopPaint();
    }
}

// With the keyboard hook installed for the host's pick mode, a Shift press and release leave it; a
// letter ends pick mode once through the host, redraws once and removes the hook with its host
// pointer and pick flag.
TEST_F(PaintHooks, PickFlavourEndsThePickModeThroughTheHost)
{
    InstallPickKeyboardHook(&core);
    SetFocus(viewport->Window());
    Key(WM_KEYDOWN, VK_SHIFT);
    Key(WM_KEYUP, VK_SHIFT);
    EXPECT_EQ(core.ClearPickModeCount(), 0);
    const int redraws = core.RedrawCount();
    Key(WM_KEYDOWN, 'A');
    EXPECT_EQ(core.ClearPickModeCount(), 1);
    EXPECT_EQ(core.RedrawCount(), redraws + 1);
    EXPECT_EQ(paintHooks.keyboardHook, nullptr);
    EXPECT_EQ(paintHooks.keyboardHookIp, nullptr);
    EXPECT_FALSE(paintHooks.keyboardHookIsPick);
}

// What the cursor is over when the wheel turns.
enum class Under { Viewport, Rollup, RollupEdit };

// One wheel turn: parameter values before, the wheel delta, values expected after, what the cursor
// is over, and whether the plug-in swallows it.
struct WheelCase {
    const char* name;
    // Order does not choose the parameter: the rows below show Alt wins over Ctrl, and Ctrl over
    // Shift.
    std::vector<UINT> modifiers;  // pressed in this order before the wheel
    float radius, spacing, pressure;
    short delta;
    float radiusAfter, spacingAfter, pressureAfter;
    Under under;
    bool swallowed;
};

const float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Radius and spacing step a tenth per notch, at least 1: radius 100 with delta 120 gives 110, with
// 60 gives 105, and radius 5 gives 6 since 0.5 is raised to 1. Spacing 0.5 down a notch stops at
// 0. Pressure steps 0.05 within 0 to 1: -1200 is ten notches, so 0.3 falls to 0. An infinite
// radius read as 100000 drops by 10000 to 90000; -inf and NaN read as the floor 1 and rise to 2.
const WheelCase kWheelCases[] = {
    {"Alt: radius up a tenth", {VK_MENU}, 100, 40, 1, 120, 110, 40, 1, Under::Viewport, true},
    {"Alt: the step is at least 1", {VK_MENU}, 5, 40, 1, 120, 6, 40, 1, Under::Viewport, true},
    {"Alt: the radius stops at 100000", {VK_MENU}, 100000, 40, 1, 120, 100000, 40, 1, Under::Viewport, true},
    {"Alt: the radius stops at 1", {VK_MENU}, 1, 40, 1, -120, 1, 40, 1, Under::Viewport, true},
    {"Alt: half a notch", {VK_MENU}, 100, 40, 1, 60, 105, 40, 1, Under::Viewport, true},
    {"Ctrl: spacing down to 0", {VK_CONTROL}, 100, 0.5f, 1, -120, 100, 0, 1, Under::Viewport, true},
    {"Ctrl: spacing up from 0", {VK_CONTROL}, 100, 0, 1, 120, 100, 1, 1, Under::Viewport, true},
    {"Ctrl: the spacing stops at 100000", {VK_CONTROL}, 100, 100000, 1, 120, 100, 100000, 1, Under::Viewport, true},
    // A value that is not finite steps from what the paint tools read: an infinity as 100000, NaN as the floor.
    {"Alt: one notch down from an infinite radius", {VK_MENU}, kInf, 40, 1, -120, 90000, 40, 1, Under::Viewport, true},
    {"Alt: one notch up from an infinite radius", {VK_MENU}, kInf, 40, 1, 120, 100000, 40, 1, Under::Viewport, true},
    {"Alt: one notch up from a radius of -inf", {VK_MENU}, -kInf, 40, 1, 120, 2, 40, 1, Under::Viewport, true},
    {"Alt: one notch up from a NaN radius", {VK_MENU}, kNaN, 40, 1, 120, 2, 40, 1, Under::Viewport, true},
    {"Ctrl: one notch down from an infinite spacing", {VK_CONTROL}, 100, kInf, 1, -120, 100, 90000, 1, Under::Viewport,
     true},
    {"Ctrl: one notch up from a NaN spacing", {VK_CONTROL}, 100, kNaN, 1, 120, 100, 1, 1, Under::Viewport, true},
    {"Shift: one notch up", {VK_SHIFT}, 100, 40, 0.5f, 120, 100, 40, 0.55f, Under::Viewport, true},
    {"Shift: one notch down", {VK_SHIFT}, 100, 40, 0.5f, -120, 100, 40, 0.45f, Under::Viewport, true},
    {"Shift: pressure stops at 1", {VK_SHIFT}, 100, 40, 0.98f, 120, 100, 40, 1, Under::Viewport, true},
    {"Shift: ten notches down stop at 0", {VK_SHIFT}, 100, 40, 0.3f, -1200, 100, 40, 0, Under::Viewport, true},
    {"Alt before Ctrl", {VK_CONTROL, VK_MENU}, 100, 40, 1, 120, 110, 40, 1, Under::Viewport, true},
    {"Ctrl before Shift", {VK_SHIFT, VK_CONTROL}, 100, 40, 0.5f, 120, 100, 44, 0.5f, Under::Viewport, true},
    {"right Alt counts as Alt", {VK_RMENU}, 100, 40, 1, 120, 110, 40, 1, Under::Viewport, true},
    {"no modifier: the viewport scrolls", {}, 100, 40, 1, 120, 100, 40, 1, Under::Viewport, false},
    {"over the rollup", {VK_MENU}, 100, 40, 1, 120, 100, 40, 1, Under::Rollup, false},
    {"over an edit box in the rollup", {VK_MENU}, 100, 40, 1, 120, 100, 40, 1, Under::RollupEdit, false},
    {"over the rollup without modifier", {}, 100, 40, 1, 120, 100, 40, 1, Under::Rollup, false},
};

TEST_F(PaintHooks, WheelWithModifiersChangesOneParameter)
{
    // The rollup is known to the plug-in in every row, so a wheel over it or its edit is left
    // alone.
    painterDlgProc.hPanel = core.Windows().RollupStandIn();
    for (const WheelCase& c : kWheelCases) {
        SCOPED_TRACE(c.name);
        Set(pb_brushRadius, c.radius);
        Set(pb_spacing, c.spacing);
        Set(pb_pressure, c.pressure);
        object->StartPaint();
        // Alt keys go down as WM_SYSKEYDOWN, as Windows sends them; the others as WM_KEYDOWN.
        for (UINT key : c.modifiers) Key(key == VK_MENU || key == VK_RMENU ? WM_SYSKEYDOWN : WM_KEYDOWN, key);
        // Only this wheel's notifications are counted below.
        objectNode->ClearNotifications();
        // An unchanged count after the wheel means the hook swallowed it.
        const size_t received = viewport->ReceivedMessages().size();
        if (c.under == Under::Viewport) {
            Mouse(WM_MOUSEWHEEL, IPoint2(320, 240), c.delta);
        } else {
            const HWND window = c.under == Under::Rollup ? core.Windows().RollupStandIn() : core.Windows().RollupEdit();
            // The assert below checks that the point hits this window itself and not a child over
            // it.
            POINT point{5, c.under == Under::Rollup ? 300 : 5};
            ClientToScreen(window, &point);
            ASSERT_EQ(WindowFromPoint(point), window);
            // Injected through the queue and pumped, so the wheel reaches the hooks on its way to
            // a window other than the viewport.
            Win32InjectMouse(WM_MOUSEWHEEL, point, c.delta);
            host::PumpMessages();
        }
        EXPECT_FLOAT_EQ(Get(pb_brushRadius), c.radiusAfter);
        EXPECT_FLOAT_EQ(Get(pb_spacing), c.spacingAfter);
        EXPECT_FLOAT_EQ(Get(pb_pressure), c.pressureAfter);
        EXPECT_EQ(DisplayNotifications(), c.swallowed ? 1 : 0) << "the rollup and the brush show the new value";
        if (c.under == Under::Viewport) {
            // Only viewport rows are checked here, as the rollup rows never send the wheel to the
            // viewport.
            EXPECT_EQ(viewport->ReceivedMessages().size() == received, c.swallowed);
        }
        EXPECT_TRUE(object->painting) << "no modifier key leaves the mode";
        // Releases the modifiers so none stays down into the next row.
        for (UINT key : c.modifiers) Key(WM_KEYUP, key);
        object->StopPaint();
    }
}

TEST_F(PaintHooks, LeftAndRightPressesInTheActiveViewportAreSwallowed)
{
    object->StartPaint();
    const Point3 centre(0, 0, 0);
    // The move and the release reach the viewport, but the left press is swallowed and paints.
    MouseAt(WM_MOUSEMOVE, centre);
    MouseAt(WM_LBUTTONDOWN, centre);
    MouseAt(WM_LBUTTONUP, centre);
    EXPECT_GT(Count(), 0);
    EXPECT_TRUE(ViewportReceived(WM_MOUSEMOVE));
    EXPECT_FALSE(ViewportReceived(WM_LBUTTONDOWN));
    EXPECT_TRUE(ViewportReceived(WM_LBUTTONUP));
    EXPECT_TRUE(object->painting);

    const long mark = LogSize();
    // A right press is swallowed too, ends the mode and removes the viewport hook from inside its
    // own call.
    MouseAt(WM_RBUTTONDOWN, centre);
    EXPECT_FALSE(ViewportReceived(WM_RBUTTONDOWN));
    EXPECT_FALSE(object->painting);
    EXPECT_EQ(paintHooks.viewportMouseHook, nullptr) << "removed while it ran";
    EXPECT_TRUE(HasLogLine(mark, "  [RMB] Exit paint mode"));
    // The right release and a later left press come after the mode; the left press reaches the
    // host.
    MouseAt(WM_RBUTTONUP, centre);
    MouseAt(WM_LBUTTONDOWN, centre);
    EXPECT_TRUE(ViewportReceived(WM_LBUTTONDOWN)) << "after the mode, presses reach the host again";
}

TEST_F(PaintHooks, InputThePaintToolsDoNotHandlePassesUntouched)
{
    // A second viewport with the same camera, for a press outside the painting viewport.
    core.Viewports().Add("Side", viewport->GetCamera());
    host::HostViewport* side = core.Viewports().Find("Side");
    object->StartPaint();
    const struct {
        const char* name;
        UINT message;
        host::HostViewport* view;
    } cases[] = {
        {"middle press", WM_MBUTTONDOWN, viewport},
        {"right release", WM_RBUTTONUP, viewport},
        {"non-client press", WM_NCLBUTTONDOWN, viewport},
        {"plain wheel", WM_MOUSEWHEEL, viewport},
        {"left press in another viewport", WM_LBUTTONDOWN, side},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Presses in the other viewport make it active; the painting one is made active again each time.
        core.Viewports().Activate(*viewport);
        // WHEEL_DELTA matters only to the wheel row; with no modifier down, that wheel passes to
        // the viewport.
        Mouse(c.message, IPoint2(320, 240), WHEEL_DELTA, c.view);
        EXPECT_TRUE(ViewportReceived(c.message, c.view));
        // No row places anything or ends the mode.
        EXPECT_EQ(Count(), 0);
        EXPECT_TRUE(object->painting);
        // Releases both buttons so no row starts with a button held down.
        Mouse(WM_LBUTTONUP, IPoint2(320, 240), 0, c.view);
        Mouse(WM_MBUTTONUP, IPoint2(320, 240), 0, c.view);
    }
}

TEST_F(PaintHooks, TheSecondPressOfADoubleClickGoesToTheHost)
{
    object->StartPaint();
    // 100 ms between injected inputs keeps the two presses within the double-click time; the old
    // step is kept and restored.
    const DWORD pace = Win32SetInputTimeStep(100);
    MouseAt(WM_LBUTTONDOWN, Point3(0, 0, 0));
    MouseAt(WM_LBUTTONUP, Point3(0, 0, 0));
    const int painted = Count();
    MouseAt(WM_LBUTTONDOWN, Point3(0, 0, 0));
    MouseAt(WM_LBUTTONUP, Point3(0, 0, 0));
    Win32SetInputTimeStep(pace);
    // Windows turns the second press into WM_LBUTTONDBLCLK, which reaches the viewport and paints
    // nothing.
    EXPECT_TRUE(ViewportReceived(WM_LBUTTONDBLCLK));
    EXPECT_EQ(Count(), painted);
    EXPECT_TRUE(object->painting);
}

// A message loop may look at input before it takes it: the hooks act once, when the message is taken, and a
// look does not discard what they will swallow later.
TEST_F(PaintHooks, PeekedInputActsOnlyWhenTaken)
{
    // Radius 100 makes one Alt+wheel notch give 110; spacing 5 makes the 120-unit drag place more.
    Set(pb_brushRadius, 100);
    Set(pb_spacing, 5);
    object->StartPaint();
    SetFocus(viewport->Window());
    // Alt stays down for all four steps, so the wheel step changes the radius.
    Key(WM_SYSKEYDOWN, VK_MENU);
    const IPoint2 centre = WindowOf(Point3(0, 0, 0));
    int painted = 0;
    const struct {
        const char* name;
        std::function<void()> queue;
        std::function<bool()> acted;
    } steps[] = {
        {"press", [&] { QueueMouse(WM_LBUTTONDOWN, centre); }, [&] { return Count() > 0; }},
        {"drag", [&] { painted = Count(); QueueMouse(WM_MOUSEMOVE, WindowOf(Point3(120, 0, 0))); },
         [&] { return Count() > painted; }},
        {"Alt+wheel", [&] { QueueMouse(WM_MOUSEWHEEL, centre, WHEEL_DELTA); },
         [&] { return Get(pb_brushRadius) == 110.0f; }},
        {"a key that leaves", [&] { Win32InjectKey(WM_KEYDOWN, 'Q'); }, [&] { return !object->painting; }},
    };
    // Each step queues its input, looks with PM_NOREMOVE, finds nothing done yet, then pumps and
    // finds it done.
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        s.queue();
        MSG msg;
        EXPECT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) << "a look discards nothing";
        EXPECT_FALSE(s.acted());
        host::PumpMessages();
        EXPECT_TRUE(s.acted());
    }
}

// A quick click: press and release are both queued before the press is read, so the button is up by then.
TEST_F(PaintHooks, AQuickClickStillPaints)
{
    object->StartPaint();
    // Both are queued before any pumping, so the button is already up when the press is read.
    QueueMouse(WM_LBUTTONDOWN, WindowOf(Point3(0, 0, 0)));
    QueueMouse(WM_LBUTTONUP, WindowOf(Point3(0, 0, 0)));
    host::PumpMessages();
    EXPECT_GT(Count(), 0);
}

// The wheel reads the modifiers as they were when it turned, not as they are when its message is read.
TEST_F(PaintHooks, WheelReadsTheModifiersOfItsOwnMessage)
{
    Set(pb_brushRadius, 100);
    object->StartPaint();
    const IPoint2 centre = WindowOf(Point3(0, 0, 0));
    // Alt down, wheel, Alt up, wheel are all queued before anything is read: only the first wheel
    // counts as Alt, so the radius ends at 110, not 121.
    Win32InjectKey(WM_SYSKEYDOWN, VK_MENU);
    QueueMouse(WM_MOUSEWHEEL, centre, WHEEL_DELTA);
    Win32InjectKey(WM_SYSKEYUP, VK_MENU);
    QueueMouse(WM_MOUSEWHEEL, centre, WHEEL_DELTA);
    host::PumpMessages();
    EXPECT_FLOAT_EQ(Get(pb_brushRadius), 110);
}

TEST_F(PaintHooks, NoLiveActiveViewportPassesEverythingOn)
{
    object->StartPaint();
    // With the viewport closed there is no live active viewport: the left press reaches it and the
    // right press does not end the mode.
    viewport->Close();
    MouseAt(WM_LBUTTONDOWN, Point3(0, 0, 0));
    EXPECT_TRUE(ViewportReceived(WM_LBUTTONDOWN));
    MouseAt(WM_RBUTTONDOWN, Point3(0, 0, 0));
    EXPECT_TRUE(object->painting);
    EXPECT_EQ(Count(), 0);
}

} // namespace
} // namespace verdigo::test
