/*
 * Implements the scatter object itself. Construction builds the parameter block, writes the
 * default scale and rotation ranges for a new object, seeds the random generator and creates the
 * paint command mode. The V-Ray geometry is created on first request and reads this object's
 * instance and source lists. A change to the parameter block either reapplies a moved scale range
 * or notifies dependents. Cloning copies the handle and instance lists and rebuilds the spatial
 * grid from them.
 */
#include "verdigo_tool_object.h"

#include <cmath>

#include "paint/mpainter_dlg_proc.h"
#include "paint/paint_command_mode.h"
#include "paint/pick_modes.h"
#include "plugin/class_desc.h"
#include "plugin/debug_log.h"
#include "plugin/param_block.h"
#include "vray/mp_vray_geometry.h"

namespace {
// Instance capacity reserved up front, so early painting does not reallocate the list.
const size_t kReservedInstances = 8192;
const float kDefaultScaleMin = 80.0f;
const float kDefaultScaleMax = 120.0f;
// Smaller moves of the scale range are spinner noise, not a new range.
const float kScaleRangeTolerance = 0.001f;
}

// Time 0 when there is no core interface.
TimeValue CurrentTime()
{
    Interface* core = GetCOREInterface();
    return core ? core->GetTime() : 0;
}

// A scene being loaded gets no defaults here, because its values come from the file.
VerdigoToolObject::VerdigoToolObject(bool loadingScene) : loading(loadingScene)
{
    DebugLog(">>> VerdigoToolObject::CTOR this=%p", static_cast<void*>(this));
    DebugLog("  emptyMesh_.setNumVerts(0)...");
    emptyMesh_.setNumVerts(0);
    DebugLog("  emptyMesh_.setNumFaces(0)...");
    emptyMesh_.setNumFaces(0);
    DebugLog("  emptyMesh_.InvalidateGeomCache()...");
    emptyMesh_.InvalidateGeomCache();

    DebugLog("  MakeAutoParamBlocks...");
    mpainterClassDesc.MakeAutoParamBlocks(this);
    DebugLog("  MakeAutoParamBlocks done, pblock=%p", static_cast<void*>(pblock));

    // The cached scale range is set to the values just written, so the first block change does not
    // see a moved range.
    if (!loading && pblock) {
        pblock->SetValue(pb_scaleMin, 0, kDefaultScaleMin);
        pblock->SetValue(pb_scaleMax, 0, kDefaultScaleMax);
        pblock->SetValue(pb_rotXRange, 0, 0.0f);
        pblock->SetValue(pb_rotYRange, 0, 0.0f);
        pblock->SetValue(pb_rotZRange, 0, 360.0f);
        cachedScaleMin = kDefaultScaleMin;
        cachedScaleMax = kDefaultScaleMax;
    }

    // Seeded from the system's entropy source, so separate objects scatter differently.
    std::random_device entropy;
    rng.seed(entropy());
    if (instances.capacity() < kReservedInstances) instances.reserve(kReservedInstances);

    DebugLog("  new MPaintCommandMode...");
    paintCommandMode = new MPaintCommandMode(this);
    DebugLog("  native V-Ray path active; render-node notifications disabled");
    DebugLog("<<< VerdigoToolObject::CTOR done");
}

VerdigoToolObject::~VerdigoToolObject()
{
    DebugLog(">>> VerdigoToolObject::DTOR this=%p", static_cast<void*>(this));
    // The dialog stops pointing at this object before the object goes away.
    if (painterDlgProc.theObj == this) {
        painterDlgProc.theObj = nullptr;
        painterDlgProc.hPanel = nullptr;
    }
    // The hooks must not outlive the object they call, nor the pick modes the object they edit.
    if (painting) StopPaint();
    DetachPickModes(this);
    delete vrayGeom;
    vrayGeom = nullptr;
    delete paintCommandMode;
    paintCommandMode = nullptr;
    DebugLog("<<< VerdigoToolObject::DTOR done");
}

BaseInterface* VerdigoToolObject::GetInterface(Interface_ID id)
{
    // The particle interface is answered before the GeomObject lookup.
    if (id == PARTICLEOBJECTEXT_INTERFACE) return static_cast<IParticleObjectExt*>(this);
    if (BaseInterface* answer = GeomObject::GetInterface(id)) return answer;
    return IParticleObjectExt::GetInterface(id);
}

