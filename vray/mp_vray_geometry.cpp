/*
 * Builds the render instance for the scatter object. The first call in a render copies the painted
 * instances into a snapshot and resolves the source handles to scene nodes. Only one
 * MPRenderInstance is made per snapshot. When a render context is running, the new instance gets
 * its source render objects at once, and the geometry's scene-offset flag follows them. Render end
 * clears the snapshot so the next render copies afresh.
 */
#include "mp_vray_geometry.h"

#include <new>

#include "mp_render_instance.h"

namespace {

// The running render's context: production first, then the material editor's.
VUtils::VRayRenderGlobalContext* RunningRenderContext()
{
    VUtils::VRayRenderGlobalContext* context = VUtils::getRenderGlobalContext2(0);
    return context ? context : VUtils::getRenderGlobalContext2(1);
}

} // namespace

MPVRayGeometry::MPVRayGeometry(const std::vector<InstanceRecord>* instances, const std::vector<ULONG>* sourceHandles)
    : instanceList(instances), sourceHandleList(sourceHandles)
{
}

bool MPVRayGeometry::takeSnapshot(TimeValue t, VUtils::VRayCore* vray)
{
    // A snapshot taken earlier in this render is reused; the lists are read again only after
    // clearSnapshot.
    if (snapshot.valid) return true;
    if (!instanceList || instanceList->empty() || !sourceHandleList || !vray) return false;
    Interface* core = GetCOREInterface();
    if (!core) return false;

    std::vector<INode*> nodes(sourceHandleList->size(), nullptr);
    bool anyResolved = false;
    // Unresolved handles stay as null entries, so positions match the handle list; the snapshot
    // fails only when no handle resolves.
    for (size_t i = 0; i < nodes.size(); ++i) {
        nodes[i] = core->GetINodeByHandle((*sourceHandleList)[i]);
        anyResolved = anyResolved || nodes[i];
    }
    if (!anyResolved) return false;
    return snapshot.assign(instanceList->data(), static_cast<int>(instanceList->size()), nodes.data(),
                           static_cast<int>(nodes.size()), t, vray);
}

VUtils::VRenderInstance* MPVRayGeometry::newRenderInstance(INode* node, VUtils::VRayCore* vray, int renderID,
                                                           VUtils::PluginInterface*)
{
    // Time starts at 0, becomes the scene's current time when there is a node, and a running
    // render's time overrides both.
    TimeValue t = 0;
    Interface* core = GetCOREInterface();
    if (node && core) t = core->GetTime();
    if (VUtils::VRayRenderGlobalContext* context = RunningRenderContext()) t = context->time;

    takeSnapshot(t, vray);

    MPRenderInstance* created = nullptr;
    if (snapshot.valid && !snapshot.renderInstanceCreated && !snapshot.instances.empty() &&
        !snapshot.sources.empty()) {
        // Set before the allocation, so later calls in the same render return null even if the
        // allocation fails.
        snapshot.renderInstanceCreated = true;
        // Null when the host heap is exhausted; the renderer then renders nothing of this object.
        created = new (std::nothrow) MPRenderInstance(this, node, vray, renderID, snapshot.instances, snapshot.sources);
    }

    VUtils::VRayRenderGlobalContext* context = RunningRenderContext();
    if (!context || !created) return created;

    // Acquired now so the first frame begin can use them; objectsFresh makes that frame skip
    // reacquiring.
    created->acquireSourceObjects(context->time, context);
    created->objectsFresh = true;

    // Scene offset is turned off if any acquired source object has it off, and on only when every
    // one has it on; sources without a render object are ignored.
    for (const SourceRenderRecord& source : created->sourceRecords) {
        if (source.renderObject && source.renderObject->getDoesSceneOffset() == 0) {
            setDoesSceneOffset(0);
            return created;
        }
    }
    setDoesSceneOffset(1);
    return created;
}

void MPVRayGeometry::deleteRenderInstance(VUtils::VRenderInstance* ri)
{
    // The render instances come from new, so a plain delete matches.
    delete ri;
}

void MPVRayGeometry::renderBegin(TimeValue t, VUtils::VRayCore* vray)
{
    VUtils::VRenderObject::renderBegin(t, vray);
    // Taking the snapshot at render begin lets newRenderInstance find it already valid.
    takeSnapshot(t, vray);
}

void MPVRayGeometry::renderEnd(VUtils::VRayCore* vray)
{
    clearSnapshot();
    VUtils::VRenderObject::renderEnd(vray);
}

void MPVRayGeometry::frameBegin(TimeValue t, VUtils::VRayCore* vray)
{
    VUtils::VRenderObject::frameBegin(t, vray);
}

void MPVRayGeometry::frameEnd(VUtils::VRayCore* vray)
{
    VUtils::VRenderObject::frameEnd(vray);
}
