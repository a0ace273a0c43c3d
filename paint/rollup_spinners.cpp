// The spinner table, and the traffic between the rollup's spinners and the parameter block.
#include "paint/rollup_spinners.h"

#include <algorithm>
#include <cmath>
#include <custcont.h>
#include <limits>

#include "object/verdigo_tool_object.h"
#include "paint/mpainter_dlg_proc.h"
#include "plugin/param_block.h"

namespace {

// As commitHigh for radius and spacing, infinity means a single commit clamps those two only from
// below.
const float kUnbounded = std::numeric_limits<float>::infinity();
// The smallest scale in percent, as a single-precision value.
const float kSmallestScalePercent = 0.1f;

// Each row gives the edit id, spinner id, parameter, low, high, commitHigh and redrawsScales. The
// table order is the order in which CommitAllSpinners and UpdateSpinners visit the rows; only the
// two scale rows redraw scales.
const SpinnerRow kRows[] = {
    {IDC_BRUSH_RADIUS_EDIT, IDC_BRUSH_RADIUS_SPIN, pb_brushRadius, 1.0f, 100000.0f, kUnbounded, false},
    {IDC_SPACING_EDIT, IDC_SPACING_SPIN, pb_spacing, 0.0f, 100000.0f, kUnbounded, false},
    {IDC_PRESSURE_EDIT, IDC_PRESSURE_SPIN, pb_pressure, 0.0f, 1.0f, 1.0f, false},
    {IDC_DOT_SIZE_EDIT, IDC_DOT_SIZE_SPIN, pb_dotSize, 1.0f, 50.0f, 50.0f, false},
    {IDC_HELPER_SIZE_EDIT, IDC_HELPER_SIZE_SPIN, pb_helperSize, 1.0f, 100000.0f, 100000.0f, false},
    {IDC_SCALE_MIN_EDIT, IDC_SCALE_MIN_SPIN, pb_scaleMin, kSmallestScalePercent, 10000.0f, 10000.0f, true},
    {IDC_SCALE_MAX_EDIT, IDC_SCALE_MAX_SPIN, pb_scaleMax, kSmallestScalePercent, 10000.0f, 10000.0f, true},
    {IDC_ROT_X_EDIT, IDC_ROT_X_SPIN, pb_rotXRange, 0.0f, 360.0f, 360.0f, false},
    {IDC_ROT_Y_EDIT, IDC_ROT_Y_SPIN, pb_rotYRange, 0.0f, 360.0f, 360.0f, false},
    {IDC_ROT_Z_EDIT, IDC_ROT_Z_SPIN, pb_rotZRange, 0.0f, 360.0f, 360.0f, false},
    {IDC_ROT_STEP_EDIT, IDC_ROT_STEP_SPIN, pb_rotStep, 0.0f, 180.0f, 180.0f, false},
};

// The first matching row wins. A parameter with no row, such as pb_alignToNormal, gives null.
const SpinnerRow* RowOfParam(ParamID param)
{
    for (const SpinnerRow& row : kRows) {
        if (row.param == param) return &row;
    }
    return nullptr;
}

// v within [low, high]; not a number gives low, so that no commit writes a value that a placement cannot use.
float ClampToLimits(float v, float low, float high)
{
    // NaN is tested first because std::max(NaN, low) returns NaN, which would then pass through
    // std::min unchanged. Other values clamp: 150 in [0,100] gives 100, and -infinity gives low.
    return std::isnan(v) ? low : std::min(std::max(v, low), high);
}

// The spinner's interface when the window has the spinner; the caller releases it.
ISpinnerControl* SpinnerOf(HWND hWnd, int spinnerId)
{
    const HWND spinner = hWnd ? GetDlgItem(hWnd, spinnerId) : nullptr;
    return spinner ? GetISpinner(spinner) : nullptr;
}

} // namespace

const SpinnerRow* SpinnerRows()
{
    return kRows;
}

int SpinnerRowCount()
{
    // The element count is computed at compile time; the table currently has 11 rows.
    return static_cast<int>(sizeof kRows / sizeof kRows[0]);
}

