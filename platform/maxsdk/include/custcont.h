#pragma once
// The host's custom controls that rollups hold: the custom edit box (class "CustEdit") and the spinner (class
// "SpinnerControl"). The host registers both classes before it builds any rollup.
#include <windows.h>
#include "maxheap.h"

#define CUSTEDIT_CLASS_NAME L"CustEdit"
#define SPINNER_CLASS_NAME L"SpinnerControl"

// Sent by a custom edit box to its parent when Enter is pressed in it: wParam is the box's control id, lParam the
// box. A custom edit box that loses the focus sends WM_COMMAND with EN_KILLFOCUS instead.
#define WM_CUSTEDIT_ENTER 0x06AD

// Sent by a spinner to its parent as WM_COMMAND, the spinner's control id in the low word of wParam and the code in
// the high word, lParam the spinner: CC_SPINNER_CHANGE while its value changes under the mouse,
// CC_SPINNER_BUTTONUP when the mouse button is released.
#define CC_SPINNER_CHANGE 0x0658
#define CC_SPINNER_BUTTONUP 0x065A

// The linked edit box of a spinner shows and parses the value as a float (up to three decimals).
#define EDITTYPE_FLOAT 1

// A spinner: a value within limits, changed by clicking its arrows (one step) or dragging (one step per pixel,
// upwards increases), shown in a linked custom edit box, where a typed value takes effect on Enter or when the box
// loses the focus (clamped to the limits); text that is no finite number (empty, blank, inf, nan) leaves the value
// as it was. The step is the scale, or with auto scale 1% of the value's magnitude (at least 0.01).
class ISpinnerControl : public MaxHeapOperators {
public:
    virtual ~ISpinnerControl() = default;
    virtual float GetFVal() = 0;
    virtual int GetIVal() = 0;
    // Sets the value as given, even outside the limits; with notify, the parent hears CC_SPINNER_CHANGE.
    virtual void SetValue(float value, int notify) = 0;
    virtual void SetValue(int value, int notify) = 0;
    // With limitCurrent, the current value is clamped into the new limits; else it stays as it is.
    virtual void SetLimits(float minimum, float maximum, int limitCurrent = TRUE) = 0;
    virtual void SetScale(float step) = 0;
    virtual void SetAutoScale(BOOL on = TRUE) = 0;
    virtual void LinkToEdit(HWND edit, int editType) = 0;
};

// An interface to the spinner window (NULL for any other window); each one must be given back with
// ReleaseISpinner.
ISpinnerControl* GetISpinner(HWND spinner);
void ReleaseISpinner(ISpinnerControl* spinner);
