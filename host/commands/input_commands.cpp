/*
 * Turns script lines into mouse and keyboard events sent through the Win32 host, and checks what
 * that input left behind. After each event, messages are pumped before the next event is sent. A
 * line names its target, which TargetNamed resolves to a window and, for viewports, the viewport
 * itself. PointOf then gives a window point, either from X,Y arguments or from a world point
 * mapped through that viewport, and rejects a point outside the camera. A drag works out the ends
 * of every stroke before it sends anything. The input clock's step is shared state: input-step
 * sets it for all later lines, while a double click changes it only for its own clicks, through
 * InputPace.
 */
#include "commands/input_commands.h"

#include <win32_host.h>
#include <algorithm>
#include <cctype>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "commands/script_geometry.h"
#include "script/expect.h"
#include "script/line_progress.h"
#include "script/script_error.h"
#include "ui/host_windows.h"

namespace verdigo::host {

namespace {

using script::Command;

// These two names are checked before any viewport lookup, so a viewport that carries either name
// cannot be aimed at.
const char* const kRollup = "rollup";
const char* const kRollupEdit = "rollup-edit";
// One drag line injects at most repeat * (steps + 3) events: a move to the start, the press and the release besides
// its steps.
const int kDragEventsBesideSteps = 3;
// Upper bounds for steps= and repeat=. With both at their highest, one drag line sends 100 *
// (10000 + 3) = 1000300 events.
const int kMostDragSteps = 10000;
const int kMostDragStrokes = 100;
// The most milliseconds `input-step` may put between two events (an hour).
const int kLongestInputStep = 3600000;
// How far apart a double click's events come: well within the system's double-click time.
const DWORD kDoubleClickStep = 50;

// The input clock's step while it lives, the one before again after, however the input ends.
class InputPace {
public:
    // Win32SetInputTimeStep returns the step it replaces. That step is kept here and put back by
    // the destructor, which also runs when an injection throws and unwinds the scope.
    explicit InputPace(DWORD step) : before_(Win32SetInputTimeStep(step)) {}
    ~InputPace() { Win32SetInputTimeStep(before_); }
    // Copying is deleted, so the earlier step is restored only once.
    InputPace(const InputPace&) = delete;
    InputPace& operator=(const InputPace&) = delete;

private:
    DWORD before_;
};

// A window that input can aim at: a viewport by name, the open rollup (the stand-in while none is open) or the
// stand-in's edit control.
struct Target {
    HWND window = nullptr;
    // Stays null for the rollup targets, so world points and the viewport bounds check fail for
    // them.
    HostViewport* viewport = nullptr;
};

// rollup resolves to the panel's first page, or to the RollupStandIn window when no page is open.
// rollup-edit resolves to RollupEdit. Any other name is looked up as a viewport, and the line
// fails when none is found.
Target TargetNamed(Session& session, const std::string& name)
{
    if (name == kRollup) {
        const std::vector<HWND>& pages = session.Core().Panel().Pages();
        return Target{pages.empty() ? session.Core().Windows().RollupStandIn() : pages.front(), nullptr};
    }
    if (name == kRollupEdit) return Target{session.Core().Windows().RollupEdit(), nullptr};
    HostViewport* viewport = session.Core().Viewports().Find(name);
    if (!viewport) throw script::ScriptError("no viewport named " + name + " (nor rollup, rollup-edit)");
    return Target{viewport->Window(), viewport};
}

IPoint2 WorldToWindow(const Command& c, const Target& target, const Point3& world)
{
    IPoint2 window;
    // This is checked before mapping, since only a viewport can place a world point.
    if (!target.viewport) throw script::ScriptError(c.name + ": world points need a viewport");
    if (!target.viewport->MapWorldToScreen(world, window)) {
        throw script::ScriptError(c.name + ": the world point lies behind the camera or has no window point");
    }
    // Input at a point the viewport does not show reaches no viewport: it would pick or paint nothing, unseen.
    const Camera& camera = target.viewport->GetCamera();
    // Window coordinates run from 0 to width-1 and from 0 to height-1. With a camera 640 wide, x =
    // 640 already fails.
    if (window.x < 0 || window.y < 0 || window.x >= camera.width || window.y >= camera.height) {
        throw script::ScriptError(c.name + ": the world point " + script::FormatNumber(world.x) + "," +
                                  script::FormatNumber(world.y) + "," + script::FormatNumber(world.z) +
                                  " shows at window point " + std::to_string(window.x) + "," +
                                  std::to_string(window.y) + ", outside the viewport (" + std::to_string(camera.width) +
                                  "x" + std::to_string(camera.height) + ")");
    }
    // World points end in the same MouseWindowPoint call as X,Y points do.
    return MouseWindowPoint(c, window.x, window.y);
}

// How far each stroke of a drag moves on from the one before: world units for world points, pixels otherwise.
struct StrokeOffset {
    // Read only for a drag given as from=. x and y are used only for drags between window points.
    Point3 world;
    long long x = 0;
    // long long, so that the offset times the stroke number is formed without int overflow before
    // it is added.
    long long y = 0;
};

// The window point given as argument `index` (X,Y) or, for a viewport, as the named world point `worldKey`; moved
// on by `strokes` times `offset`.
IPoint2 PointOf(const Command& c, const Target& target, size_t index, const char* worldKey,
                const StrokeOffset& offset = {}, int strokes = 0)
{
    // A named world point takes priority: when it is present, the positional argument at `index`
    // is never read.
    if (c.HasNamed(worldKey)) {
        // Stroke s sits at the base point plus s times the world offset. For example, from=0,0,0
        // with offset=10,0,0 puts stroke 2 at 20,0,0.
        const Point3 world = ToPoint3(c.NamedPoint(worldKey, {})) + offset.world * static_cast<float>(strokes);
        return WorldToWindow(c, target, world);
    }
    // Arguments are counted from 0, so index 1 needs at least two positional arguments.
    if (c.ArgCount() <= index) {
        throw script::ScriptError(c.name + ": give a window point X,Y or " + worldKey + "=X,Y,Z");
    }
    const IPoint2 window = WindowPoint(c, index);
    // Worked example: x = 100, offset.x = -30 and stroke 3 give 100 + (-30 * 3) = 10.
    return MouseWindowPoint(c, window.x + offset.x * strokes, window.y + offset.y * strokes);
}

void InjectMouse(const Target& target, UINT message, IPoint2 window, short wheelDelta = 0)
{
    POINT screen{window.x, window.y};
    // ClientToScreen turns the target's client coordinates into the screen coordinates that
    // Win32InjectMouse takes.
    ClientToScreen(target.window, &screen);
    Win32InjectMouse(message, screen, wheelDelta);
    PumpMessages();
}

struct ButtonMessages {
    UINT down;
    UINT up;
};

// The button comes from button= and is left by default. Any other word fails the line before any
// input is sent, because callers resolve it before injecting.
ButtonMessages ButtonOf(const Command& c)
{
    const std::string button = c.NamedText("button", "left");
    if (button == "left") return {WM_LBUTTONDOWN, WM_LBUTTONUP};
    if (button == "right") return {WM_RBUTTONDOWN, WM_RBUTTONUP};
    if (button == "middle") return {WM_MBUTTONDOWN, WM_MBUTTONUP};
    throw script::ScriptError(c.name + ": button is left, right or middle, not " + button);
}

const std::map<std::string, UINT>& KeyNames()
{
    // Names are matched exactly and in lower case, so Shift or ESC count as unknown keys.
    static const std::map<std::string, UINT> names = {
        {"shift", VK_SHIFT},   {"lshift", VK_LSHIFT},   {"rshift", VK_RSHIFT},  {"ctrl", VK_CONTROL},
        {"lctrl", VK_LCONTROL}, {"rctrl", VK_RCONTROL}, {"alt", VK_MENU},       {"lalt", VK_LMENU},
        {"ralt", VK_RMENU},    {"esc", VK_ESCAPE},      {"enter", VK_RETURN},   {"space", VK_SPACE},
        {"tab", VK_TAB},       {"backspace", VK_BACK},  {"delete", VK_DELETE},  {"f1", VK_F1},
    };
    return names;
}

UINT KeyNamed(const Command& c, const std::string& name)
{
    // A single letter or digit is its own virtual-key code once upper-cased: a and A both give
    // 'A', and 7 gives '7'. Any other single character is looked up by name and fails.
    if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0]))) {
        return static_cast<UINT>(std::toupper(static_cast<unsigned char>(name[0])));
    }
    const auto found = KeyNames().find(name);
    if (found == KeyNames().end()) throw script::ScriptError(c.name + ": unknown key " + name);
    return found->second;
}

