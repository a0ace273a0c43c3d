// Resource scripts as the platform reads them. Where a Windows module carries its resources
// compiled into a .rsrc section, a module here carries the resource script itself (and the
// headers it includes) in ELF notes, and the platform reads the dialog templates and string
// tables from that text as the resource compiler would. The platform uses this to create
// dialogs and to load strings; the host and the tests use it to inspect a module. The
// plug-in never includes this header.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "win32/base_types.h"
#include "win32/resources.h"
#include "win32/user_dialogs.h"

#define WIN32_RESOURCE_API __attribute__((visibility("default")))

namespace win32 {

// A control of a dialog template, with the class, style and rectangle the resource compiler
// gives it. Predefined classes have their canonical upper-case names (BUTTON, EDIT, STATIC,
// LISTBOX, SCROLLBAR, COMBOBOX); other classes keep the name the script wrote.
struct DialogItemTemplate {
    std::wstring className;
    std::wstring text;
    int id = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    DWORD helpId = 0;
    int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
};

struct DialogTemplate {
    bool extended = false;  // DIALOGEX rather than DIALOG
    LANGID language = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
    std::wstring caption;
    // The FONT statement; without one (fontPointSize 0) the dialog uses the system font.
    int fontPointSize = 0;
    std::wstring fontName;
    int fontWeight = 0;
    int fontItalic = 0;
    int fontCharset = 0;
    std::vector<DialogItemTemplate> items;  // in creation (and tab) order
};

struct StringResource {
    std::wstring text;
    LANGID language = 0;
};

struct ResourceScript {
    std::map<int, DialogTemplate> dialogs;
    std::map<UINT, StringResource> strings;
};

// The files the script may include by a quoted name, by that name. Angle-bracket includes
// (<windows.h>) name the system headers, whose constants the reader knows itself.
typedef std::map<std::string, std::string> ScriptIncludes;

// Parses a resource script. On failure returns false with *error set to
// "file:line: reason" and leaves *script unspecified. Understood: #include, object-like
// #define, #undef, #pragma (ignored), // and /* */ comments, LANGUAGE, DIALOG and DIALOGEX
// with STYLE, EXSTYLE, CAPTION, FONT and LANGUAGE, the control statements CONTROL, LTEXT,
// RTEXT, CTEXT, PUSHBUTTON, DEFPUSHBUTTON, CHECKBOX, AUTOCHECKBOX, RADIOBUTTON,
// AUTORADIOBUTTON, STATE3, AUTO3STATE, GROUPBOX, EDITTEXT, LISTBOX, COMBOBOX and SCROLLBAR,
// and STRINGTABLE. Anything else is an error rather than being skipped. Scripts are ASCII.
WIN32_RESOURCE_API bool ParseResourceScript(const std::string& fileName, const std::string& text,
                                            const ScriptIncludes& includes, ResourceScript* script,
                                            std::string* error);

// The parsed resource script built into the module with this handle, or NULL when the module
// has none or it does not parse (then *error, when given, says why). The result stays valid
// while the module is loaded.
WIN32_RESOURCE_API const ResourceScript* ModuleResourceScript(HMODULE module, std::string* error = nullptr);

// Dialog `id` of the module, or NULL.
WIN32_RESOURCE_API const DialogTemplate* FindDialogTemplate(HMODULE module, int id);

// A dialog's base units in pixels: the average character width and the character height of
// its font, from which dialog units are measured (4 horizontal and 8 vertical units per base
// unit).
struct DialogBaseUnits {
    int x = 0;
    int y = 0;
};

// The base units of a dialog font at 96 dpi, as Windows measures them. The known fonts are
// "MS Sans Serif" and its alias "MS Shell Dlg" at 8 points (6 x 13 pixels, the values Windows
// reports for them), and the system font of dialogs without a FONT statement (8 x 16).
// Returns false for any other font: this platform has no font files to measure.
WIN32_RESOURCE_API bool DialogFontBaseUnits(const DialogTemplate& dialog, DialogBaseUnits* units);

// Converts a rectangle in dialog units to pixels as MapDialogRect does: each horizontal
// coordinate times units.x / 4, each vertical one times units.y / 8, rounded to the nearest
// pixel (halves away from zero, as MulDiv rounds).
WIN32_RESOURCE_API RECT DialogUnitsToPixels(const RECT& dialogUnits, DialogBaseUnits units);

// Where the dialog manager puts a window that a template places at x, y with size cx, cy (dialog
// units): position and size are converted each on its own, so the right edge is the converted x
// plus the converted cx, which can differ by a pixel from the converted x + cx.
WIN32_RESOURCE_API RECT DialogPlacementToPixels(int x, int y, int cx, int cy, DialogBaseUnits units);

// The dialog of a template that need not come from a module (CreateDialogParamW reads it from the
// module, then does this): the host and the tests build dialogs from altered templates with it.
WIN32_RESOURCE_API HWND CreateDialogFromTemplate(const DialogTemplate& dialog, HINSTANCE instance, HWND parent,
                                                 DLGPROC procedure, LPARAM param);

}  // namespace win32
