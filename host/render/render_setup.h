#pragma once
// One render's renderer-side state: the core with its sequence data and camera, the render context that
// hands out render objects for evaluated sources, and the instancing context carried by the core.
#include <memory>
#include <vector>
#include <vraygeom.h>

#include "render/mesh_render_object.h"

class HostRenderContext : public VUtils::VRayRenderGlobalContext {
public:
    // Host meshes get a render object of the renderer; other objects are asked for their own.
    VUtils::VRenderObject* getRenderObject(ObjectState* os, INode* node, int* shared) override;

    // When set, the renderer keeps the mesh render objects it hands out and deletes them itself.
    bool keepMeshObjects = false;
    // What the mesh render objects report for getDoesSceneOffset.
    int meshSceneOffset = 1;
    int lookups = 0;
    // The mesh render objects kept so far.
    int KeptCount() const { return static_cast<int>(kept_.size()); }

private:
    std::vector<std::unique_ptr<HostMeshRenderObject>> kept_;
};

// What the core answers for EXT_INSTANCER_CONTEXT; source render objects receive it unchanged.
class InstancerContext : public VUtils::PluginInterface {
public:
    VUtils::InterfaceID getInterfaceID() const override { return VUtils::EXT_INSTANCER_CONTEXT; }
    const char* getInterfaceName() const override { return "EXT_INSTANCER_CONTEXT"; }
};

class RenderSetup {
public:
    // Publishes the context as the production render's for the setup's lifetime.
    explicit RenderSetup(int threads);
    ~RenderSetup();
    RenderSetup(const RenderSetup&) = delete;
    // The frames' camera, given as world-to-camera; the identity until set.
    void SetCamera(const Matrix3& worldToCamera);
    RenderSetup& operator=(const RenderSetup&) = delete;

    VUtils::VRayCore core;
    VUtils::VRaySequenceData sequence{};
    VUtils::ThreadIndexSource threadIndex;
    VUtils::RenderIDSource renderIDs;
    VUtils::VRayCameraBlock camera{};
    HostRenderContext context;
    InstancerContext instancerContext;
};
