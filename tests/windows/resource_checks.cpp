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
const int kRollupWidth = 108;
const int kRollupHeight = 498;
const wchar_t* const kHostCustomControls[] = {L"CustEdit", L"SpinnerControl"};
const wchar_t* const kParentWindowClass = L"SmokeTestRollupParent";
const int kTextCapacity = 64;

// Keeps the font the dialog gives it, as every control does.
LRESULT CALLBACK FontKeepingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SETFONT) {
        SetWindowLongPtrW(window, GWLP_USERDATA, static_cast<LONG_PTR>(wParam));
        return 0;
    }
    if (message == WM_GETFONT) return GetWindowLongPtrW(window, GWLP_USERDATA);
    return DefWindowProcW(window, message, wParam, lParam);
}

void RegisterPlainClass(const wchar_t* name, UINT style)
{
    WNDCLASSW cls = {};
    cls.style = style;
    cls.lpfnWndProc = FontKeepingProcedure;
    cls.hInstance = GetModuleHandleW(nullptr);
    cls.lpszClassName = name;
    RegisterClassW(&cls);
}

// The host registers its custom controls as global classes before any plug-in builds a rollup; plain windows that
// keep their font stand in for them here, since only their place in the dialog is checked. The rollup's parent is
// the host's.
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

// The first control whose id, class or text differs from the table, described; empty when all match.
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

// The first control whose rectangle, styles or font differ from the table, described; empty when all match.
std::string FirstPlacementMismatch(HWND dialog, const std::vector<HWND>& children)
{
    const HFONT font = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
    for (size_t i = 0; i < children.size() && i < std::size(verdigo::test::kPanelControls); ++i) {
        const verdigo::test::ExpectedControl& expected = verdigo::test::kPanelControls[i];
        const RECT rect = verdigo::test::RectInDialog(children[i], dialog);
        const RECT want = verdigo::test::ExpectedPixelRect(dialog, expected.x, expected.y, expected.cx, expected.cy);
        const DWORD style = static_cast<DWORD>(GetWindowLongW(children[i], GWL_STYLE));
        const DWORD exStyle = static_cast<DWORD>(GetWindowLongW(children[i], GWL_EXSTYLE));
        const HFONT controlFont = reinterpret_cast<HFONT>(SendMessageW(children[i], WM_GETFONT, 0, 0));
        if (!EqualRect(&rect, &want) || style != expected.createdStyle || exStyle != expected.createdExStyle ||
            controlFont != font) {
            return Format("control %u: rect (%ld, %ld, %ld, %ld) style 0x%08lX exstyle 0x%08lX font %p, expected "
                          "(%ld, %ld, %ld, %ld) 0x%08lX 0x%08lX %p",
                          unsigned(i), rect.left, rect.top, rect.right, rect.bottom, style, exStyle,
                          static_cast<void*>(controlFont), want.left, want.top, want.right, want.bottom,
                          expected.createdStyle, expected.createdExStyle, static_cast<void*>(font));
        }
    }
    return std::string();
}

// The dialog's font is the template's, at the screen's resolution.
void CheckDialogFont(HWND dialog)
{
    LOGFONTW font = {};
    const HGDIOBJ handle = reinterpret_cast<HGDIOBJ>(SendMessageW(dialog, WM_GETFONT, 0, 0));
    const bool read = handle && GetObjectW(handle, sizeof font, &font) == sizeof font;
    HDC screen = GetDC(nullptr);
    const LONG height = -MulDiv(verdigo::test::kPanelFont.pointSize, GetDeviceCaps(screen, LOGPIXELSY), 72);
    ReleaseDC(nullptr, screen);
    Check(read && std::wcscmp(font.lfFaceName, verdigo::test::kPanelFont.faceName) == 0 && font.lfHeight == height,
          "dialog 101 has the template's font",
          Format("\"%s\" height %ld, expected height %ld", Narrow(font.lfFaceName).c_str(), font.lfHeight, height));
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
        const std::string misplaced = FirstPlacementMismatch(dialog, children);
        Check(misplaced.empty(), "dialog 101 controls with their rectangles, styles, extended styles and font",
              misplaced);
        CheckDialogFont(dialog);
        RECT client = {};
        GetClientRect(dialog, &client);
        const RECT size = verdigo::test::ExpectedPixelRect(dialog, 0, 0, kRollupWidth, kRollupHeight);
        Check(EqualRect(&client, &size), "dialog 101 is 108 by 498 dialog units",
              Format("%ld x %ld pixels, expected %ld x %ld", client.right, client.bottom, size.right, size.bottom));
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
