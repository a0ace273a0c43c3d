#pragma once

#include <windows.h>

#include <string>

namespace verdigo::host {

// What a rollup control is to a user, from its window class and style.
enum class ControlKind { PushButton, CheckBox, RadioButton, GroupBox, Label, EditBox, Spinner, List, Other };

ControlKind KindOf(HWND control);

// "push button", "edit box", ...
std::string KindNoun(ControlKind kind);
// The noun with its article: "a push button", "an edit box", ...
std::string KindName(ControlKind kind);

// The control of the wanted kind that belongs with this one in a field: a label, its edit box and its spinner, one
// after the other among the siblings (a label names the control after it, as mnemonics take it; a spinner's buddy
// is the window before it, as UDS_AUTOBUDDY takes it). nullptr when the field has none.
HWND FieldPartner(HWND control, ControlKind wanted);

} // namespace verdigo::host
