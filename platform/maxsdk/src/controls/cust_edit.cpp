// The custom edit box: one line of text typed through WM_CHAR. Taking the focus, a click and Enter select the whole
// text, so that typing replaces it; Enter reports WM_CUSTEDIT_ENTER and losing the focus EN_KILLFOCUS to the
// parent, each after a linked spinner has taken the typed value.
#include <map>

#include "custcont.h"
#include "custom_controls.h"

namespace maxsdk_controls {

namespace {

struct EditState {
    bool replaceOnType = false;
    HFONT font = nullptr;
};

std::map<HWND, EditState>& Edits()
{
    static std::map<HWND, EditState> edits;
    return edits;
}

void Type(HWND window, wchar_t character)
{
    EditState& state = Edits()[window];
    std::wstring text = state.replaceOnType ? std::wstring() : WindowText(window);
    state.replaceOnType = false;
    if (character == L'\b') {
        if (!text.empty()) text.pop_back();
    } else {
        text.push_back(character);
    }
    SetWindowTextW(window, text.c_str());
}

void Notify(HWND window, UINT message, WPARAM wParam)
{
    TakeTypedValue(window);
    SendMessageW(GetParent(window), message, wParam, reinterpret_cast<LPARAM>(window));
}

} // namespace

std::wstring WindowText(HWND window)
{
    const int length = GetWindowTextLengthW(window);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    GetWindowTextW(window, &text[0], length + 1);
    text.resize(static_cast<size_t>(length));
    return text;
}

LRESULT CALLBACK CustEditProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const int id = GetDlgCtrlID(window);
    switch (message) {
    case WM_CREATE:
        Edits()[window] = EditState{};
        return 0;
    case WM_DESTROY:
        Edits().erase(window);
        return 0;
    case WM_SETFONT:
        Edits()[window].font = reinterpret_cast<HFONT>(wParam);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(Edits()[window].font);
    case WM_LBUTTONDOWN:
        SetFocus(window);
        Edits()[window].replaceOnType = true;
        return 0;
    case WM_SETFOCUS:
        Edits()[window].replaceOnType = true;
        return 0;
    case WM_KILLFOCUS:
        Edits()[window].replaceOnType = false;
        Notify(window, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), EN_KILLFOCUS));
        return 0;
    case WM_CHAR:
        if (wParam == L'\r') {
            Edits()[window].replaceOnType = true;
            Notify(window, WM_CUSTEDIT_ENTER, static_cast<WPARAM>(id));
        } else if (wParam == L'\b' || wParam >= L' ') {
            Type(window, static_cast<wchar_t>(wParam));
        }
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

} // namespace maxsdk_controls
