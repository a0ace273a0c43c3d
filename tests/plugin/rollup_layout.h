#pragma once
// The rollup's layout as designed (dialog 101: every control in creation order, coordinates in dialog units),
// written down independently of the resource script, and the dialog as the dialog manager builds it. The Linux tests
// and the Wine smoke test check their dialogs against this one table.
#include <windows.h>

namespace verdigo::test {

struct ExpectedControl {
    int id;
    const wchar_t* className;
    const wchar_t* text;
    int x, y, cx, cy;
    // The template's style, and the styles of the window built from it as Wine 8.0 built them (GetWindowLongW under
    // the Wine smoke test): the border of the edit and list boxes turned into the client edge, WS_EX_NOPARENTNOTIFY
    // on every control, and the empty list boxes without the scroll bar they do not need yet.
    DWORD style;
    DWORD createdStyle;
    DWORD createdExStyle;
};

struct ExpectedFont {
    const wchar_t* faceName;
    int pointSize;
};

// The dialog's font, which every control is given.
inline const ExpectedFont kPanelFont = {L"MS Sans Serif", 8};

inline const ExpectedControl kPanelControls[] = {
    {-1, L"BUTTON", L"Display", 2, 22, 104, 66, 0x50000007, 0x50000007, 0x4},
    {1030, L"BUTTON", L"Dot", 6, 34, 26, 12, 0x50031009, 0x50031009, 0x4},
    {1031, L"BUTTON", L"Box", 36, 34, 26, 12, 0x50011009, 0x50011009, 0x4},
    {1032, L"BUTTON", L"Wire", 66, 34, 36, 12, 0x50011009, 0x50011009, 0x4},
    {-1, L"STATIC", L"Dot Size:", 6, 51, 32, 8, 0x50020000, 0x50020000, 0x4},
    {1033, L"CustEdit", L"", 40, 49, 30, 12, 0x50810082, 0x50010082, 0x204},
    {1034, L"SpinnerControl", L"", 72, 49, 7, 10, 0x50010000, 0x50010000, 0x4},
    {-1, L"STATIC", L"Helper:", 6, 66, 32, 8, 0x50020000, 0x50020000, 0x4},
    {1035, L"CustEdit", L"", 40, 64, 30, 12, 0x50810082, 0x50010082, 0x204},
    {1036, L"SpinnerControl", L"", 72, 64, 7, 10, 0x50010000, 0x50010000, 0x4},
    {-1, L"BUTTON", L"Brush", 2, 322, 104, 58, 0x50000007, 0x50000007, 0x4},
    {-1, L"STATIC", L"Radius:", 6, 335, 26, 8, 0x50020000, 0x50020000, 0x4},
    {1020, L"CustEdit", L"", 40, 333, 34, 12, 0x50810082, 0x50010082, 0x204},
    {1021, L"SpinnerControl", L"", 76, 333, 7, 10, 0x50010000, 0x50010000, 0x4},
    {-1, L"STATIC", L"Spacing:", 6, 350, 28, 8, 0x50020000, 0x50020000, 0x4},
    {1022, L"CustEdit", L"", 40, 348, 34, 12, 0x50810082, 0x50010082, 0x204},
    {1023, L"SpinnerControl", L"", 76, 348, 7, 10, 0x50010000, 0x50010000, 0x4},
    {-1, L"STATIC", L"Pressure:", 6, 365, 30, 8, 0x50020000, 0x50020000, 0x4},
    {1024, L"CustEdit", L"", 40, 363, 34, 12, 0x50810082, 0x50010082, 0x204},
    {1025, L"SpinnerControl", L"", 76, 363, 7, 10, 0x50010000, 0x50010000, 0x4},
    {-1, L"BUTTON", L"Scale (%)", 2, 382, 104, 30, 0x50000007, 0x50000007, 0x4},
    {-1, L"STATIC", L"Min:", 6, 396, 14, 8, 0x50020000, 0x50020000, 0x4},
    {1040, L"CustEdit", L"", 22, 394, 26, 12, 0x50810082, 0x50010082, 0x204},
    {1041, L"SpinnerControl", L"", 50, 394, 7, 10, 0x50010000, 0x50010000, 0x4},
    {-1, L"STATIC", L"Max:", 60, 396, 16, 8, 0x50020000, 0x50020000, 0x4},
    {1042, L"CustEdit", L"", 76, 394, 22, 12, 0x50810082, 0x50010082, 0x204},
    {1043, L"SpinnerControl", L"", 100, 394, 7, 10, 0x50010000, 0x50010000, 0x4},
    {-1, L"BUTTON", L"Rotation (deg)", 2, 414, 104, 80, 0x50000007, 0x50000007, 0x4},
    {-1, L"STATIC", L"X:", 6, 428, 8, 8, 0x50020000, 0x50020000, 0x4},
    {1050, L"CustEdit", L"", 16, 426, 24, 12, 0x50810082, 0x50010082, 0x204},
    {1051, L"SpinnerControl", L"", 42, 426, 7, 10, 0x50010000, 0x50010000, 0x4},
    {-1, L"STATIC", L"Y:", 54, 428, 8, 8, 0x50020000, 0x50020000, 0x4},
    {1052, L"CustEdit", L"", 64, 426, 24, 12, 0x50810082, 0x50010082, 0x204},
    {1053, L"SpinnerControl", L"", 90, 426, 7, 10, 0x50010000, 0x50010000, 0x4},
    {-1, L"STATIC", L"Z:", 6, 444, 8, 8, 0x50020000, 0x50020000, 0x4},
    {1054, L"CustEdit", L"", 16, 442, 24, 12, 0x50810082, 0x50010082, 0x204},
    {1055, L"SpinnerControl", L"", 42, 442, 7, 10, 0x50010000, 0x50010000, 0x4},
    {-1, L"STATIC", L"Step:", 54, 444, 18, 8, 0x50020000, 0x50020000, 0x4},
    {1056, L"CustEdit", L"", 74, 442, 20, 12, 0x50810082, 0x50010082, 0x204},
    {1057, L"SpinnerControl", L"", 96, 442, 7, 10, 0x50010000, 0x50010000, 0x4},
    {1070, L"BUTTON", L"Align to Normal", 6, 460, 92, 10, 0x50010003, 0x50010003, 0x4},
    {-1, L"BUTTON", L"Surfaces", 2, 90, 104, 58, 0x50000007, 0x50000007, 0x4},
    {1010, L"LISTBOX", L"", 6, 102, 96, 24, 0x50A10901, 0x50010901, 0x204},
    {1011, L"BUTTON", L"Pick", 6, 130, 30, 14, 0x50011003, 0x50011003, 0x4},
    {1012, L"BUTTON", L"Remove", 38, 130, 30, 14, 0x50010000, 0x50010000, 0x4},
    {-1, L"BUTTON", L"Source Objects", 2, 150, 104, 104, 0x50000007, 0x50000007, 0x4},
    {1001, L"LISTBOX", L"", 6, 162, 96, 64, 0x50A10901, 0x50010901, 0x204},
    {1002, L"BUTTON", L"Pick", 6, 230, 30, 14, 0x50011003, 0x50011003, 0x4},
    {1003, L"BUTTON", L"Remove", 38, 230, 30, 14, 0x50010000, 0x50010000, 0x4},
    {1004, L"BUTTON", L"Replace", 70, 230, 32, 14, 0x50011003, 0x50011003, 0x4},
    {-1, L"BUTTON", L"Paint", 2, 256, 104, 58, 0x50000007, 0x50000007, 0x4},
    {1060, L"BUTTON", L"Brush Paint", 6, 268, 46, 16, 0x50011003, 0x50011003, 0x4},
    {1064, L"BUTTON", L"Single", 54, 268, 44, 16, 0x50011003, 0x50011003, 0x4},
    {1061, L"BUTTON", L"Erase", 6, 288, 46, 14, 0x50011003, 0x50011003, 0x4},
    {1062, L"BUTTON", L"Clear All", 54, 288, 44, 14, 0x50010000, 0x50010000, 0x4},
    {1063, L"STATIC", L"Instances: 0", 6, 304, 96, 8, 0x50020000, 0x50020000, 0x4},
};

inline constexpr size_t kPanelControlCount = sizeof kPanelControls / sizeof kPanelControls[0];

// The rectangle, in the dialog's client pixels, where the dialog manager puts a window that the template places at
// x, y with size cx, cy: position and size each converted with the dialog's base units (MapDialogRect of 4 by 8
// units) and rounded as MulDiv rounds. Wine's dialogs agree with it under the smoke test, so both platforms are held
// to the same rule, each with its own font measurements.
inline RECT ExpectedPixelRect(HWND dialog, int x, int y, int cx, int cy)
{
    RECT base{0, 0, 4, 8};
    MapDialogRect(dialog, &base);
    auto scale = [](int units, LONG baseUnit, int unitsPerBase) {
        return static_cast<LONG>((2 * units * baseUnit + unitsPerBase) / (2 * unitsPerBase));
    };
    const LONG left = scale(x, base.right, 4);
    const LONG top = scale(y, base.bottom, 8);
    return RECT{left, top, left + scale(cx, base.right, 4), top + scale(cy, base.bottom, 8)};
}

// A control's window rectangle in its dialog's client pixels.
inline RECT RectInDialog(HWND control, HWND dialog)
{
    RECT rect{};
    GetWindowRect(control, &rect);
    MapWindowPoints(HWND_DESKTOP, dialog, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

} // namespace verdigo::test
