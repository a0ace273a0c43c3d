// The control statements of a dialog template and what the resource compiler implies for
// each: the window class and the style bits it sets besides WS_CHILD and WS_VISIBLE.
#pragma once

#include <string>

#include <windows.h>

namespace win32 {

struct ControlStatement {
    const char* keyword;
    const wchar_t* className;
    DWORD defaultStyle;
    bool hasText;  // the statement starts with the control's text
};

// Every control, whatever its statement, starts from these bits.
const DWORD kControlBaseStyle = WS_CHILD | WS_VISIBLE;

// The statement with this keyword, or NULL; CONTROL, which names its class and style itself,
// is not in the table.
const ControlStatement* FindControlStatement(const std::string& keyword);

// The class a CONTROL statement names: the predefined classes in their canonical upper-case
// form (case does not matter for class names), any other class as written.
std::wstring ControlClassName(const std::string& name);

}  // namespace win32
