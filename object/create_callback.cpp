/*
 * Drives interactive creation through one shared callback object. GetCreateMouseCallBack binds the
 * object being created; proc places the node at the snapped first click, then sizes the helper
 * from the drag distance until the second click stops creation. The first click's point lives in a
 * file-level variable that later messages read.
 */
#include "object/create_callback.h"

#include <viewexp.h>

#include "object/verdigo_tool_object.h"
#include "plugin/debug_log.h"
#include "plugin/param_block.h"

MPainterCreateCB createCallback;

namespace {

const float kSmallestHelperSize = 1.0f;
// Sizes are written at time 0, whatever the current time is.
const TimeValue kCreationTime = 0;

// Where the first click landed; shared by all objects, as only one is created at a time.
Point3 pressPoint(0.0f, 0.0f, 0.0f);

Point3 SnapOntoPlane(ViewExp* vpt, IPoint2& m)
{
    return vpt->SnapPoint(m, m, nullptr, SNAP_IN_PLANE);
}

void SetHelperSizeFromDrag(VerdigoToolObject* object, const Point3& cursor)
{
    if (!object->pblock) return;
    const float distance = Length(cursor - pressPoint);
    // The size never falls below 1, so a click with no drag still gives a visible icon.
    object->pblock->SetValue(pb_helperSize, kCreationTime, distance > kSmallestHelperSize ? distance : kSmallestHelperSize);
}

} // namespace

CreateMouseCallBack* VerdigoToolObject::GetCreateMouseCallBack()
{
    DebugLog("  GetCreateMouseCallBack() this=%p", static_cast<void*>(this));
    createCallback.ob = this;
    return &createCallback;
}

int MPainterCreateCB::proc(ViewExp* vpt, int msg, int point, int, IPoint2 m, Matrix3& mat)
{
    DebugLog("  CreateCB::proc msg=%d point=%d vpt=%p", msg, point, static_cast<void*>(vpt));
    // A missing or dead viewport, or no bound object, ends creation at once.
    if (!vpt || !vpt->IsAlive() || !ob) return CREATE_ABORT;
    switch (msg) {
    case MOUSE_ABORT:
        DebugLog("    MOUSE_ABORT -> CREATE_ABORT");
        return CREATE_ABORT;
    case MOUSE_POINT:
        mat.IdentityMatrix();
        if (point == 0) {
            // The press is recorded so the drag measures from it and the node stays there.
            pressPoint = SnapOntoPlane(vpt, m);
            mat.SetTrans(pressPoint);
        } else if (point == 1) {
            SetHelperSizeFromDrag(ob, SnapOntoPlane(vpt, m));
            mat.SetTrans(pressPoint);
            return CREATE_STOP;
        }
        return CREATE_CONTINUE;
    case MOUSE_MOVE:
    case MOUSE_FREEMOVE:
        mat.IdentityMatrix();
        // Before the first click the node follows the cursor. After it, the node stays at the
        // press point while the size follows the cursor.
        if (point == 0) {
            mat.SetTrans(SnapOntoPlane(vpt, m));
        } else {
            SetHelperSizeFromDrag(ob, SnapOntoPlane(vpt, m));
            mat.SetTrans(pressPoint);
        }
        return CREATE_CONTINUE;
    default:
        return CREATE_CONTINUE;
    }
}
