/*
 * Looks up the window class and default style a dialog control keyword implies, and turns a
 * CONTROL statement's class name into its canonical form. Both lookups are linear scans over small
 * constant arrays. Keywords must match exactly, while class names match ignoring case.
 */
#include "control_statements.h"

#include <wchar.h>

namespace win32 {
namespace {

// Keyword, window class, default style and whether the statement begins with text. The last four
// take no text, so their statements start directly with the id.
const ControlStatement kStatements[] = {
    {"LTEXT", L"STATIC", SS_LEFT | WS_GROUP, true},
    {"RTEXT", L"STATIC", SS_RIGHT | WS_GROUP, true},
    {"CTEXT", L"STATIC", SS_CENTER | WS_GROUP, true},
    {"PUSHBUTTON", L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, true},
    {"DEFPUSHBUTTON", L"BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, true},
    {"CHECKBOX", L"BUTTON", BS_CHECKBOX | WS_TABSTOP, true},
    {"AUTOCHECKBOX", L"BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, true},
    {"RADIOBUTTON", L"BUTTON", BS_RADIOBUTTON | WS_TABSTOP, true},
    {"AUTORADIOBUTTON", L"BUTTON", BS_AUTORADIOBUTTON | WS_TABSTOP, true},
    {"STATE3", L"BUTTON", BS_3STATE | WS_TABSTOP, true},
    {"AUTO3STATE", L"BUTTON", BS_AUTO3STATE | WS_TABSTOP, true},
    {"GROUPBOX", L"BUTTON", BS_GROUPBOX, true},
    {"EDITTEXT", L"EDIT", ES_LEFT | WS_BORDER | WS_TABSTOP, false},
    {"LISTBOX", L"LISTBOX", LBS_NOTIFY | WS_BORDER, false},
    {"COMBOBOX", L"COMBOBOX", CBS_SIMPLE | WS_TABSTOP, false},
    {"SCROLLBAR", L"SCROLLBAR", SBS_HORZ, false},
};

const wchar_t* const kPredefinedClasses[] = {L"BUTTON", L"EDIT", L"STATIC", L"LISTBOX", L"SCROLLBAR", L"COMBOBOX"};

}  // namespace

const ControlStatement* FindControlStatement(const std::string& keyword)
{
    for (const ControlStatement& statement : kStatements) {
        // The comparison is case-sensitive, so "ltext" finds nothing and the caller reports an
        // unknown control statement.
        if (keyword == statement.keyword) return &statement;
    }
    return nullptr;
}

std::wstring ControlClassName(const std::string& name)
{
    // Each byte is widened on its own into one wide character, so only ASCII names come out as
    // written.
    const std::wstring wide(name.begin(), name.end());
    for (const wchar_t* predefined : kPredefinedClasses) {
        // "button" and "Button" both return the table's L"BUTTON". An unknown name such as
        // "msctls_progress32" falls through and is returned unchanged.
        if (wcscasecmp(wide.c_str(), predefined) == 0) return predefined;
    }
    return wide;
}

}  // namespace win32
