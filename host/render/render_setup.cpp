/*
 * Wires one render's renderer-side state together and decides which render object each evaluated
 * source gets: host meshes get a HostMeshRenderObject, and anything else goes to the base context.
 */
#include "render/render_setup.h"

#include "scene/mesh_object.h"

VUtils::VRenderObject* HostRenderContext::getRenderObject(ObjectState* os, INode* node, int* shared)
{
    // Every call is counted, including those passed on to the base context.
    ++lookups;
    if (!os || !os->obj || os->obj->ClassID() != HOST_MESH_OBJECT_CLASS_ID) {
        return VUtils::VRayRenderGlobalContext::getRenderObject(os, node, shared);
    }
    auto* renderObject = new HostMeshRenderObject();
    renderObject->setDoesSceneOffset(meshSceneOffset);
    // With keepMeshObjects set, kept_ owns the object and *shared is 1; otherwise *shared is 0 and
    // nothing is kept here.
    if (shared) *shared = keepMeshObjects ? 1 : 0;
    if (keepMeshObjects) kept_.emplace_back(renderObject);
    return renderObject;
}

RenderSetup::RenderSetup(int threads)
{
    // These pointers are to the setup's own members, so they stay valid only as long as this setup
    // lives.
    sequence.renderIDs = &renderIDs;
    sequence.threadIndex = &threadIndex;
    sequence.numThreads = threads;
    core.sequenceData = &sequence;
    core.camera = &camera;
    SetCamera(Matrix3(1));
    core.addInterface(&instancerContext, 0);
    VUtils::setRenderGlobalContext2(0, &context);
}

void RenderSetup::SetCamera(const Matrix3& worldToCamera)
{
    camera.worldToCamera = VRayTransformOf(worldToCamera);
    camera.cameraToWorld = VRayTransformOf(Inverse(worldToCamera));
}

RenderSetup::~RenderSetup()
{
    // The global slot is cleared only while it still holds this context, so another context
    // published since is left in place.
    if (VUtils::getRenderGlobalContext2(0) == &context) VUtils::setRenderGlobalContext2(0, nullptr);
    core.removeInterface(&instancerContext);
}