bool IsAlt(UINT key)
{
    return key == VK_MENU || key == VK_LMENU || key == VK_RMENU;
}

// Alt goes as a system key, as Windows sends it.
void InjectKey(UINT key, bool down)
{
    Win32InjectKey(IsAlt(key) ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP), key);
    PumpMessages();
}

// "alt+ctrl" as keys in that order.
std::vector<UINT> ModifiersOf(const Command& c)
{
    std::vector<UINT> keys;
    const std::string text = c.NamedText("with", "");
    size_t start = 0;
    // For alt+ctrl, the first pass finds '+' at 3 and reads alt, then start moves to 4; the second
    // pass finds no '+' and reads ctrl to the end. An empty part, as in alt++ctrl or +alt, fails
    // as an unknown key. A trailing '+' just ends the loop.
    while (start < text.size()) {
        const size_t plus = text.find('+', start);
        keys.push_back(KeyNamed(c, text.substr(start, plus == std::string::npos ? std::string::npos : plus - start)));
        start = plus == std::string::npos ? text.size() : plus + 1;
    }
    return keys;
}

void Wheel(Session& session, const Command& c)
{
    // TARGET plus an optional X,Y; at= may replace the X,Y.
    c.RequireArgCount(1, 2);
    c.RejectUnknownNamed({"at", "delta", "with"});
    const Target target = TargetNamed(session, c.Text(0, "target"));
    const IPoint2 window = PointOf(c, target, 1, "at");
    // delta defaults to WHEEL_DELTA, one wheel notch, and its range is checked before it is cast
    // to short.
    const int delta = c.NamedInt("delta", WHEEL_DELTA, {kSmallestMouseValue, kLargestMouseValue});
    const std::vector<UINT> modifiers = ModifiersOf(c);
    // Modifiers go down in the order written and come up in reverse. So with=alt+ctrl sends alt
    // down, ctrl down, the wheel, ctrl up, then alt up.
    for (UINT key : modifiers) InjectKey(key, true);
    InjectMouse(target, WM_MOUSEWHEEL, window, static_cast<short>(delta));
    for (auto key = modifiers.rbegin(); key != modifiers.rend(); ++key) InjectKey(*key, false);
}

