/*
 * Picks the helper when the cursor region touches its icon or origin marker, both drawn in node
 * space. Failing that, it picks the helper when the region touches any instance, drawn in world
 * space as dots in display mode 0 or as box edges in any other mode. The render limits are
 * switched to pick-and-wireframe for the test and put back by the guard on every return.
 */
#include "verdigo_tool_object.h"

#include <algorithm>

#include "display_tables.h"

namespace {
const int kPickEpsilon = 3;
const DWORD kPickLimitsCleared = GW_ILLUM | GW_TEXTURE;
const DWORD kPickLimitsSet = GW_PICK | GW_WIREFRAME;
// The icon is easier to pick than it looks: tested larger than drawn.
const float kPickIconPerHelperSize = 1.4f;
const float kSmallestPickedIcon = 12.0f;

// Restores the render limits on every way out of the hit test.
class RenderLimitsGuard {
public:
    // The limits are captured at construction, so the guard must exist before setRndLimits changes
    // them.
    explicit RenderLimitsGuard(GraphicsWindow* gw) : gw_(gw), saved_(gw->getRndLimits()) {}
    ~RenderLimitsGuard() { gw_->setRndLimits(saved_); }
    DWORD Saved() const { return saved_; }

private:
    GraphicsWindow* gw_;
    DWORD saved_;
};

bool InstanceBoxHit(GraphicsWindow* gw, const InstanceRecord& record)
{
    Point3 corners[8];
    InstanceWorldCorners(record, corners);
    // Clearing first keeps hits from earlier drawing out of this box's result; corner markers make
    // the box's vertices pickable as well as its edges.
    gw->clearHitCode();
    for (const int* edge : boxEdgeTable) DrawOpenPolyline(gw, {corners[edge[0]], corners[edge[1]]});
    for (Point3& corner : corners) gw->marker(&corner, POINT_MRKR);
    return gw->checkHitCode() != 0;
}
}

int VerdigoToolObject::HitTest(TimeValue t, INode* inode, int type, int crossing, int, IPoint2* p, ViewExp* vpt)
{
    if (!inode || !vpt || !p || !vpt->IsAlive()) return 0;
    GraphicsWindow* gw = vpt->getGW();
    if (!gw) return 0;

    HitRegion region;
    MakeHitRegion(region, type, crossing, kPickEpsilon, p);
    RenderLimitsGuard limits(gw);
    // Drops the illumination and texture bits and adds pick and wireframe, keeping the other saved
    // bits.
    gw->setRndLimits((limits.Saved() & ~kPickLimitsCleared) | kPickLimitsSet);
    gw->setHitRegion(&region);

    gw->setTransform(inode->GetNodeTM(t));
    gw->clearHitCode();
    DrawHelperIcon(gw, std::max(kPickIconPerHelperSize * GetHelperSize(t), kSmallestPickedIcon));
    Point3 origin(0.0f, 0.0f, 0.0f);
    gw->marker(&origin, HOLLOW_BOX_MRKR);
    // The icon's hit code is returned as it is.
    if (const BOOL iconHit = gw->checkHitCode()) return iconHit;

    if (instances.empty()) return 0;
    const DisplaySettings settings = ReadDisplaySettings(pblock, t);
    gw->setTransform(Matrix3(1));
    // Shaded mode 1 is tested like wire mode, by edges and corners only, not by faces.
    if (settings.displayMode == 0) {
        const MarkerType dot = DotMarkerFor(settings.dotSize);
        for (const InstanceRecord& record : instances) {
            Point3 position = record.tm.GetTrans();
            gw->clearHitCode();
            gw->marker(&position, dot);
            // The first instance hit ends the test with 1.
            if (gw->checkHitCode()) return 1;
        }
        return 0;
    }
    for (const InstanceRecord& record : instances) {
        if (InstanceBoxHit(gw, record)) return 1;
    }
    return 0;
}
