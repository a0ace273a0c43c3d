/*
 * Reads the tool's float parameters from its parameter block at a given time, each falling back to
 * a fixed value when the object has no block. Helper size and pressure are also forced into a
 * usable range.
 */
#include "verdigo_tool_object.h"

#include <cmath>

#include "plugin/param_block.h"

namespace {
const float kFallbackBrushRadius = 100.0f;
const float kFallbackSpacing = 40.0f;
const float kFallbackDotSize = 8.0f;
const float kFallbackHelperSize = 20.0f;
const float kFallbackPressure = 1.0f;
const float kSmallestHelperSize = 1.0f;
}

// The value starts as the fallback and is returned as is when there is no parameter block.
float VerdigoToolObject::ReadFloat(ParamID id, TimeValue t, float fallback)
{
    float value = fallback;
    if (!pblock) return value;
    Interval valid = FOREVER;
    pblock->GetValue(id, t, value, valid);
    return value;
}

float VerdigoToolObject::GetBrushRadius(TimeValue t)
{
    return ReadFloat(pb_brushRadius, t, kFallbackBrushRadius);
}

float VerdigoToolObject::GetSpacing(TimeValue t)
{
    return ReadFloat(pb_spacing, t, kFallbackSpacing);
}

float VerdigoToolObject::GetDotSize(TimeValue t)
{
    return ReadFloat(pb_dotSize, t, kFallbackDotSize);
}

// A NaN or infinite size gives 1, as does any size below 1: 0.5 becomes 1, 20 stays 20.
float VerdigoToolObject::GetHelperSize(TimeValue t)
{
    const float size = ReadFloat(pb_helperSize, t, kFallbackHelperSize);
    if (!std::isfinite(size)) return kSmallestHelperSize;
    return size > kSmallestHelperSize ? size : kSmallestHelperSize;
}

float VerdigoToolObject::GetPressure(TimeValue t)
{
    const float pressure = ReadFloat(pb_pressure, t, kFallbackPressure);
    if (!std::isfinite(pressure)) return 1.0f;
    return pressure < 0.0f ? 0.0f : (pressure > 1.0f ? 1.0f : pressure);
}