// Down and Up each send one half of a click, Click sends both halves, and DoubleClick sends two
// full clicks at one point.
enum class Press { Down, Up, Click, DoubleClick };

void MouseButton(Session& session, const Command& c, Press press)
{
    c.RequireArgCount(1, 2);
    c.RejectUnknownNamed({"at", "button"});
    const Target target = TargetNamed(session, c.Text(0, "target"));
    const IPoint2 window = PointOf(c, target, 1, "at");
    const ButtonMessages button = ButtonOf(c);
    if (press == Press::DoubleClick) {
        // Two clicks quick enough for the system to make the second press a double click.
        const InputPace quick(kDoubleClickStep);
        for (int click = 0; click < 2; ++click) {
            InjectMouse(target, button.down, window);
            InjectMouse(target, button.up, window);
        }
        return;
    }
    // Click passes both tests and sends down, then up. Down and Up each skip the other half, so a
    // script can hold a button down across lines.
    if (press != Press::Up) InjectMouse(target, button.down, window);
    if (press != Press::Down) InjectMouse(target, button.up, window);
}

void MouseMove(Session& session, const Command& c)
{
    c.RequireArgCount(1, 2);
    c.RejectUnknownNamed({"at"});
    const Target target = TargetNamed(session, c.Text(0, "target"));
    InjectMouse(target, WM_MOUSEMOVE, PointOf(c, target, 1, "at"));
}