float UsableParamValue(ParamID param, float v)
{
    const SpinnerRow* row = RowOfParam(param);
    // Finite values pass through unclamped, so a radius of 200000 stays 200000. A parameter with
    // no row comes back as it came, even NaN.
    if (!row || std::isfinite(v)) return v;
    return ClampToLimits(v, row->low, row->high);
}

const SpinnerRow* RowOfEdit(int editId)
{
    for (const SpinnerRow& row : kRows) {
        if (row.edit == editId) return &row;
    }
    return nullptr;
}

const SpinnerRow* RowOfSpinner(int spinnerId)
{
    for (const SpinnerRow& row : kRows) {
        if (row.spinner == spinnerId) return &row;
    }
    return nullptr;
}

bool CommitSpinner(VerdigoToolObject* obj, HWND hWnd, TimeValue t, int spinnerId, ParamID param)
{
    if (!obj || !obj->pblock || !hWnd) return false;
    ISpinnerControl* spinner = SpinnerOf(hWnd, spinnerId);
    if (!spinner) return false;
    // A radius reading of 250000 is kept, because its commitHigh is infinite; a reading of
    // +infinity becomes 100000, and a pressure of 1.5 becomes 1.0. A parameter with no row is
    // written unclamped.
    float v = spinner->GetFVal();
    if (const SpinnerRow* row = RowOfParam(param)) {
        // An infinite reading takes the spinner's own limit, also where a single commit has no upper clamp.
        v = ClampToLimits(v, row->low, std::isinf(v) ? row->high : row->commitHigh);
    }
    ReleaseISpinner(spinner);
    obj->pblock->SetValue(param, t, v);
    return true;
}

void MPainterDlgProc::CommitAllSpinners(TimeValue t)
{
    if (!hPanel || !theObj || !theObj->pblock) return;
    for (const SpinnerRow& row : kRows) {
        ISpinnerControl* spinner = SpinnerOf(hPanel, row.spinner);
        if (!spinner) continue;
        // Unlike CommitSpinner, every row is clamped to high here, so a radius of 250000 becomes
        // 100000.
        const float v = ClampToLimits(spinner->GetFVal(), row.low, row.high);
        theObj->pblock->SetValue(row.param, t, v);
        ReleaseISpinner(spinner);
    }
}

namespace {

// Needs obj->pblock to be non-null; its caller, UpdateSpinners, checks that first.
void SetSpinnerFromParam(HWND panel, VerdigoToolObject* obj, TimeValue t, int spinnerId, ParamID param)
{
    ISpinnerControl* spinner = SpinnerOf(panel, spinnerId);
    if (!spinner) return;
    float value = 0.0f;
    Interval valid = FOREVER;
    obj->pblock->GetValue(param, t, value, valid);
    // FALSE asks the spinner not to notify, and the updatingUI flag set by the caller marks these
    // writes as coming from the block.
    spinner->SetValue(value, FALSE);
    ReleaseISpinner(spinner);
}

} // namespace

void MPainterDlgProc::UpdateSpinners(TimeValue t)
{
    if (!hPanel || !theObj || !theObj->pblock) return;
    // The previous flag is restored rather than reset to false, so a nested call does not clear an
    // outer caller's updatingUI.
    const bool wasUpdating = updatingUI;
    updatingUI = true;
    for (const SpinnerRow& row : kRows) SetSpinnerFromParam(hPanel, theObj, t, row.spinner, row.param);
    if (GetDlgItem(hPanel, IDC_ALIGN_TO_NORMAL)) {
        int align = 0;
        Interval valid = FOREVER;
        // Read as an int; any nonzero value checks the box.
        theObj->pblock->GetValue(pb_alignToNormal, t, align, valid);
        CheckDlgButton(hPanel, IDC_ALIGN_TO_NORMAL, align ? BST_CHECKED : BST_UNCHECKED);
    }
    updatingUI = wasUpdating;
}
