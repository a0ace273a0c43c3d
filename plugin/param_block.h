#pragma once
// The parameter block `VerdigoToolParams`: block id 0, reference 0 of every scatter object.
#include <iparamb2.h>

#include "resources/resource.h"

enum { mpainter_params = 0 };

enum VerdigoToolParamId : ParamID {
    pb_brushRadius = 0,
    pb_spacing = 1,
    pb_pressure = 2,
    pb_displayMode = 3,
    pb_dotSize = 4,
    pb_helperSize = 5,
    pb_scaleMin = 6,
    pb_scaleMax = 7,
    pb_rotXRange = 8,
    pb_rotYRange = 9,
    pb_rotZRange = 10,
    pb_rotStep = 11,
    pb_alignToNormal = 12,
};

#define PBLOCK_REF 0

// dotSize's range, in pixels. The block does not hold a value to it: a script or a file can store any float.
const float kSmallestDotSize = 1.0f;
const float kLargestDotSize = 50.0f;

extern ParamBlockDesc2 mpainterParamBlockDesc;
