#include "paint_command_mode.h"

namespace {
// The host would feed this many points before ending the mode on its own: in effect, never.
const int kUnlimitedPoints = 1000000;
}

MouseCallBack* MPaintCommandMode::MouseProc(int* numPoints)
{
    *numPoints = kUnlimitedPoints;
    return &mouseProc;
}

void MPaintMouseProc::ResetState()
{
    lmbDown = false;
    lastPt = -1;
    consumed = false;
    dragPlacing = false;
    lastPlaced = Point3(0.0f, 0.0f, 0.0f);
    shiftPressValid = false;
    anchorValid = false;
    anchor = Point3(0.0f, 0.0f, 0.0f);
    anchorNormal = Point3(0.0f, 0.0f, 1.0f);
}
