#pragma once
// Render objects and render instances: a scene object's render object creates one render instance per
// node that shows it; the renderer drives both through render and frame begin and end.
#include <max.h>

#include "vrayrenderer.h"

class Mtl;

namespace VUtils {

class VRenderInstance;
struct VRayContext;

// The renderer-independent part of a render instance: its mesh and its transforms for the frame.
class RenderInstance {
public:
    virtual ~RenderInstance() = default;
    virtual Interval MeshValidity() = 0;
    virtual Point3 GetFaceNormal(int faceNum) = 0;
    virtual Point3 GetFaceVertNormal(int faceNum, int vertNum) = 0;
    virtual void UpdateViewTM(const Matrix3& viewTM) = 0;
    virtual Point3 GetCamVert(int vertNum) = 0;
    virtual void GetObjMinMaxZ(float& minZ, float& maxZ) = 0;
    virtual void FreeRenderData() = 0;
    virtual int CastsShadowsFrom(INode* light) = 0;
    virtual Mtl* GetMtl(int faceNum) = 0;
    // Instances rendered on behalf of this one (instancers).
    virtual int getNumSubInstances() = 0;
    virtual int getSubInstanceRenderID(int i) = 0;
    virtual void prepareSubInstances() = 0;
    virtual VRenderInstance* getSubInstance(int i) = 0;

    Mesh* mesh = nullptr;
    Matrix3 objToWorld;
    Matrix3 objToCam;
    Matrix3 camToObj;
};

class VRenderObject;

// Constructors and destructors of the classes the plug-in derives from live in the renderer's module: the
// plug-in then refers to the renderer's tables through function calls only, which it can bind on first use.
class VRenderInstance : public RenderInstance, public PluginBase {
public:
    VRenderInstance();
    ~VRenderInstance() override;
    // Render instances alive in the process, whatever made them: the renderer's own count, which it checks at
    // render end.
    static int liveCount();

    // Binds the instance to the render object that made it, its node, the core and its render ID.
    virtual int init(VRenderObject* renderObject, INode* node, VRayCore* vray, int renderID);
    virtual void renderBegin(TimeValue t, VRayCore* vray);
    virtual void frameBegin(TimeValue t, VRayCore* vray);
    virtual void compileGeometry(VRayCore* vray);
    virtual void frameEnd(VRayCore* vray);
    virtual void renderEnd(VRayCore* vray);

    void setInstanceID(int id) { instanceID = id; }
    // Shades the instance's surface at the context's point.
    void fullShade(VRayContext& rc, int flags);

    // Plain answers for a single mesh without sub-instances.
    Interval MeshValidity() override { return FOREVER; }
    Point3 GetFaceNormal(int) override { return Point3(0.0f, 0.0f, 1.0f); }
    Point3 GetFaceVertNormal(int faceNum, int) override { return GetFaceNormal(faceNum); }
    void UpdateViewTM(const Matrix3&) override {}
    Point3 GetCamVert(int) override { return Point3(0.0f, 0.0f, 0.0f); }
    void GetObjMinMaxZ(float&, float&) override {}
    void FreeRenderData() override {}
    int CastsShadowsFrom(INode*) override { return 1; }
    Mtl* GetMtl(int) override { return node ? node->GetMtl() : nullptr; }
    int getNumSubInstances() override { return 0; }
    int getSubInstanceRenderID(int) override { return 0; }
    void prepareSubInstances() override {}
    VRenderInstance* getSubInstance(int) override { return nullptr; }

    VRenderObject* renderObject = nullptr;
    INode* node = nullptr;
    VRayCore* vray = nullptr;
    int instanceID = -1;
    unsigned char reserved0[92];
    int renderID = 0;
    int objectID = 0;
    unsigned char reserved1[172];
    int lightLinkID = 0;
    unsigned char reserved2[28];
    int instanceTag = 0;
    unsigned char reserved3[32];
    uint64_t instanceFlags = 0;
    unsigned char reserved4[8];
    uint64_t geometryHandle = 0;
};

// Set in instanceFlags while the instance takes part in the current frame.
constexpr uint64_t RI_FRAME_ACTIVE = 4;

VRAY_OFFSET_CHECKS_BEGIN
static_assert(offsetof(VRenderInstance, renderID) == 328, "render ID at byte 328");
static_assert(offsetof(VRenderInstance, objectID) == 332, "object ID at byte 332");
static_assert(offsetof(VRenderInstance, lightLinkID) == 508, "light-link ID at byte 508");
static_assert(offsetof(VRenderInstance, instanceTag) == 540, "instance tag at byte 540");
static_assert(offsetof(VRenderInstance, instanceFlags) == 576, "instance flags at byte 576");
static_assert(offsetof(VRenderInstance, geometryHandle) == 592, "geometry handle at byte 592");
VRAY_OFFSET_CHECKS_END

class VRenderObject : public PluginBase {
public:
    VRenderObject();
    ~VRenderObject() override;

    virtual void init(VRayCore*) {}
    // A render instance for one node; instancerContext is the core's EXT_INSTANCER_CONTEXT answer, or null.
    virtual VRenderInstance* newRenderInstance(INode* node, VRayCore* vray, int renderID,
                                               PluginInterface* instancerContext = nullptr) = 0;
    virtual void deleteRenderInstance(VRenderInstance* ri) { delete ri; }
    virtual void renderBegin(TimeValue, VRayCore*) {}
    virtual void renderEnd(VRayCore*) {}
    virtual void frameBegin(TimeValue, VRayCore*) {}
    virtual void frameEnd(VRayCore*) {}

    // Whether the renderer applies its scene offset to this object's instances.
    int getDoesSceneOffset() const { return doesSceneOffset; }
    void setDoesSceneOffset(int value) { doesSceneOffset = value; }

private:
    int doesSceneOffset = 1;
};

// The interface an instancer registers on the core while a source's render object creates one of its
// instances: the source's render instance asks it for its transform, material, time and first sibling.
class VRenderParentTransform : public PluginInterface {
public:
    virtual void getTransform(VRayTransform& tm) = 0;
    // Non-zero: the transform is in world space.
    virtual int isWorldTransform() = 0;
};

class VRenderParentTransform2 : public VRenderParentTransform {
public:
    virtual Mtl* getMaterial() = 0;
};

class VRenderParentTransform3 : public VRenderParentTransform2 {
public:
    virtual int getHasInstance() = 0;
    virtual VRenderInstance* getFirstInstance() = 0;
};

class VRenderParentTransform4 : public VRenderParentTransform3 {
public:
    InterfaceID getInterfaceID() const override { return VRENDER_PARENT_TRANSFORM4_EXT; }
    const char* getInterfaceName() const override { return VRENDER_PARENT_TRANSFORM4_EXT_NAME; }
    virtual void getTimeInterval(double* start, double* end) = 0;
};

} // namespace VUtils
