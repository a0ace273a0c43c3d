/*
 * Answers the renderer's interface and shading queries for the render instance. newInterface hands
 * out the matching base for each interface ID and falls back to the shade data's and the plug-in
 * bases' own lookups. The transform queries apply the per-frame row transforms to points and
 * vectors. Sub-instance lookups index the instances created for the current frame, and
 * setIntersectionData fills a hit record that points back at this object.
 */
#include <cstring>

#include "mp_render_instance.h"

namespace {

// x*axes[0] + y*axes[1] + z*axes[2] on all four lanes, plus the offset for a point.
VUtils::Vector4f Apply(const VUtils::VRayTransform& tm, const VUtils::Vector4f& v, bool withOffset)
{
    VUtils::Vector4f r;
    r.x = v.x * tm.axes[0].x + v.y * tm.axes[1].x + v.z * tm.axes[2].x;
    r.y = v.x * tm.axes[0].y + v.y * tm.axes[1].y + v.z * tm.axes[2].y;
    r.z = v.x * tm.axes[0].z + v.y * tm.axes[1].z + v.z * tm.axes[2].z;
    // The w lane is transformed like the others; with transforms whose w lanes copy z, as
    // ToVRayTransform and InverseRows build, r.w equals r.z.
    r.w = v.x * tm.axes[0].w + v.y * tm.axes[1].w + v.z * tm.axes[2].w;
    if (withOffset) {
        r.x += tm.offs.x;
        r.y += tm.offs.y;
        r.z += tm.offs.z;
        r.w += tm.offs.w;
    }
    return r;
}

// Copied unchanged into every hit record's surfaceParams.
const float kSurfaceParams[8] = {0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f};

} // namespace

VUtils::PluginInterface* MPRenderInstance::newInterface(VUtils::InterfaceID id)
{
    // The order of the checks decides which base answers an ID that more than one could serve.
    if (id == VUtils::EXT_SURFACE_INFO) return static_cast<VUtils::SurfaceInfoInterface*>(this);
    if (VUtils::PluginInterface* answer = VUtils::DefaultShadeData::newInterface(id)) return answer;
    if (id == VUtils::EXT_DEFAULT_SHADE_INSTANCE) return static_cast<VUtils::DefaultVRayShadeInstance*>(this);
    if (id == VUtils::EXT_OBJECT_SHADE_INSTANCE) return static_cast<VUtils::ObjectShadeInstance*>(this);
    if (id == VUtils::EXT_OBJECT_SHADE_INSTANCE_TRANSFORMS) {
        return static_cast<VUtils::ObjectShadeInstanceTransforms*>(this);
    }
    // The two PluginBase lookups go through different bases, so each base's own newInterface is
    // asked in turn.
    if (VUtils::PluginInterface* answer = static_cast<VUtils::ShadeInstance*>(this)->PluginBase::newInterface(id)) {
        return answer;
    }
    return static_cast<VUtils::VRenderInstance*>(this)->PluginBase::newInterface(id);
}

VUtils::PluginBase* MPRenderInstance::getPlugin()
{
    // The Shadeable base stands for the whole object as its plug-in.
    return static_cast<VUtils::Shadeable*>(this);
}

VUtils::Vector4f MPRenderInstance::getContextPointObject(const VUtils::VRayContext& rc)
{
    // The world hit point is mapped to object space, offset included.
    return Apply(worldToObjRows, rc.worldPoint, true);
}

VUtils::Vector4f MPRenderInstance::worldToObjectVector(const VUtils::VRayContext&, const VUtils::Vector4f& v)
{
    // Vectors skip the offset, so only rotation, scale and shear apply.
    return Apply(worldToObjRows, v, false);
}

VUtils::Vector4f MPRenderInstance::worldToObjectPoint(const VUtils::VRayContext&, const VUtils::Vector4f& p)
{
    return Apply(worldToObjRows, p, true);
}

VUtils::Vector4f MPRenderInstance::objectToWorldVector(const VUtils::VRayContext&, const VUtils::Vector4f& v)
{
    return Apply(objToWorldRows, v, false);
}

VUtils::Vector4f MPRenderInstance::objectToWorldPoint(const VUtils::VRayContext&, const VUtils::Vector4f& p)
{
    return Apply(objToWorldRows, p, true);
}

VUtils::Vector4f MPRenderInstance::getGeneratorVectorAgain()
{
    // Gives the same value as getGeneratorVector, called through the GeometryGenerator base.
    return static_cast<VUtils::GeometryGenerator*>(this)->getGeneratorVector();
}

VUtils::SurfaceInfoDefaults MPRenderInstance::getSurfaceInfoDefaults()
{
    return VUtils::SurfaceInfoDefaults{{0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f}};
}

int MPRenderInstance::getSubInstanceRenderID(int i)
{
    // Out-of-range indices and records without an instance give render ID 0.
    if (i < 0 || i >= getNumSubInstances()) return 0;
    const VUtils::VRenderInstance* ri = createdInstances[static_cast<size_t>(i)].renderInstance;
    return ri ? ri->renderID : 0;
}

VUtils::VRenderInstance* MPRenderInstance::getSubInstance(int i)
{
    if (i < 0 || i >= getNumSubInstances()) return nullptr;
    return createdInstances[static_cast<size_t>(i)].renderInstance;
}

void MPRenderInstance::setIntersectionData(const VUtils::VRayRay& ray, VUtils::IntersectionRecord& record)
{
    // The hit point is origin + hitT * direction on all four lanes; origin (0,0,0), direction
    // (0,0,1) and hitT 2 give (0,0,2).
    const float t = ray.hitT;
    record.primitiveHandle = ray.primitiveHandle;
    record.shadeable = this;
    record.shadeInstance = this;
    record.shadeData = this;
    record.volume = nullptr;
    record.geometryHandle = geometryHandle;
    record.userData = ray.userData;
    record.t = t;
    record.point.x = ray.origin.x + t * ray.direction.x;
    record.point.y = ray.origin.y + t * ray.direction.y;
    record.point.z = ray.origin.z + t * ray.direction.z;
    record.point.w = ray.origin.w + t * ray.direction.w;
    std::memcpy(record.surfaceParams, kSurfaceParams, sizeof kSurfaceParams);
    record.faceIndex = ray.faceIndex;
    // The w lane repeats baryW.
    record.barycentric = VUtils::Vector4f{ray.baryU, ray.baryV, ray.baryW, ray.baryW};
    // The remaining bytes are zeroed so nothing from an earlier hit survives.
    std::memset(record.extra, 0, sizeof record.extra);
}
