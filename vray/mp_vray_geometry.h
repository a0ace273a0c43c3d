#pragma once
// The scatter object's render object: the renderer asks it for render instances, and it answers with one
// MPRenderInstance per render, built from a snapshot of the object's instances and sources.
#include <max.h>
#include <vector>
#include <vraygeom.h>

#include "render_snapshot.h"

class MPVRayGeometry : public VUtils::VRenderObject {
public:
    // Binds to the scatter object's lists; they are read, never owned.
    MPVRayGeometry(const std::vector<InstanceRecord>* instances, const std::vector<ULONG>* sourceHandles);
    ~MPVRayGeometry() override = default;

    VUtils::VRenderInstance* newRenderInstance(INode* node, VUtils::VRayCore* vray, int renderID,
                                               VUtils::PluginInterface* instancerContext = nullptr) override;
    void deleteRenderInstance(VUtils::VRenderInstance* ri) override;
    void renderBegin(TimeValue t, VUtils::VRayCore* vray) override;
    void renderEnd(VUtils::VRayCore* vray) override;
    void frameBegin(TimeValue t, VUtils::VRayCore* vray) override;
    void frameEnd(VUtils::VRayCore* vray) override;

    // Drops the render copy so that the next render copies the current state.
    void clearSnapshot() { snapshot.clear(); }
    // Fills the snapshot once per render; true when a valid snapshot exists afterwards.
    bool takeSnapshot(TimeValue t, VUtils::VRayCore* vray);

    const std::vector<InstanceRecord>* instanceList;
    const std::vector<ULONG>* sourceHandleList;
    RenderSnapshot snapshot;
};
