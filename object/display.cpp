/*
 * Draws the helper in a viewport. The icon is drawn at the node transform, then the instances in
 * world space as dots or boxes according to displayMode, then the cursor in wireframe while
 * painting with a visible brush. Render limits are read first and restored at the end, so the
 * viewport's mode is left as it was found.
 */
#include "verdigo_tool_object.h"

#include <algorithm>

#include "display_tables.h"
#include "paint/paint_command_mode.h"
#include "paint/rollup_spinners.h"
#include "plugin/param_block.h"

namespace {
// The icon never shrinks below this on screen, however small helperSize is.
const float kSmallestDrawnIcon = 8.0f;
const DWORD kCursorLimitsCleared = GW_ILLUM | GW_TEXTURE;
const DWORD kCursorLimitsSet = GW_WIREFRAME;
}

int VerdigoToolObject::Display(TimeValue t, INode* inode, ViewExp* vpt, int)
{
    if (!inode || !vpt || !vpt->IsAlive()) return 0;
    GraphicsWindow* gw = vpt->getGW();
    if (!gw) return 0;

    const DWORD savedLimits = gw->getRndLimits();
    const bool selected = inode->Selected() != 0;
    gw->setTransform(inode->GetNodeTM(t));
    gw->setColor(LINE_COLOR, selected ? kSelectionColor : kIconColor);
    // The icon is drawn at least 8 units in size, whatever the helper size is.
    DrawHelperIcon(gw, std::max(GetHelperSize(t), kSmallestDrawnIcon));

    const DisplaySettings settings = ReadDisplaySettings(pblock, t);
    // Instance transforms are already in world space, so the node transform is replaced by
    // identity.
    gw->setTransform(Matrix3(1));
    switch (settings.displayMode) {
    case 0: {
        const MarkerType dot = DotMarkerFor(settings.dotSize);
        for (const InstanceRecord& record : instances) {
            Point3 position = record.tm.GetTrans();
            // A selected node draws every instance in the selection colour with a hollow box round
            // the dot.
            if (selected) {
                gw->setColor(LINE_COLOR, kSelectionColor);
                gw->marker(&position, dot);
                gw->marker(&position, HOLLOW_BOX_MRKR);
            } else {
                gw->setColor(LINE_COLOR, record.color);
                gw->marker(&position, dot);
            }
        }
        break;
    }
    case 1:
        DrawInstanceBoxes(gw, false, selected);
        break;
    case 2:
        DrawInstanceBoxes(gw, true, selected);
        break;
    // Any other mode draws only the icon.
    default:
        break;
    }

    if (painting && brushVisible) {
        // Lighting and texture are cleared and wireframe is forced, so the cursor draws as plain
        // lines whatever the shading mode.
        gw->setRndLimits((savedLimits & ~kCursorLimitsCleared) | kCursorLimitsSet);
        if (singleMode) {
            DrawSingleCursor(gw, t);
            if (paintCommandMode && paintCommandMode->mouseProc.anchorValid) {
                DrawLineAnchor(gw, paintCommandMode->mouseProc.anchor, t);
            }
        } else {
            // The brush cursor is drawn in world coordinates.
            gw->setTransform(Matrix3(1));
            DrawBrushCursor(gw, UsableParamValue(pb_brushRadius, GetBrushRadius(t)));
        }
    }
    gw->setRndLimits(savedLimits);
    return 0;
}