// `offset=`: X,Y,Z world units for a drag between world points, X,Y pixels for one between window points.
StrokeOffset OffsetOf(const Command& c)
{
    // The kind of offset depends on from=, not on how it is written: with from= it is read as a
    // world point, otherwise as pixels.
    StrokeOffset offset;
    if (!c.HasNamed("offset")) return offset;
    if (c.HasNamed("from")) {
        offset.world = ToPoint3(c.NamedPoint("offset", {}));
    } else {
        const IPoint2 pixels = WindowPoint(c, c.NamedText("offset", ""));
        offset.x = pixels.x;
        offset.y = pixels.y;
    }
    return offset;
}

// The coordinate `step` steps of `steps` from `from` to `to`, computed wide enough for any int ends.
int Between(int from, int to, int step, int steps)
{
    // Worked example: from=0, to=10, steps=4. Step 3 gives 0 + 10*3/4 = 7, truncated toward zero,
    // and step 4 lands exactly on 10. The difference is taken in long long, so opposite int
    // extremes do not overflow.
    return static_cast<int>(from + (static_cast<long long>(to) - from) * step / steps);
}

// Press at the start, moves in equal steps, release at the end; `repeat=N` makes N such strokes, each moved on by
// `offset=` from the one before (a free move takes the cursor to the next start).
void MouseDrag(Session& session, const Command& c)
{
    c.RequireArgCount(1, 3);
    c.RejectUnknownNamed({"from", "to", "steps", "button", "repeat", "offset"});
    const Target target = TargetNamed(session, c.Text(0, "target"));
    // Ten steps and a single stroke when not given.
    const int steps = c.NamedInt("steps", 10, {1, kMostDragSteps});
    const int strokes = c.NamedInt("repeat", 1, {1, kMostDragStrokes});
    const StrokeOffset offset = OffsetOf(c);
    const ButtonMessages button = ButtonOf(c);
    // Every point first, so that a stroke that cannot be made fails the line before any input.
    std::vector<std::pair<IPoint2, IPoint2>> ends;
    for (int stroke = 0; stroke < strokes; ++stroke) {
        const IPoint2 from = PointOf(c, target, 1, "from", offset, stroke);
        // Without from=, X1,Y1 and X2,Y2 are arguments 1 and 2. With from=, argument 1 is the
        // fallback for a missing to=.
        ends.emplace_back(from, PointOf(c, target, c.HasNamed("from") ? 1 : 2, "to", offset, stroke));
    }
    // Progress counts every event sent: repeat=2 with steps=10 gives 2 * 13 = 26.
    const std::size_t total = ends.size() * static_cast<std::size_t>(steps + kDragEventsBesideSteps);
    std::size_t done = 0;
    const auto inject = [&](UINT message, IPoint2 at) {
        InjectMouse(target, message, at);
        // done is raised before it is reported, so the last event reports total of total.
        script::ReportLineSteps(++done, total);
    };
    for (const auto& [from, to] : ends) {
        // A free move to the stroke's start comes before the press, so the press lands where this
        // stroke begins, not where the last one ended.
        inject(WM_MOUSEMOVE, from);
        inject(button.down, from);
        for (int step = 1; step <= steps; ++step)
            inject(WM_MOUSEMOVE, IPoint2(Between(from.x, to.x, step, steps), Between(from.y, to.y, step, steps)));
        inject(button.up, to);
    }
}

// From now on each input event comes this many milliseconds after the one before.
void InputStep(const Command& c)
{
    c.RequireArgCount(1);
    c.RejectUnknownNamed({});
    // 0 is allowed. The step holds for every later event until another input-step line changes it.
    const int step = c.Int(0, "milliseconds", {0, kLongestInputStep});
    Win32SetInputTimeStep(static_cast<DWORD>(step));
}

