#include "class_desc.h"

#include <new>

#include "debug_log.h"
#include "param_block.h"
#include "paint/mpainter_dlg_proc.h"
#include "object/verdigo_tool_object.h"

HINSTANCE hInstance = nullptr;
// The block descriptor attaches itself to the class descriptor while it is built: both are defined here, in this
// order, because static construction order is only fixed within one file.
MPainterClassDesc mpainterClassDesc;

namespace {
// The scale range's lower end is the single-precision 0.1 widened, as the rollup's spinner limits are floats.
const double kMinScalePercent = static_cast<double>(0.1f);
}

ParamBlockDesc2 mpainterParamBlockDesc(
    mpainter_params, _M("VerdigoToolParams"), IDS_PARAMS, &mpainterClassDesc, P_AUTO_CONSTRUCT | P_AUTO_UI,
    PBLOCK_REF,
    IDD_PANEL, IDS_PARAMS, 0, 0, &painterDlgProc,
    pb_brushRadius, _M("brushRadius"), TYPE_FLOAT, P_ANIMATABLE, IDS_PARAMS,
        p_default, 100.0, p_range, 1.0, 100000.0, p_end,
    pb_spacing, _M("spacing"), TYPE_FLOAT, P_ANIMATABLE, IDS_PARAMS,
        p_default, 40.0, p_range, 0.0, 100000.0, p_end,
    pb_pressure, _M("pressure"), TYPE_FLOAT, P_ANIMATABLE, IDS_PARAMS,
        p_default, 1.0, p_range, 0.0, 1.0, p_end,
    pb_displayMode, _M("displayMode"), TYPE_INT, 0, IDS_PARAMS,
        p_default, 2, p_end,
    pb_dotSize, _M("dotSize"), TYPE_FLOAT, 0, IDS_PARAMS,
        p_default, 8.0, p_range, static_cast<double>(kSmallestDotSize), static_cast<double>(kLargestDotSize), p_end,
    pb_helperSize, _M("helperSize"), TYPE_FLOAT, 0, IDS_PARAMS,
        p_default, 20.0, p_range, 1.0, 100000.0, p_end,
    pb_scaleMin, _M("scaleMin"), TYPE_FLOAT, P_ANIMATABLE, IDS_PARAMS,
        p_default, 80.0, p_range, kMinScalePercent, 10000.0, p_end,
    pb_scaleMax, _M("scaleMax"), TYPE_FLOAT, P_ANIMATABLE, IDS_PARAMS,
        p_default, 120.0, p_range, kMinScalePercent, 10000.0, p_end,
    pb_rotXRange, _M("rotXRange"), TYPE_FLOAT, P_ANIMATABLE, IDS_PARAMS,
        p_default, 0.0, p_range, 0.0, 360.0, p_end,
    pb_rotYRange, _M("rotYRange"), TYPE_FLOAT, P_ANIMATABLE, IDS_PARAMS,
        p_default, 0.0, p_range, 0.0, 360.0, p_end,
    pb_rotZRange, _M("rotZRange"), TYPE_FLOAT, P_ANIMATABLE, IDS_PARAMS,
        p_default, 360.0, p_range, 0.0, 360.0, p_end,
    pb_rotStep, _M("rotStep"), TYPE_FLOAT, 0, IDS_PARAMS,
        p_default, 1.0, p_range, 0.0, 180.0, p_end,
    pb_alignToNormal, _M("alignToNormal"), TYPE_INT, 0, IDS_PARAMS,
        p_default, 0, p_range, 0, 1, p_end,
    p_end);


void* MPainterClassDesc::Create(BOOL loading)
{
    DebugLog(">>> MPainterClassDesc::Create(loading=%d)", static_cast<int>(loading));
    // Null when the host heap is exhausted: the host expects null, not an exception. If the constructor throws,
    // the host heap's matching delete frees the memory and the exception passes on.
    VerdigoToolObject* object = new (std::nothrow) VerdigoToolObject(loading != FALSE);
    DebugLog("<<< MPainterClassDesc::Create done, obj=%p", static_cast<void*>(object));
    return object;
}
