// The compiled resource script as the host uses it: the rollup title string and the rollup dialog, created with
// the host's custom control classes in place.
#include <windows.h>

#include <cwchar>
#include <iterator>
#include <string>
#include <vector>

#include "smoke_check.h"
#include "smoke_checks.h"

namespace {

const UINT kRollupTitleString = 3003;
const WORD kRollupDialog = 101;
const wchar_t* const kHostCustomControls[] = {L"CustEdit", L"SpinnerControl"};
const wchar_t* const kParentWindowClass = L"SmokeTestRollupParent";
const int kTextCapacity = 64;

struct Control {
    int id;
    const wchar_t* className;
    const wchar_t* text;
};
// Dialog 101's controls in template order, which is also the order of its child windows.
const Control kRollupControls[] = {
    {-1, L"BUTTON", L"Display"},
    {1030, L"BUTTON", L"Dot"},
    {1031, L"BUTTON", L"Box"},
    {1032, L"BUTTON", L"Wire"},
    {-1, L"STATIC", L"Dot Size:"},
    {1033, L"CustEdit", L""},
    {1034, L"SpinnerControl", L""},
    {-1, L"STATIC", L"Helper:"},
    {1035, L"CustEdit", L""},
    {1036, L"SpinnerControl", L""},
    {-1, L"BUTTON", L"Brush"},
    {-1, L"STATIC", L"Radius:"},
    {1020, L"CustEdit", L""},
    {1021, L"SpinnerControl", L""},
    {-1, L"STATIC", L"Spacing:"},
    {1022, L"CustEdit", L""},
    {1023, L"SpinnerControl", L""},
    {-1, L"STATIC", L"Pressure:"},
    {1024, L"CustEdit", L""},
    {1025, L"SpinnerControl", L""},
    {-1, L"BUTTON", L"Scale (%)"},
    {-1, L"STATIC", L"Min:"},
    {1040, L"CustEdit", L""},
    {1041, L"SpinnerControl", L""},
    {-1, L"STATIC", L"Max:"},
    {1042, L"CustEdit", L""},
    {1043, L"SpinnerControl", L""},
    {-1, L"BUTTON", L"Rotation (deg)"},
    {-1, L"STATIC", L"X:"},
    {1050, L"CustEdit", L""},
    {1051, L"SpinnerControl", L""},
    {-1, L"STATIC", L"Y:"},
    {1052, L"CustEdit", L""},
    {1053, L"SpinnerControl", L""},
    {-1, L"STATIC", L"Z:"},
    {1054, L"CustEdit", L""},
    {1055, L"SpinnerControl", L""},
    {-1, L"STATIC", L"Step:"},
    {1056, L"CustEdit", L""},
    {1057, L"SpinnerControl", L""},
    {1070, L"BUTTON", L"Align to Normal"},
    {-1, L"BUTTON", L"Surfaces"},
    {1010, L"LISTBOX", L""},
    {1011, L"BUTTON", L"Pick"},
    {1012, L"BUTTON", L"Remove"},
    {-1, L"BUTTON", L"Source Objects"},
    {1001, L"LISTBOX", L""},
    {1002, L"BUTTON", L"Pick"},
    {1003, L"BUTTON", L"Remove"},
    {1004, L"BUTTON", L"Replace"},
    {-1, L"BUTTON", L"Paint"},
    {1060, L"BUTTON", L"Brush Paint"},
    {1064, L"BUTTON", L"Single"},
    {1061, L"BUTTON", L"Erase"},
    {1062, L"BUTTON", L"Clear All"},
    {1063, L"STATIC", L"Instances: 0"},
};

void RegisterPlainClass(const wchar_t* name, UINT style)
{
    WNDCLASSW cls = {};
    cls.style = style;
    cls.lpfnWndProc = DefWindowProcW;
    cls.hInstance = GetModuleHandleW(nullptr);
    cls.lpszClassName = name;
    RegisterClassW(&cls);
}

// The host registers its custom controls as global classes before any plug-in builds a rollup; plain windows
// stand in for them here, since only their presence in the dialog is checked. The rollup's parent is the host's.
void RegisterHostClasses()
{
    for (const wchar_t* name : kHostCustomControls) RegisterPlainClass(name, CS_GLOBALCLASS);
    RegisterPlainClass(kParentWindowClass, 0);
}

INT_PTR CALLBACK AcceptDialog(HWND, UINT message, WPARAM, LPARAM)
{
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

std::vector<HWND> ChildWindows(HWND parent)
{
    std::vector<HWND> children;
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    return children;
}

// The first control that differs from the table, described; empty when all match.
std::string FirstControlMismatch(const std::vector<HWND>& children)
{
    for (size_t i = 0; i < children.size() && i < std::size(kRollupControls); ++i) {
        const Control& expected = kRollupControls[i];
        wchar_t className[kTextCapacity] = {};
        wchar_t text[kTextCapacity] = {};
        GetClassNameW(children[i], className, kTextCapacity);
        GetWindowTextW(children[i], text, kTextCapacity);
        // A classic dialog template stores ids as 16 bits, so -1 comes back as 0xFFFF or -1 depending on the loader.
        const WORD id = static_cast<WORD>(GetDlgCtrlID(children[i]));
        if (id != static_cast<WORD>(expected.id) || _wcsicmp(className, expected.className) != 0 ||
            std::wcscmp(text, expected.text) != 0) {
            return Format("control %u: id %d class %s text \"%s\", expected id %d class %s text \"%s\"",
                          unsigned(i), id, Narrow(className).c_str(), Narrow(text).c_str(), expected.id,
                          Narrow(expected.className).c_str(), Narrow(expected.text).c_str());
        }
    }
    return std::string();
}

void CheckRollupTitle(HMODULE module)
{
    wchar_t text[kTextCapacity] = {};
    const int length = LoadStringW(module, kRollupTitleString, text, kTextCapacity);
    Check(length > 0 && std::wcscmp(text, L"Parameters") == 0, "LoadStringW 3003 is \"Parameters\"",
          Format("length %d, \"%s\"", length, Narrow(text).c_str()));
}

void CheckRollupDialog(HMODULE module)
{
    Check(FindResourceW(module, MAKEINTRESOURCEW(kRollupDialog), RT_DIALOG) != nullptr,
          "dialog 101 is found");
    RegisterHostClasses();
    HWND parent = CreateWindowExW(0, kParentWindowClass, L"", WS_OVERLAPPEDWINDOW, 0, 0, 400, 900, nullptr,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
    Check(parent != nullptr, "a parent window for the rollup is created", Format("error %lu", GetLastError()));
    HWND dialog = CreateDialogParamW(module, MAKEINTRESOURCEW(kRollupDialog), parent, AcceptDialog, 0);
    Check(dialog != nullptr, "dialog 101 is created", Format("error %lu", GetLastError()));
    if (dialog) {
        const std::vector<HWND> children = ChildWindows(dialog);
        Check(children.size() == std::size(kRollupControls), "dialog 101 has 56 controls",
              Format("%u controls", unsigned(children.size())));
        const std::string mismatch = FirstControlMismatch(children);
        Check(mismatch.empty(), "dialog 101 controls in template order with their ids, classes and texts",
              mismatch);
        DestroyWindow(dialog);
    }
    DestroyWindow(parent);
}

} // namespace

void CheckResources(HMODULE module)
{
    CheckRollupTitle(module);
    CheckRollupDialog(module);
}