void Key(const Command& c, bool down, bool up)
{
    c.RequireArgCount(1);
    c.RejectUnknownNamed({});
    // key-press sends down, then up, to the same key.
    const UINT key = KeyNamed(c, c.Text(0, "key"));
    if (down) InjectKey(key, true);
    if (up) InjectKey(key, false);
}

void Focus(Session& session, const Command& c)
{
    c.RequireArgCount(1);
    c.RejectUnknownNamed({});
    // none is tested before any target lookup, so it always clears the keyboard focus and never
    // names a viewport.
    SetFocus(c.Text(0) == "none" ? nullptr : TargetNamed(session, c.Text(0, "target")).window);
}

std::string TopPrompt(Session& session)
{
    const std::vector<std::wstring>& prompts = session.Core().Prompts();
    // The last prompt in the list is taken as the current one. An empty list reads as none.
    return prompts.empty() ? "none" : Narrow(prompts.back().c_str());
}

// The running tool as the prompt line names it ("Verdigo Tool Brush: ..." is brush).
std::string ModeOnThePromptLine(Session& session)
{
    const std::string prompt = TopPrompt(session);
    for (const char* mode : {"Brush", "Single", "Erase"}) {
        // rfind from position 0 is a prefix test. Verdigo Tool Single: pick gives single, and any
        // other prompt, including none, gives off.
        if (prompt.rfind(std::string("Verdigo Tool ") + mode + ":", 0) == 0) {
            std::string name = mode;
            name[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
            return name;
        }
    }
    return "off";
}

const std::map<std::string, UINT>& MessageNames()
{
    static const std::map<std::string, UINT> names = {
        {"mousemove", WM_MOUSEMOVE},       {"lbuttondown", WM_LBUTTONDOWN}, {"lbuttonup", WM_LBUTTONUP},
        {"lbuttondblclk", WM_LBUTTONDBLCLK}, {"rbuttondown", WM_RBUTTONDOWN}, {"rbuttonup", WM_RBUTTONUP},
        {"mbuttondown", WM_MBUTTONDOWN},   {"mbuttonup", WM_MBUTTONUP},     {"mousewheel", WM_MOUSEWHEEL},
        {"keydown", WM_KEYDOWN},           {"keyup", WM_KEYUP},             {"char", WM_CHAR},
    };
    return names;
}

void ExpectViewportMessages(Session& session, const Command& c)
{
    c.RequireArgCount(3);
    c.RejectUnknownNamed({});
    HostViewport* viewport = session.Core().Viewports().Find(c.Text(0, "viewport"));
    if (!viewport) throw script::ScriptError(c.name + ": no viewport named " + c.Text(0));
    const auto message = MessageNames().find(c.Text(1, "message"));
    if (message == MessageNames().end()) throw script::ScriptError(c.name + ": unknown message " + c.Text(1));
    const std::vector<UINT>& received = viewport->ReceivedMessages();
    // Every received message of that kind is counted, so expecting 2 fails when the viewport got
    // 3.
    script::ExpectEqual(std::count(received.begin(), received.end(), message->second), c.Int(2, "count"),
                        c.Text(1) + " messages in " + c.Text(0));
}

void ExpectHooks(const Command& c)
{
    c.RequireArgCount(0);
    c.RejectUnknownNamed({"mouse", "keyboard"});
    // Hooks are counted for the calling thread only. A kind left out of the line is not checked.
    const DWORD thread = GetCurrentThreadId();
    if (c.HasNamed("mouse")) {
        script::ExpectEqual(Win32HookCount(WH_MOUSE, thread), c.NamedInt("mouse", 0), "mouse hooks");
    }
    if (c.HasNamed("keyboard")) {
        script::ExpectEqual(Win32HookCount(WH_KEYBOARD, thread), c.NamedInt("keyboard", 0), "keyboard hooks");
    }
}

} // namespace

