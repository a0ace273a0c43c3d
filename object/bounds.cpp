/*
 * Computes the helper's bounding boxes. The world box joins three parts: the icon box round the
 * node origin, a cube round every instance, and, while painting with a visible brush, room round
 * the brush; it is then widened by a fixed amount. The instance part is cached in instanceBounds
 * and rebuilt only when boundsDirty is set. The local box is the world box brought back through
 * the inverse node transform.
 */
#include "verdigo_tool_object.h"

#include <algorithm>

#include "display_tables.h"
#include "paint/rollup_spinners.h"
#include "plugin/param_block.h"

namespace {
// The icon box is this many helper sizes from the node origin on every side.
const float kIconBoxPerHelperSize = 1.6f;
// Room round the Single cursor's ring and the brush, so that their redraw is never clipped.
const float kSingleMarginPerDot = 2.0f;
const float kSingleMarginPerHelperSize = 6.0f;
const float kSmallestSingleMargin = 25.0f;
const float kBrushMarginPerHelperSize = 2.0f;
const float kCursorMarginExtra = 2.0f;
const float kWorldBoxEnlargement = 40.0f;
const float kEmptyLocalHalfSize = 25.0f;

Point3 Cube(float h)
{
    return Point3(h, h, h);
}
}

void VerdigoToolObject::GetWorldBoundBox(TimeValue t, INode* inode, ViewExp*, Box3& box)
{
    box.Init();
    const float iconHalf = kIconBoxPerHelperSize * GetHelperSize(t);
    // Without a node the icon box sits round the world origin.
    if (!inode) {
        box += -Cube(iconHalf);
        box += Cube(iconHalf);
        return;
    }
    const Point3 origin = inode->GetNodeTM(t).GetTrans();
    box += origin - Cube(iconHalf);
    box += origin + Cube(iconHalf);

    // The box is rebuilt only when marked dirty, so code that changes instances must set
    // boundsDirty for the box to follow.
    if (boundsDirty) {
        instanceBounds.Init();
        for (const InstanceRecord& record : instances) {
            const Point3 centre = record.tm.GetTrans();
            const float r = InstanceRadius(record);
            instanceBounds += centre + Cube(r);
            instanceBounds += centre - Cube(r);
        }
        boundsDirty = false;
    }
    if (!instances.empty() && !instanceBounds.IsEmpty()) {
        box += instanceBounds.Min();
        box += instanceBounds.Max();
    }

    if (painting && brushVisible) {
        // Single mode takes the largest of twice the cursor dot size, six helper sizes and 25. For
        // example, helper size 2 with a small dot gives max(12, 25) = 25, then 27 with the extra.
        // The brush mode takes the larger of two helper sizes and the brush radius.
        float margin = singleMode ? std::max(kSingleMarginPerDot * CursorDotSize(GetDotSize(t)),
                                             std::max(kSingleMarginPerHelperSize * GetHelperSize(t),
                                                      kSmallestSingleMargin))
                                  : std::max(kBrushMarginPerHelperSize * GetHelperSize(t),
                                             UsableParamValue(pb_brushRadius, GetBrushRadius(t)));
        margin += kCursorMarginExtra;
        box += brushPos - Cube(margin);
        box += brushPos + Cube(margin);
    }
    box.EnlargeBy(kWorldBoxEnlargement);
}

void VerdigoToolObject::GetLocalBoundBox(TimeValue t, INode* inode, ViewExp* vpt, Box3& box)
{
    box.Init();
    if (!inode) {
        const float iconHalf = kIconBoxPerHelperSize * GetHelperSize(t);
        box = Box3(-Cube(iconHalf), Cube(iconHalf));
        return;
    }
    Box3 world;
    GetWorldBoundBox(t, inode, vpt, world);
    // An empty world box falls back to a cube 50 units across.
    if (world.IsEmpty()) {
        box = Box3(-Cube(kEmptyLocalHalfSize), Cube(kEmptyLocalHalfSize));
        return;
    }
    // Brings the world box into the node's own space.
    box = world * Inverse(inode->GetNodeTM(t));
}
