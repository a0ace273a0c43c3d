#pragma once
// The renderer's render object for a host mesh. Like an instancer-aware renderer, it checks the core for a
// registered parent-transform provider when it creates a render instance and then takes the transform,
// material, first sibling and time interval from the provider instead of from the node.
#include <atomic>
#include <vraygeom.h>

// A host matrix as the renderer's transform: rows 0 to 2 the axes, row 3 the offset, each fourth lane repeating
// the third.
VUtils::VRayTransform VRayTransformOf(const Matrix3& tm);

class HostMeshRenderInstance : public VUtils::VRenderInstance {
public:
    HostMeshRenderInstance();
    ~HostMeshRenderInstance() override;

    void renderBegin(TimeValue t, VUtils::VRayCore* vray) override;
    void frameBegin(TimeValue t, VUtils::VRayCore* vray) override;
    void compileGeometry(VUtils::VRayCore* vray) override;
    void frameEnd(VUtils::VRayCore* vray) override;
    void renderEnd(VUtils::VRayCore* vray) override;
    Mtl* GetMtl(int) override { return material; }

    VUtils::VRayTransform transform;
    Mtl* material = nullptr;
    VUtils::VRenderInstance* firstSibling = nullptr;
    int hadSibling = 0;
    double timeStart = 0.0;
    double timeEnd = 0.0;
    bool fromInstancer = false;
    VUtils::PluginInterface* instancerContext = nullptr;
    // Lifecycle calls received, in order: renderBegin, frameBegin, compile, frameEnd, renderEnd.
    int calls[5] = {0, 0, 0, 0, 0};

    // Render instances of host meshes alive in the process.
    static int LiveCount();

private:
    static std::atomic<int> live_;
};

class HostMeshRenderObject : public VUtils::VRenderObject {
public:
    HostMeshRenderObject();
    ~HostMeshRenderObject() override;

    VUtils::VRenderInstance* newRenderInstance(INode* node, VUtils::VRayCore* vray, int renderID,
                                               VUtils::PluginInterface* instancerContext = nullptr) override;
    void renderBegin(TimeValue t, VUtils::VRayCore* vray) override;
    void renderEnd(VUtils::VRayCore* vray) override;
    void frameBegin(TimeValue t, VUtils::VRayCore* vray) override;
    void frameEnd(VUtils::VRayCore* vray) override;

    int renderBegins = 0;
    int renderEnds = 0;
    int frameBegins = 0;
    int frameEnds = 0;
    int created = 0;

    static int LiveCount();

private:
    static std::atomic<int> live_;
};
