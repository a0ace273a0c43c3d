// The wheel hook: Alt, Ctrl or Shift with the wheel change the brush radius, the spacing or the pressure while a
// paint mode runs. A plain wheel, and any wheel over the rollup, is left to the window under the cursor.
#include <algorithm>

#include "object/verdigo_tool_object.h"
#include "paint/mpainter_dlg_proc.h"
#include "paint/paint_hooks.h"
#include "paint/rollup_spinners.h"
#include "plugin/param_block.h"

namespace {

const float kNotchDelta = 120.0f;
const float kLargestSize = 100000.0f;
const float kSmallestRadius = 1.0f;
const float kSmallestSpacing = 0.0f;
// Radius and spacing move by a tenth of their value per notch, at least one unit; pressure by a fixed step.
const float kRelativeStep = 0.1f;
const float kSmallestStep = 1.0f;
const float kPressureStep = 0.05f;

bool Held(int key)
{
    return GetKeyState(key) < 0;
}

bool OverRollup(POINT screenPoint)
{
    const HWND panel = painterDlgProc.hPanel;
    if (!panel) return false;
    const HWND under = WindowFromPoint(screenPoint);
    return under && (under == panel || IsChild(panel, under));
}

float SizeStep(float value)
{
    return std::max(kSmallestStep, kRelativeStep * value);
}

} // namespace

LRESULT CALLBACK WheelHookProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    const HHOOK self = paintHooks.wheelHook;
    VerdigoToolObject* object = paintHooks.wheelHookObject;
    if (nCode != HC_ACTION || wParam != WM_MOUSEWHEEL || !object || !object->painting || !lParam) {
        return CallNextHookEx(self, nCode, wParam, lParam);
    }
    const bool alt = Held(VK_MENU);
    const bool ctrl = Held(VK_CONTROL);
    const bool shift = Held(VK_SHIFT);
    if (!alt && !ctrl && !shift) return CallNextHookEx(self, nCode, wParam, lParam);
    const auto* record = reinterpret_cast<const MOUSEHOOKSTRUCTEX*>(lParam);
    if (OverRollup(record->pt)) return CallNextHookEx(self, nCode, wParam, lParam);
    IParamBlock2* block = object->pblock;
    if (!block) return CallNextHookEx(self, nCode, wParam, lParam);

    const float notches = static_cast<float>(static_cast<short>(HIWORD(record->mouseData))) / kNotchDelta;
    const TimeValue t = CurrentTime();
    // Radius and spacing step from the value the paint tools read: an infinity in the block as its limit.
    if (alt) {
        const float v = UsableParamValue(pb_brushRadius, object->GetBrushRadius(t));
        block->SetValue(pb_brushRadius, t,
                 std::min(kLargestSize, std::max(kSmallestRadius, v + SizeStep(v) * notches)));
    } else if (ctrl) {
        const float v = UsableParamValue(pb_spacing, object->GetSpacing(t));
        block->SetValue(pb_spacing, t, std::min(kLargestSize, std::max(kSmallestSpacing, v + SizeStep(v) * notches)));
    } else {
        const float v = object->GetPressure(t);
        block->SetValue(pb_pressure, t, std::min(1.0f, std::max(0.0f, v + kPressureStep * notches)));
    }
    painterDlgProc.UpdateSpinners(t);
    object->NotifyDependents(FOREVER, PART_DISPLAY, REFMSG_CHANGE, NOTIFY_ALL, TRUE, nullptr);
    return 1;
}
