/*
 * Sorts a window into a ControlKind by its class name, compared case-insensitively, and for
 * buttons by the type bits of its style. It also names kinds for messages and walks sibling
 * windows to find the label, edit box and spinner that form one field.
 */
#include "ui/control_kind.h"

#include <custcont.h>

#include <algorithm>
#include <iterator>

namespace verdigo::host {

namespace {

// Windows refuses to register a class with a longer name.
const int kLongestClassName = 256;

const ControlKind kFieldOrder[] = {ControlKind::Label, ControlKind::EditBox, ControlKind::Spinner};

ControlKind ButtonKind(LONG style)
{
    // BS_TYPEMASK keeps only the type bits, so the style's other bits do not change the kind.
    switch (style & BS_TYPEMASK) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
        return ControlKind::CheckBox;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
        return ControlKind::RadioButton;
    case BS_GROUPBOX:
        return ControlKind::GroupBox;
    case BS_PUSHBUTTON:
    case BS_DEFPUSHBUTTON:
        return ControlKind::PushButton;
    default:
        return ControlKind::Other;
    }
}

int FieldPosition(ControlKind kind)
{
    const auto found = std::find(std::begin(kFieldOrder), std::end(kFieldOrder), kind);
    // Gives the index in kFieldOrder (Label 0, EditBox 1, Spinner 2), or -1 for a kind that is no
    // part of a field.
    return found == std::end(kFieldOrder) ? -1 : static_cast<int>(found - std::begin(kFieldOrder));
}

} // namespace

ControlKind KindOf(HWND control)
{
    wchar_t className[kLongestClassName + 1] = {};
    GetClassNameW(control, className, kLongestClassName + 1);
    if (_wcsicmp(className, L"Button") == 0) return ButtonKind(GetWindowLongW(control, GWL_STYLE));
    if (_wcsicmp(className, L"Static") == 0) return ControlKind::Label;
    if (_wcsicmp(className, L"ListBox") == 0) return ControlKind::List;
    if (_wcsicmp(className, CUSTEDIT_CLASS_NAME) == 0) return ControlKind::EditBox;
    if (_wcsicmp(className, SPINNER_CLASS_NAME) == 0) return ControlKind::Spinner;
    return ControlKind::Other;
}

std::string KindNoun(ControlKind kind)
{
    switch (kind) {
    case ControlKind::PushButton: return "push button";
    case ControlKind::CheckBox: return "check box";
    case ControlKind::RadioButton: return "radio button";
    case ControlKind::GroupBox: return "group box";
    case ControlKind::Label: return "label";
    case ControlKind::EditBox: return "edit box";
    case ControlKind::Spinner: return "spinner";
    case ControlKind::List: return "list";
    case ControlKind::Other: break;
    }
    return "control of another kind";
}

std::string KindName(ControlKind kind)
{
    const std::string noun = KindNoun(kind);
    // The article follows the noun's first letter: "edit box" gets "an", "spinner" gets "a".
    return (std::string("aeiou").find(noun.front()) == std::string::npos ? "a " : "an ") + noun;
}

HWND FieldPartner(HWND control, ControlKind wanted)
{
    const int from = FieldPosition(KindOf(control));
    const int to = FieldPosition(wanted);
    // Null when either kind is no part of a field, or when the control already is the wanted kind.
    if (from < 0 || to < 0 || from == to) return nullptr;
    const int step = to > from ? 1 : -1;
    HWND at = control;
    // Takes one sibling per position, and each must be of that position's kind. Starting from a
    // Label and wanting a Spinner, the next window must be an edit box and the one after it a
    // spinner. Running out of siblings leaves `at` null.
    for (int position = from + step; at && position != to + step; position += step) {
        at = GetWindow(at, step > 0 ? GW_HWNDNEXT : GW_HWNDPREV);
        if (at && KindOf(at) != kFieldOrder[position]) return nullptr;
    }
    return at;
}

} // namespace verdigo::host
