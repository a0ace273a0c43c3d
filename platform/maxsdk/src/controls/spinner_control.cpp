// The spinner: a value within limits, changed by its arrows and by dragging, shown in a linked custom edit box.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cwchar>
#include <limits>
#include <map>
#include <string>

#include "custcont.h"
#include "custom_controls.h"

namespace maxsdk_controls {

namespace {

const float kDefaultStep = 0.1f;
// With auto scale, one step is this fraction of the value's magnitude, and never less than kSmallestAutoStep.
const float kAutoStepFraction = 0.01f;
const float kSmallestAutoStep = 0.01f;

struct SpinnerState {
    float value = 0.0f;
    float minimum = -std::numeric_limits<float>::max();
    float maximum = std::numeric_limits<float>::max();
    float step = kDefaultStep;
    bool autoScale = false;
    HWND edit = nullptr;
    // While the mouse button is held on the spinner: the last cursor row.
    bool dragging = false;
    int lastY = 0;
    HFONT font = nullptr;
};

std::map<HWND, SpinnerState>& Spinners()
{
    static std::map<HWND, SpinnerState> spinners;
    return spinners;
}

// The y of a mouse message's client point (signed: a captured mouse may be above the spinner).
int RowOf(LPARAM point)
{
    return static_cast<short>(HIWORD(point));
}

SpinnerState* StateOf(HWND spinner)
{
    const auto found = Spinners().find(spinner);
    return found == Spinners().end() ? nullptr : &found->second;
}

// Three decimals at most, trailing zeros dropped but one kept: "100.0", "0.25".
std::wstring Format(float value)
{
    // The longest float with three decimals, -340282346638528859811704183484516925440.000, takes 44 characters.
    wchar_t text[64];
    std::swprintf(text, 64, L"%.3f", static_cast<double>(value));
    std::wstring shown = text;
    while (shown.size() > 1 && shown.back() == L'0' && shown[shown.size() - 2] != L'.') shown.pop_back();
    return shown;
}

void Show(const SpinnerState& state)
{
    if (state.edit && IsWindow(state.edit)) SetWindowTextW(state.edit, Format(state.value).c_str());
}

float StepOf(const SpinnerState& state)
{
    return state.autoScale ? std::max(std::fabs(state.value) * kAutoStepFraction, kSmallestAutoStep) : state.step;
}

void Notify(HWND spinner, WORD code)
{
    SendMessageW(GetParent(spinner), WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(spinner)), code),
                 reinterpret_cast<LPARAM>(spinner));
}

// Moves the value by `steps` steps within the limits; the parent hears of a change.
void Spin(HWND spinner, SpinnerState& state, float steps)
{
    const float moved = std::min(std::max(state.value + steps * StepOf(state), state.minimum), state.maximum);
    if (moved == state.value) return;
    state.value = moved;
    Show(state);
    Notify(spinner, CC_SPINNER_CHANGE);
}

class SpinnerInterface : public ISpinnerControl {
public:
    explicit SpinnerInterface(HWND spinner) : spinner_(spinner) {}

    float GetFVal() override { return State() ? State()->value : 0.0f; }
    int GetIVal() override { return static_cast<int>(std::lround(GetFVal())); }
    void SetValue(float value, int notify) override
    {
        SpinnerState* state = State();
        if (!state) return;
        state->value = value;
        Show(*state);
        if (notify) Notify(spinner_, CC_SPINNER_CHANGE);
    }
    void SetValue(int value, int notify) override { SetValue(static_cast<float>(value), notify); }
    void SetLimits(float minimum, float maximum, int limitCurrent) override
    {
        SpinnerState* state = State();
        if (!state) return;
        state->minimum = minimum;
        state->maximum = maximum;
        if (limitCurrent) state->value = std::min(std::max(state->value, minimum), maximum);
        Show(*state);
    }
    void SetScale(float step) override
    {
        if (SpinnerState* state = State()) state->step = step;
    }
    void SetAutoScale(BOOL on) override
    {
        if (SpinnerState* state = State()) state->autoScale = on != FALSE;
    }
    void LinkToEdit(HWND edit, int) override
    {
        SpinnerState* state = State();
        if (!state) return;
        state->edit = edit;
        Show(*state);
    }

private:
    SpinnerState* State() { return StateOf(spinner_); }
    HWND spinner_;
};

} // namespace

void TakeTypedValue(HWND edit)
{
    for (auto& [spinner, state] : Spinners()) {
        if (state.edit != edit) continue;
        const std::wstring text = WindowText(edit);
        wchar_t* end = nullptr;
        const float typed = std::wcstof(text.c_str(), &end);
        if (end != text.c_str() && *end == L'\0' && std::isfinite(typed)) {
            state.value = std::min(std::max(typed, state.minimum), state.maximum);
        }
        Show(state);
        return;
    }
}

LRESULT CALLBACK SpinnerProcedure(HWND spinner, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        Spinners()[spinner] = SpinnerState{};
        return 0;
    case WM_DESTROY:
        Spinners().erase(spinner);
        return 0;
    case WM_SETFONT:
        Spinners()[spinner].font = reinterpret_cast<HFONT>(wParam);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(Spinners()[spinner].font);
    case WM_LBUTTONDOWN: {
        // The upper half is the up arrow, the lower half the down arrow; the press holds the mouse for a drag.
        SpinnerState& state = Spinners()[spinner];
        RECT client{};
        GetClientRect(spinner, &client);
        state.dragging = true;
        state.lastY = RowOf(lParam);
        SetCapture(spinner);
        Spin(spinner, state, state.lastY < client.bottom / 2 ? 1.0f : -1.0f);
        return 0;
    }
    case WM_MOUSEMOVE: {
        SpinnerState& state = Spinners()[spinner];
        if (!state.dragging) return 0;
        const int y = RowOf(lParam);
        Spin(spinner, state, static_cast<float>(state.lastY - y));
        state.lastY = y;
        return 0;
    }
    case WM_LBUTTONUP: {
        SpinnerState& state = Spinners()[spinner];
        if (!state.dragging) return 0;
        state.dragging = false;
        ReleaseCapture();
        Notify(spinner, CC_SPINNER_BUTTONUP);
        return 0;
    }
    default:
        return DefWindowProcW(spinner, message, wParam, lParam);
    }
}

} // namespace maxsdk_controls

ISpinnerControl* GetISpinner(HWND spinner)
{
    return maxsdk_controls::StateOf(spinner) ? new maxsdk_controls::SpinnerInterface(spinner) : nullptr;
}

void ReleaseISpinner(ISpinnerControl* spinner)
{
    delete spinner;
}
