// The compiled resource script as the host uses it: the rollup title string and the rollup dialog, created with
// the host's custom control classes in place.
#include <windows.h>

#include <cwchar>
#include <iterator>
#include <string>
#include <vector>

#include "plugin/rollup_layout.h"
#include "smoke_check.h"
#include "smoke_checks.h"

namespace {

const UINT kRollupTitleString = 3003;
const WORD kRollupDialog = 101;
const wchar_t* const kHostCustomControls[] = {L"CustEdit", L"SpinnerControl"};
const wchar_t* const kParentWindowClass = L"SmokeTestRollupParent";
const int kTextCapacity = 64;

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
    for (size_t i = 0; i < children.size() && i < std::size(verdigo::test::kPanelControls); ++i) {
        const verdigo::test::ExpectedControl& expected = verdigo::test::kPanelControls[i];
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
        Check(children.size() == std::size(verdigo::test::kPanelControls), "dialog 101 has 56 controls",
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
