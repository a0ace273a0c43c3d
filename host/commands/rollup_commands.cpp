/*
 * Works the first open rollup page by injecting mouse and key input and pumping the message loop
 * after each event, so controls react as they would to a user. Controls are found by dialog id or
 * by a label that must be unique, then checked against the kinds of control the command acts on.
 * List commands read and set rows through list-box messages, and checks read control text and
 * check state directly. Message-box answers are queued against the script line that gave them.
 * Registration adds two hooks: one fails a command that raised an unanswered box, the other fails
 * the run when a queued answer went unused.
 */
#include "commands/rollup_commands.h"

#include <win32_host.h>
#include <algorithm>
#include <deque>
#include <map>
#include <optional>
#include <sstream>

#include "script/expect.h"
#include "script/nearest_name.h"
#include "script/script_error.h"
#include "script/value_parsing.h"
#include "ui/control_kind.h"
#include "ui/host_windows.h"
#include "ui/window_text.h"

namespace verdigo::host {

namespace {

using script::Command;

// Only the first page is used; an empty panel fails every command that needs a control.
HWND RollupPage(Session& session)
{
    const std::vector<HWND>& pages = session.Core().Panel().Pages();
    if (pages.empty()) throw script::ScriptError("no rollup is open (select an object first)");
    return pages.front();
}

// A spinner drag moves one pixel a message.
const int kMostDragPixels = 4096;

// A control of the rollup by its id or by its label (which must name one control only).
HWND ControlNamed(Session& session, const std::string& name)
{
    const HWND page = RollupPage(session);
    // A name that parses as an integer is always taken as an id, so a control labelled with digits
    // can be reached only through its id.
    if (const std::optional<int> id = script::ParseInt(name)) {
        const HWND control = GetDlgItem(page, *id);
        if (!control) throw script::ScriptError("the rollup has no control " + name);
        return control;
    }
    const std::wstring label = Wide(name);
    HWND found = nullptr;
    std::string ids;
    std::vector<std::string> labels;
    // Walks the page's direct children in z-order; controls nested deeper are not searched.
    for (HWND child = GetWindow(page, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const std::wstring text = WindowText(child);
        // Every non-empty label is kept so a miss can suggest the nearest one.
        if (!text.empty()) labels.push_back(Narrow(text.c_str()));
        if (text != label) continue;
        ids += (ids.empty() ? "" : ", ") + std::to_string(GetDlgCtrlID(child));
        // On a second match, found is set to the page itself, which is never one of its own
        // children, as a marker for several matches. ids keeps every matching id for the message.
        found = found ? page : child;
    }
    if (!found) {
        const std::string nearest = script::NearestName(name, labels);
        throw script::ScriptError("the rollup has no control labelled " + name +
                                  (nearest.empty() ? "" : " (nearest known: \"" + nearest + "\")"));
    }
    if (found == page) {
        throw script::ScriptError("the label " + name + " names several controls (" + ids + "): give the id");
    }
    return found;
}

// The id of controls that no command names by id (IDC_STATIC): their labels name them.
const int kNoId = -1;

// The kinds of control a command works on, and how its failure names them.
struct ControlUse {
    // Any of these kinds is accepted.
    std::vector<ControlKind> kinds;
    // The phrase used in the failure message, such as "a button".
    const char* wanted;
};

// Check boxes and radio buttons count as buttons, since a click toggles them.
const ControlUse kButton = {{ControlKind::PushButton, ControlKind::CheckBox, ControlKind::RadioButton}, "a button"};
const ControlUse kEditBox = {{ControlKind::EditBox}, "an edit box"};
const ControlUse kSpinner = {{ControlKind::Spinner}, "a spinner"};
const ControlUse kList = {{ControlKind::List}, "a list"};
const ControlUse kCheckable = {{ControlKind::CheckBox, ControlKind::RadioButton}, "a check box or radio button"};
const ControlUse kWithText = {{ControlKind::PushButton, ControlKind::CheckBox, ControlKind::RadioButton,
                               ControlKind::GroupBox, ControlKind::Label, ControlKind::EditBox},
                              "a control with text"};

// The control named, which must be of a kind the command works on: a command on another kind would do nothing.
// The failure names the control's kind and, where its field has one, the control of the kind wanted.
HWND ControlFor(Session& session, const Command& c, const std::string& name, const ControlUse& use)
{
    const HWND control = ControlNamed(session, name);
    const ControlKind kind = KindOf(control);
    if (std::find(use.kinds.begin(), use.kinds.end(), kind) != use.kinds.end()) return control;
    // Ids are shown bare and labels quoted, so the message shows which form the script used.
    const std::string shown = script::ParseInt(name) ? name : "\"" + name + "\"";
    const std::string reason = c.name + ": control " + shown + " is " + KindName(kind);
    // Tries the wanted kinds in order and names the first partner control that has a real id; a
    // partner with kNoId cannot be named by id, so it is skipped.
    for (ControlKind wanted : use.kinds) {
        const HWND partner = FieldPartner(control, wanted);
        if (partner && GetDlgCtrlID(partner) != kNoId) {
            throw script::ScriptError(reason + "; its " + KindNoun(wanted) + " is " +
                                      std::to_string(GetDlgCtrlID(partner)));
        }
    }
    throw script::ScriptError(reason + ", not " + use.wanted);
}

HWND ListNamed(Session& session, const Command& c)
{
    // The aliases stand for list ids; any other name goes through unchanged, as an id or a label.
    static const std::map<std::string, std::string> lists = {{"sources", "1001"}, {"surfaces", "1010"}};
    const std::string name = c.Text(0, "list");
    const auto known = lists.find(name);
    return ControlFor(session, c, known == lists.end() ? name : known->second, kList);
}

// Mouse input at a point of the control's client area, then the message loop runs.
void MouseAt(HWND control, UINT message, POINT client)
{
    // Injected mouse input takes screen coordinates, so the client point is converted first.
    ClientToScreen(control, &client);
    Win32InjectMouse(message, client, 0);
    // Pumping after each event lets the control handle it before the next one is injected; the
    // button-up of a click therefore comes after the down has been processed.
    PumpMessages();
}

void Key(UINT key, bool down)
{
    Win32InjectKey(down ? WM_KEYDOWN : WM_KEYUP, key);
    PumpMessages();
}

POINT Centre(HWND control)
{
    RECT rect{};
    GetClientRect(control, &rect);
    // Example: a client rect of 0,0,80,20 gives (40,10).
    return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

void Click(HWND control, POINT at)
{
    MouseAt(control, WM_LBUTTONDOWN, at);
    MouseAt(control, WM_LBUTTONUP, at);
}

// Letters and digits map to their uppercase ASCII code, which is their virtual-key code. Any other
// character besides '.', '-' and space fails the command before anything is typed past it.
UINT KeyOfCharacter(const Command& c, char character)
{
    if (std::isalnum(static_cast<unsigned char>(character))) {
        return static_cast<UINT>(std::toupper(static_cast<unsigned char>(character)));
    }
    if (character == '.') return VK_OEM_PERIOD;
    if (character == '-') return VK_OEM_MINUS;
    if (character == ' ') return VK_SPACE;
    throw script::ScriptError(c.name + ": cannot type '" + std::string(1, character) + "'");
}

void ClickControl(Session& session, const Command& c)
{
    c.RequireArgCount(1);
    c.RejectUnknownNamed({});
    const HWND control = ControlFor(session, c, c.Text(0, "control"), kButton);
    Click(control, Centre(control));
}

// Clicks into the edit box, types the text (replacing what it showed), then presses Enter, moves the focus to the
// rollup itself, or leaves the focus in the box.
void TypeInto(Session& session, const Command& c)
{
    c.RequireArgCount(2);
    c.RejectUnknownNamed({"then"});
    const HWND edit = ControlFor(session, c, c.Text(0, "control"), kEditBox);
    // With no then=, the text is confirmed with Enter.
    const std::string then = c.NamedText("then", "enter");
    if (then != "enter" && then != "leave" && then != "stay") {
        throw script::ScriptError(c.name + ": then is enter, leave or stay, not " + then);
    }
    // The click puts the keyboard focus in the box so the keys that follow reach it.
    Click(edit, Centre(edit));
    for (char character : c.Text(1, "text")) {
        const UINT key = KeyOfCharacter(c, character);
        Key(key, true);
        Key(key, false);
    }
    if (then == "enter") {
        Key(VK_RETURN, true);
        Key(VK_RETURN, false);
    } else if (then == "leave") {
        // Moving the focus away and pumping lets the box handle losing focus, which is how a value
        // is committed without Enter.
        SetFocus(RollupPage(session));
        PumpMessages();
    }
}

// A press on the spinner's up or down arrow (one step), a drag of PIXELS upwards (negative: downwards) one pixel
// at a time, and the release.
void Spin(Session& session, const Command& c)
{
    c.RequireArgCount(2);
    c.RejectUnknownNamed({"drag"});
    // Each pixel of drag is one mouse-move message, so the range also bounds the messages one
    // command sends.
    const int drag = c.NamedInt("drag", 0, {-kMostDragPixels, kMostDragPixels});
    const HWND spinner = ControlFor(session, c, c.Text(0, "control"), kSpinner);
    const std::string arrow = c.Text(1, "arrow");
    if (arrow != "up" && arrow != "down") throw script::ScriptError(c.name + ": the arrow is up or down");
    RECT rect{};
    GetClientRect(spinner, &rect);
    // The up arrow is pressed at a quarter of the height and the down arrow at three quarters. A
    // client height of 20 gives y=5 or y=15.
    POINT at{rect.right / 2, arrow == "up" ? rect.bottom / 4 : rect.bottom * 3 / 4};
    MouseAt(spinner, WM_LBUTTONDOWN, at);
    // A positive drag moves up (y decreasing) one pixel per step until moved equals drag. With
    // drag=0 the loop does nothing and only the press and release are sent.
    for (int moved = 0; moved != drag; moved += drag > 0 ? 1 : -1) {
        at.y += drag > 0 ? -1 : 1;
        MouseAt(spinner, WM_MOUSEMOVE, at);
    }
    // The release comes at the last point of the drag, not at the first.
    MouseAt(spinner, WM_LBUTTONUP, at);
}

// "3,5,7" gives {3,5,7}. Empty text yields no pieces and fails at the final check; any piece that
// is not an integer fails at once.
std::vector<int> RowsOf(const std::string& text)
{
    std::vector<int> rows;
    std::stringstream stream(text);
    for (std::string row; std::getline(stream, row, ',');) {
        const std::optional<int> number = script::ParseInt(row);
        if (!number) throw script::ScriptError("rows are numbers separated by commas, not " + text);
        rows.push_back(*number);
    }
    if (rows.empty()) throw script::ScriptError("rows are numbers separated by commas, not " + text);
    return rows;
}

// Clicks the rows: the first alone (or added with Ctrl when add=yes), every further one with Ctrl held.
void SelectRows(Session& session, const Command& c)
{
    c.RequireArgCount(2);
    c.RejectUnknownNamed({"add"});
    const HWND list = ListNamed(session, c);
    const std::vector<int> rows = RowsOf(c.Text(1, "rows"));
    RECT client{};
    GetClientRect(list, &client);
    // LB_GETITEMRECT returns LB_ERR for an index the list does not have.
    for (size_t i = 0; i < rows.size(); ++i) {
        RECT row{};
        if (SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(rows[i]), reinterpret_cast<LPARAM>(&row)) ==
            LB_ERR) {
            throw script::ScriptError(c.name + ": the list has no row " + std::to_string(rows[i]));
        }
        // Only rows lying fully inside the client area are clicked; a row partly scrolled off
        // fails rather than being clicked off-screen.
        if (row.top < 0 || row.bottom > client.bottom) {
            throw script::ScriptError(c.name + ": row " + std::to_string(rows[i]) + " is out of view (rollup-scroll)");
        }
        // Ctrl is held around every click but the first, and around the first too when add=yes, so
        // earlier selections stay.
        const bool withCtrl = i > 0 || c.NamedBool("add", false);
        if (withCtrl) Key(VK_CONTROL, true);
        // The click lands one pixel in from the row's left edge, at its vertical middle.
        Click(list, POINT{row.left + 1, (row.top + row.bottom) / 2});
        if (withCtrl) Key(VK_CONTROL, false);
    }
}

void ScrollTo(Session& session, const Command& c)
{
    c.RequireArgCount(2);
    c.RejectUnknownNamed({});
    const HWND list = ListNamed(session, c);
    const int row = c.Int(1, "row");
    // Checked against LB_GETCOUNT so a bad row fails with a message instead of being passed to the
    // list.
    if (row < 0 || row >= SendMessageW(list, LB_GETCOUNT, 0, 0)) {
        throw script::ScriptError(c.name + ": the list has no row " + std::to_string(row));
    }
    // Sets the top row by message, not by injected scrolling.
    SendMessageW(list, LB_SETTOPINDEX, static_cast<WPARAM>(row), 0);
}

int AnswerNamed(const Command& c)
{
    // Maps each answer word to the dialog result it stands for.
    static const std::map<std::string, int> answers = {
        {"yes", IDYES}, {"no", IDNO}, {"ok", IDOK}, {"cancel", IDCANCEL}};
    const auto found = answers.find(c.Text(0, "answer"));
    if (found == answers.end()) throw script::ScriptError(c.name + ": answer yes, no, ok or cancel");
    return found->second;
}

void ExpectList(Session& session, const Command& c)
{
    // The list name plus up to 63 expected rows.
    c.RequireArgCount(1, 64);
    c.RejectUnknownNamed({"selected", "top"});
    const HWND list = ListNamed(session, c);
    std::string shown;
    std::string wanted;
    std::string selected;
    const int count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
    for (int row = 0; row < count; ++row) {
        // Both sides are joined with single spaces. With no ROW arguments the wanted text is
        // empty, so the list must be empty.
        shown += (row ? " " : "") + Narrow(ListRowText(list, row).c_str());
        // Selected rows are gathered as, e.g., "1,3" and compared with selected=, where "none"
        // stands for no selection.
        if (SendMessageW(list, LB_GETSEL, static_cast<WPARAM>(row), 0) > 0) {
            selected += (selected.empty() ? "" : ",") + std::to_string(row);
        }
    }
    for (size_t i = 1; i < c.ArgCount(); ++i) wanted += (i > 1 ? " " : "") + c.Name(i, "row");
    script::ExpectEqual(shown, wanted, c.Text(0) + " rows");
    if (c.HasNamed("selected")) {
        script::ExpectEqual(selected.empty() ? "none" : selected, c.NamedText("selected", ""),
                            c.Text(0) + " selection");
    }
    if (c.HasNamed("top")) {
        script::ExpectEqual(SendMessageW(list, LB_GETTOPINDEX, 0, 0), c.NamedInt("top", 0), c.Text(0) + " top row");
    }
}

void FailOnUnexpectedMessageBoxes(Session& session)
{
    // The unexpected boxes are taken, so each one is reported once; only the first is described.
    const std::vector<ShownMessageBox> unexpected = session.Core().MessageBoxes().TakeUnexpected();
    if (unexpected.empty()) return;
    throw script::ScriptError(DescribeUnexpectedMessageBox(unexpected.front()));
}

// An answer is an expectation: a box that never came to use it fails the run at the line that gave it.
void FailOnUnusedAnswer(Session& session)
{
    // The error points at the file and line of the answer-message that queued the first unused
    // answer.
    const std::deque<QueuedAnswer>& pending = session.Core().MessageBoxes().Pending();
    if (pending.empty()) return;
    throw script::LocatedError(pending.front().file, pending.front().line,
                               "answer-message: no message box used this answer");
}

} // namespace

void RegisterRollupCommands(script::CommandRegistry& registry, script::ScriptRunner& runner, Session* session)
{
    // Checked after every command, so the failure lands on the command that raised the box.
    runner.AfterEachCommand([session] { FailOnUnexpectedMessageBoxes(*session); });
    // Runs once, after the last command.
    runner.AtTheEnd([session] { FailOnUnusedAnswer(*session); });
    registry.Register("rollup-click", "rollup-click CONTROL  (an id, or a label naming one control)",
                      [session](const Command& c) { ClickControl(*session, c); });
    registry.Register("rollup-type", "rollup-type CONTROL TEXT [then=enter|leave|stay]",
                      [session](const Command& c) { TypeInto(*session, c); });
    registry.Register("rollup-spin", "rollup-spin CONTROL up|down [drag=PIXELS]",
                      [session](const Command& c) { Spin(*session, c); });
    registry.Register("rollup-select", "rollup-select LIST ROWS [add=yes]  (LIST: sources, surfaces or an id)",
                      [session](const Command& c) { SelectRows(*session, c); });
    registry.Register("rollup-scroll", "rollup-scroll LIST ROW  (the row shown at the top)",
                      [session](const Command& c) { ScrollTo(*session, c); });
    registry.Register("answer-message", "answer-message yes|no|ok|cancel [TEXT]  (for the next message box)",
                      [session](const Command& c) {
                          c.RequireArgCount(1, 2);
                          c.RejectUnknownNamed({});
                          const std::string text = c.ArgCount() == 2 ? c.Text(1, "text") : std::string();
                          // The text is passed on with the answer, empty when omitted; file and
                          // line are kept so an unused answer can be traced to its line.
                          session->Core().MessageBoxes().QueueAnswer(AnswerNamed(c), Wide(text), c.file, c.line);
                      });
    registry.Register("expect-message-boxes", "expect-message-boxes COUNT  (shown so far)",
                      [session](const Command& c) {
                          c.RequireArgCount(1);
                          c.RejectUnknownNamed({});
                          // Counts every box shown in the session so far, expected or not.
                          script::ExpectEqual(static_cast<long long>(session->Core().MessageBoxes().Shown().size()),
                                              c.Int(0, "count"), "message boxes shown");
                      });
    registry.Register("expect-rollup", "expect-rollup open|closed", [session](const Command& c) {
        c.RequireArgCount(1);
        c.RejectUnknownNamed({});
        // Open means the panel has at least one page.
        script::ExpectEqual(session->Core().Panel().Pages().empty() ? "closed" : "open", c.Text(0, "state"), "rollup");
    });
    registry.Register("expect-rollup-list", "expect-rollup-list LIST [ROW...] [selected=ROWS|none] [top=N]",
                      [session](const Command& c) { ExpectList(*session, c); });
    registry.Register("expect-rollup-text", "expect-rollup-text CONTROL TEXT", [session](const Command& c) {
        c.RequireArgCount(2);
        c.RejectUnknownNamed({});
        const HWND control = ControlFor(*session, c, c.Text(0, "control"), kWithText);
        script::ExpectEqual(Narrow(WindowText(control).c_str()), c.Text(1, "text"), "text of " + c.Text(0));
    });
    registry.Register("expect-rollup-check", "expect-rollup-check CONTROL on|off", [session](const Command& c) {
        c.RequireArgCount(2);
        c.RejectUnknownNamed({});
        const HWND control = ControlFor(*session, c, c.Text(0, "control"), kCheckable);
        // Only BST_CHECKED counts as on; any other state reads as off.
        const bool on = SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED;
        script::ExpectEqual(on ? "on" : "off", c.Text(1, "state"), "check of " + c.Text(0));
    });
}

} // namespace verdigo::host