void* VerdigoToolObject::GetInterface(ULONG id)
{
    // The geometry keeps pointers to this object's instance and source lists, so it lives no
    // longer than the object, and the destructor deletes it.
    if (id == VRENDER_OBJECT_INTERFACE_ID) {
        if (!vrayGeom) {
            vrayGeom = new MPVRayGeometry(&instances, &sourceHandles);
            DebugLog("VerdigoTool: MPVRayGeometry created lazily");
        }
        return static_cast<VUtils::VRenderObject*>(vrayGeom);
    }
    return GeomObject::GetInterface(id);
}

void VerdigoToolObject::DeleteThis()
{
    DebugLog("  DeleteThis() this=%p", static_cast<void*>(this));
    delete this;
}

void VerdigoToolObject::GetClassName(MSTR& name)
{
    name = _M("Verdigo Tool");
}

SClass_ID VerdigoToolObject::SuperClassID()
{
    return GEOMOBJECT_CLASS_ID;
}

Class_ID VerdigoToolObject::ClassID()
{
    return MPAINTER_CLASS_ID;
}

const MCHAR* VerdigoToolObject::GetObjectName()
{
    return _M("Verdigo Tool");
}

void VerdigoToolObject::InitNodeName(MSTR& name)
{
    name = _M("Verdigo001");
}

Animatable* VerdigoToolObject::SubAnim(int i)
{
    return i == 0 ? pblock : nullptr;
}

MSTR VerdigoToolObject::SubAnimName(int)
{
    return MSTR(_M("Parameters"));
}

IParamBlock2* VerdigoToolObject::GetParamBlock(int i)
{
    return i == 0 ? pblock : nullptr;
}

IParamBlock2* VerdigoToolObject::GetParamBlockByID(BlockID id)
{
    return pblock && pblock->ID() == id ? pblock : nullptr;
}

RefTargetHandle VerdigoToolObject::GetReference(int i)
{
    return i == PBLOCK_REF ? pblock : nullptr;
}

void VerdigoToolObject::SetReference(int i, RefTargetHandle target)
{
    if (i == PBLOCK_REF) pblock = static_cast<IParamBlock2*>(target);
}

ObjectState VerdigoToolObject::Eval(TimeValue)
{
    return ObjectState(this);
}

Interval VerdigoToolObject::ObjectValidity(TimeValue)
{
    // NEVER makes the host treat the object as valid for no span of time.
    return NEVER;
}

RefResult VerdigoToolObject::NotifyRefChanged(const Interval&, RefTargetHandle target, PartID&, RefMessage message,
                                              BOOL)
{
    // Only changes of this object's own parameter block are handled.
    if (message != REFMSG_CHANGE || target != pblock) return REF_SUCCEED;
    snapshotsDirty = true;
    boundsDirty = true;
    DropRenderSnapshot();

    // The reapplyingScale flag stops a change that arrives while ReapplyScaleRange runs from
    // starting another reapply.
    if (!instances.empty() && !reapplyingScale) {
        const TimeValue t = CurrentTime();
        float scaleMin = kDefaultScaleMin;
        float scaleMax = kDefaultScaleMax;
        if (pblock) {
            scaleMin = ReadFloat(pb_scaleMin, t, kDefaultScaleMin);
            scaleMax = ReadFloat(pb_scaleMax, t, kDefaultScaleMax);
        }
        // With a cached minimum of 80, a new value of 80.0005 counts as unchanged, while 81
        // reapplies the range and returns without notifying dependents here.
        if (std::fabs(scaleMin - cachedScaleMin) > kScaleRangeTolerance ||
            std::fabs(scaleMax - cachedScaleMax) > kScaleRangeTolerance) {
            reapplyingScale = true;
            cachedScaleMin = scaleMin;
            cachedScaleMax = scaleMax;
            ReapplyScaleRange(t);
            reapplyingScale = false;
            return REF_SUCCEED;
        }
    }
    // Reached when no scale range was reapplied.
    NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE, NOTIFY_ALL, TRUE);
    return REF_SUCCEED;
}

RefTargetHandle VerdigoToolObject::Clone(RemapDir& remap)
{
    // The copy is built as a new object, and then its default block is replaced by a clone of this
    // one.
    auto* copy = new VerdigoToolObject(false);
    copy->ReplaceReference(PBLOCK_REF, remap.CloneRef(pblock));
    copy->sourceHandles = sourceHandles;
    copy->surfaceHandles = surfaceHandles;
    copy->instances = instances;
    // The grid is rebuilt from the copied instances, and source bounds are left for later
    // computation.
    copy->sourceBounds.clear();
    copy->RebuildSpatialGrid();
    BaseClone(this, copy, remap);
    return copy;
}