// Each lambda keeps `session` as passed, so the pointer must stay valid for as long as these
// commands can run.
void RegisterInputCommands(script::CommandRegistry& registry, Session* session)
{
    registry.Register("activate-viewport", "activate-viewport NAME", [session](const Command& c) {
        c.RequireArgCount(1);
        HostViewport* viewport = session->Core().Viewports().Find(c.Text(0, "viewport"));
        if (!viewport) throw script::ScriptError("activate-viewport: no viewport named " + c.Text(0));
        session->Core().Viewports().Activate(*viewport);
    });
    registry.Register("expect-active-viewport", "expect-active-viewport NAME", [session](const Command& c) {
        c.RequireArgCount(1);
        HostViewport* active = session->Core().Viewports().Active();
        // No active viewport, or an active one without a name, reads as none.
        const std::string* name = active ? session->Core().Viewports().NameOf(*active) : nullptr;
        script::ExpectEqual(name ? *name : std::string("none"), c.Text(0, "viewport"), "active viewport");
    });
    registry.Register("mouse-move", "mouse-move TARGET X,Y | at=X,Y,Z",
                      [session](const Command& c) { MouseMove(*session, c); });
    registry.Register("mouse-down", "mouse-down TARGET X,Y | at=X,Y,Z [button=left|right|middle]",
                      [session](const Command& c) { MouseButton(*session, c, Press::Down); });
    registry.Register("mouse-up", "mouse-up TARGET X,Y | at=X,Y,Z [button=..]",
                      [session](const Command& c) { MouseButton(*session, c, Press::Up); });
    registry.Register("mouse-click", "mouse-click TARGET X,Y | at=X,Y,Z [button=..]",
                      [session](const Command& c) { MouseButton(*session, c, Press::Click); });
    registry.Register("mouse-dblclick", "mouse-dblclick TARGET X,Y | at=X,Y,Z [button=..]",
                      [session](const Command& c) { MouseButton(*session, c, Press::DoubleClick); });
    registry.Register("input-step", "input-step MILLISECONDS  (between input events; 1000 at the start)",
                      [](const Command& c) { InputStep(c); });
    registry.Register("mouse-drag",
                      "mouse-drag TARGET X1,Y1 X2,Y2 [offset=X,Y] | from=X,Y,Z to=X,Y,Z [offset=X,Y,Z] [steps=N] "
                      "[button=..] [repeat=N]",
                      [session](const Command& c) { MouseDrag(*session, c); });
    registry.Register("wheel", "wheel TARGET X,Y | at=X,Y,Z [delta=D] [with=alt+ctrl+shift]",
                      [session](const Command& c) { Wheel(*session, c); });
    registry.Register("key-down", "key-down KEY", [](const Command& c) { Key(c, true, false); });
    registry.Register("key-up", "key-up KEY", [](const Command& c) { Key(c, false, true); });
    registry.Register("key-press", "key-press KEY  (down, then up)", [](const Command& c) { Key(c, true, true); });
    registry.Register("focus", "focus TARGET|none", [session](const Command& c) { Focus(*session, c); });
    registry.Register("expect-prompt", "expect-prompt TEXT|none", [session](const Command& c) {
        c.RequireArgCount(1);
        script::ExpectEqual(TopPrompt(*session), c.Text(0, "prompt"), "prompt");
    });
    registry.Register("expect-mode", "expect-mode off|brush|single|erase  (as the prompt line shows it)",
                      [session](const Command& c) {
                          c.RequireArgCount(1);
                          script::ExpectEqual(ModeOnThePromptLine(*session), c.Text(0, "mode"), "paint mode");
                      });
    registry.Register("expect-hooks", "expect-hooks [mouse=N] [keyboard=N]", [](const Command& c) { ExpectHooks(c); });
    registry.Register("expect-window-messages", "expect-window-messages VIEWPORT MESSAGE COUNT",
                      [session](const Command& c) { ExpectViewportMessages(*session, c); });
}

} // namespace verdigo::host
