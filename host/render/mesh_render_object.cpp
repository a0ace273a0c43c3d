/*
 * Render objects and instances for host meshes that count their lifecycle calls and how many of
 * each are alive. When it creates an instance, the object takes the transform, material, sibling
 * and time interval from a registered parent-transform provider, or else the transform and
 * material from the node. Each instance is initialised with its owning object, node, core and
 * render id before these fields are filled.
 */
#include "render/mesh_render_object.h"

namespace {

// These values index the calls array, in the same order as its comment.
enum LifecycleCall { kRenderBegin, kFrameBegin, kCompile, kFrameEnd, kRenderEnd };

} // namespace

VUtils::VRayTransform VRayTransformOf(const Matrix3& tm)
{
    VUtils::VRayTransform result;
    // The three axes and then the offset, in the same row order as Matrix3::GetRow.
    VUtils::Vector4f* rows[4] = {&result.axes[0], &result.axes[1], &result.axes[2], &result.offs};
    for (int i = 0; i < 4; ++i) {
        const Point3 row = tm.GetRow(i);
        *rows[i] = VUtils::Vector4f{row.x, row.y, row.z, row.z};
    }
    return result;
}

// The live counts are atomic, since instances may be created and destroyed on several threads.
std::atomic<int> HostMeshRenderInstance::live_{0};
std::atomic<int> HostMeshRenderObject::live_{0};

HostMeshRenderInstance::HostMeshRenderInstance() { ++live_; }
HostMeshRenderInstance::~HostMeshRenderInstance() { --live_; }
int HostMeshRenderInstance::LiveCount() { return live_; }
void HostMeshRenderInstance::renderBegin(TimeValue, VUtils::VRayCore*) { ++calls[kRenderBegin]; }
void HostMeshRenderInstance::frameBegin(TimeValue, VUtils::VRayCore*) { ++calls[kFrameBegin]; }
void HostMeshRenderInstance::compileGeometry(VUtils::VRayCore*) { ++calls[kCompile]; }
void HostMeshRenderInstance::frameEnd(VUtils::VRayCore*) { ++calls[kFrameEnd]; }
void HostMeshRenderInstance::renderEnd(VUtils::VRayCore*) { ++calls[kRenderEnd]; }

HostMeshRenderObject::HostMeshRenderObject() { ++live_; }
HostMeshRenderObject::~HostMeshRenderObject() { --live_; }
int HostMeshRenderObject::LiveCount() { return live_; }
void HostMeshRenderObject::renderBegin(TimeValue, VUtils::VRayCore*) { ++renderBegins; }
void HostMeshRenderObject::renderEnd(VUtils::VRayCore*) { ++renderEnds; }
void HostMeshRenderObject::frameBegin(TimeValue, VUtils::VRayCore*) { ++frameBegins; }
void HostMeshRenderObject::frameEnd(VUtils::VRayCore*) { ++frameEnds; }

VUtils::VRenderInstance* HostMeshRenderObject::newRenderInstance(INode* node, VUtils::VRayCore* vray, int renderID,
                                                                 VUtils::PluginInterface* instancerContext)
{
    auto* ri = new HostMeshRenderInstance();
    ri->init(this, node, vray, renderID);
    ri->instancerContext = instancerContext;
    // An instancer registers its provider under this id while it has this object create its instances.
    auto* parent = vray ? static_cast<VUtils::VRenderParentTransform4*>(
                              vray->newInterface(VUtils::VRENDER_PARENT_TRANSFORM4_EXT))
                        : nullptr;
    if (parent) {
        parent->getTransform(ri->transform);
        ri->material = parent->getMaterial();
        ri->firstSibling = parent->getFirstInstance();
        ri->hadSibling = parent->getHasInstance();
        parent->getTimeInterval(&ri->timeStart, &ri->timeEnd);
        ri->fromInstancer = true;
    } else if (node) {
        // Without a core interface, the node's transform is taken at time 0.
        const TimeValue t = GetCOREInterface() ? GetCOREInterface()->GetTime() : 0;
        ri->transform = VRayTransformOf(node->GetObjTMAfterWSM(t));
        ri->material = node->GetMtl();
    }
    // Counts every instance made, whichever source filled it.
    ++created;
    return ri;
}
