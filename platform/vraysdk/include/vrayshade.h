/*
 * Declares the shading data that the renderer and plug-ins share: the per-point VRayContext, the
 * traced VRayRay and the 208-byte IntersectionRecord, whose member positions are pinned with
 * static_asserts because the renderer reads them by position. A GeometryGenerator writes an
 * IntersectionRecord for each hit. The record carries the Shadeable, ShadeInstance and
 * DefaultShadeData pointers that shading then works through. DefaultShadeData and ShadeInstance
 * each join a PluginBase with several FixedInterface parts, so one object can answer several
 * interface ids.
 */
#pragma once
// Shading and intersection: the ray context, rays and intersection records, and the interface parts a
// render instance offers to the shading threads.
#include "vraygeom.h"

namespace VUtils {

class Shadeable;
class ShadeInstance;
class DefaultShadeData;

// What a shading thread knows about the point being shaded.
struct VRayContext {
    const VRenderInstance* shadedInstance = nullptr;  // set by VRenderInstance::fullShade
    int fullShadeFlags = 0;
    int surfaceID = 0;
    // The reserved arrays have zero initializers, so a default-constructed context holds no
    // leftover bytes between the named fields.
    unsigned char reserved0[512] = {};
    Vector4f worldPoint;
    Vector4f worldNormal;
    Vector4f geomNormal;
    unsigned char reserved1[96] = {};
    Vector4f viewDir;
};
// The positions follow from the layout. A pointer (8) and two ints (4 each) end at byte 16, and
// 512 reserved bytes bring worldPoint to 528. Each 16-byte Vector4f then adds 16, so geomNormal
// ends at 576, and 96 reserved bytes put viewDir at 672.
static_assert(offsetof(VRayContext, worldPoint) == 528, "shading point at byte 528");
static_assert(offsetof(VRayContext, worldNormal) == 544, "shading normal at byte 544");
static_assert(offsetof(VRayContext, geomNormal) == 560, "geometric normal at byte 560");
static_assert(offsetof(VRayContext, viewDir) == 672, "view direction at byte 672");

// A traced ray with its hit.
struct VRayRay {
    Vector4f origin;
    Vector4f direction;
    unsigned char reserved0[48] = {};
    float hitT = 0.0f;
    uint32_t reserved1 = 0;
    uint64_t primitiveHandle = 0;
    float baryU = 0.0f, baryV = 0.0f, baryW = 0.0f;
    uint32_t reserved2 = 0;
    uint32_t faceIndex = 0;
    unsigned char reserved3[20] = {};
    uint64_t userData = 0;
};
static_assert(offsetof(VRayRay, origin) == 0 && offsetof(VRayRay, direction) == 16, "origin and direction");
// The direction ends at 32, and 48 reserved bytes bring hitT to 80. The 4-byte reserved1 pads to
// 88 so the 8-byte handle sits aligned. The barycentrics fill 96 to 108, reserved2 fills 108 to
// 112, and faceIndex at 112 plus 20 reserved bytes puts userData at 136.
static_assert(offsetof(VRayRay, hitT) == 80, "hit distance at byte 80");
static_assert(offsetof(VRayRay, primitiveHandle) == 88, "primitive at byte 88");
static_assert(offsetof(VRayRay, baryU) == 96 && offsetof(VRayRay, baryW) == 104, "barycentrics at 96-107");
static_assert(offsetof(VRayRay, faceIndex) == 112, "face index at byte 112");
static_assert(offsetof(VRayRay, userData) == 136, "user data at byte 136");

// The renderer's record of a hit, filled by the geometry that was hit.
struct IntersectionRecord {
    // Unlike the context and the ray, the record has no member initializers, so a
    // default-initialized record holds indeterminate values until something writes them.
    uint64_t primitiveHandle;
    // Each of shadeable, shadeInstance, shadeData and volume is an 8-byte pointer, filling 8 to
    // 40. That puts geometryHandle at 40 and, after reserved0, userData at 56.
    Shadeable* shadeable;
    ShadeInstance* shadeInstance;
    DefaultShadeData* shadeData;
    void* volume;
    uint64_t geometryHandle;
    uint64_t reserved0;
    uint64_t userData;
    float t;
    unsigned char reserved1[12];
    // The float t at 64 plus 12 reserved bytes reaches 80, where point starts on its 16-byte
    // boundary.
    Vector4f point;
    float surfaceParams[8];
    uint32_t faceIndex;
    unsigned char reserved2[12];
    Vector4f barycentric;
    unsigned char extra[48];
};
static_assert(offsetof(IntersectionRecord, shadeable) == 8, "shadeable at byte 8");
static_assert(offsetof(IntersectionRecord, geometryHandle) == 40, "geometry handle at byte 40");
static_assert(offsetof(IntersectionRecord, userData) == 56, "user data at byte 56");
static_assert(offsetof(IntersectionRecord, t) == 64, "distance at byte 64");
static_assert(offsetof(IntersectionRecord, point) == 80, "hit point at byte 80");
static_assert(offsetof(IntersectionRecord, surfaceParams) == 96, "surface parameters at byte 96");
static_assert(offsetof(IntersectionRecord, faceIndex) == 128, "face index at byte 128");
static_assert(offsetof(IntersectionRecord, barycentric) == 144, "barycentrics at byte 144");
// Eight surface parameters fill 96 to 128, and faceIndex with 12 reserved bytes reaches 144. The
// barycentric vector ends at 160, and 48 extra bytes close the record at 208.
static_assert(sizeof(IntersectionRecord) == 208, "208-byte record");

// Something the renderer can shade.
class Shadeable : public PluginBase {
public:
    virtual void shade(VRayContext& rc) = 0;
    virtual void shadeDone(VRayContext& rc) = 0;
    virtual int getShadeFlags() = 0;
    virtual int isTransparent(const VRayContext& rc) = 0;
    virtual int needsSecondaryRays() = 0;
};

// A part answering a fixed interface id and name.
template <InterfaceID ID, const char* const* NAME>
class FixedInterface : public PluginInterface {
public:
    InterfaceID getInterfaceID() const override { return ID; }
    // NAME is the address of a pointer, not the string itself, because a string literal cannot be
    // a template argument; the name is read through it on each call.
    const char* getInterfaceName() const override { return *NAME; }
};

// Being inline, these pointers have external linkage and one address across translation units, so
// each FixedInterface specialization is the same everywhere. The plain constexpr names they copy
// are const at namespace scope and therefore internal to each unit.
inline constexpr const char* kDefaultShadeDataName = EXT_DEFAULT_SHADE_DATA_NAME;
inline constexpr const char* kMappedSurfaceName = EXT_MAPPED_SURFACE_NAME;
inline constexpr const char* kSurfaceUserAttributesName = EXT_SURFACE_USER_ATTRIBUTES_NAME;
inline constexpr const char* kDefaultShadeInstanceName = EXT_DEFAULT_SHADE_INSTANCE_NAME;
inline constexpr const char* kObjectShadeInstanceName = EXT_OBJECT_SHADE_INSTANCE_NAME;
inline constexpr const char* kObjectShadeInstanceTransformsName = EXT_OBJECT_SHADE_INSTANCE_TRANSFORMS_NAME;
inline constexpr const char* kSurfaceInfoName = EXT_SURFACE_INFO_NAME;

// In DefaultShadeData this part sits beside two others, each with its own PluginInterface base. A
// pointer to one part therefore differs from a pointer to another part of the same object.
class DefaultVRayShadeData : public FixedInterface<EXT_DEFAULT_SHADE_DATA, &kDefaultShadeDataName> {
public:
    virtual int getShadeDataRenderID(const VRayContext& rc) = 0;
    // This reads the same surfaceID field as VRaySurfaceUserAttributes::getSurfaceID, so
    // overriding only one of them lets the two answers differ.
    virtual int getSurfaceRenderID(const VRayContext& rc) { return rc.surfaceID; }
    virtual int getMaterialLPELabelID(const VRayContext&) { return -1; }
    virtual int getObjectLPELabelID(const VRayContext&) { return -1; }
    virtual int isPrimaryVisible(const VRayContext& rc) = 0;
    virtual int getShadeDataValueA(const VRayContext& rc) = 0;
    virtual int getShadeDataValueB(const VRayContext& rc) = 0;
    virtual int getShadeDataUserFlags(const VRayContext& rc) = 0;
};

class MappedSurface : public FixedInterface<EXT_MAPPED_SURFACE, &kMappedSurfaceName> {
public:
    // Without mapping channels: the identity transform, zero coordinates and full weight.
    virtual VRayTransform getLocalUVWTransform(const VRayContext& rc, int channel);
    virtual Vector4f getLocalUVWCoordinates(const VRayContext&, int) { return Vector4f(); }
    virtual float getUVWDefaultWeight(const VRayContext&, int) { return 1.0f; }
    virtual VRayTransform getLocalUVWTransformByName(const VRayContext& rc, const char*);
    virtual Vector4f getUVWCoordinatesByName(const VRayContext&, const char*) { return Vector4f(); }
    virtual int getMapChannelVertexVector(const VRayContext&, int, Vector4f*) { return 0; }
};

class VRaySurfaceUserAttributes : public FixedInterface<EXT_SURFACE_USER_ATTRIBUTES, &kSurfaceUserAttributesName> {
public:
    virtual int getSurfaceID(const VRayContext& rc) { return rc.surfaceID; }
    // The user attributes of the surface, by name; a surface without attributes answers 0 everywhere.
    virtual int getNumUserAttributes(const VRayContext& rc) = 0;
    virtual const char* getUserAttributeName(const VRayContext& rc, int i) = 0;
    virtual int getUserAttributeType(const VRayContext& rc, int i) = 0;
    virtual int getUserAttributeInt(const VRayContext& rc, const char* name, int* value) = 0;
    virtual int getUserAttributeFloat(const VRayContext& rc, const char* name, float* value) = 0;
    virtual int getUserAttributeColor(const VRayContext& rc, const char* name, Vector4f* value) = 0;
    virtual int getUserAttributeVector(const VRayContext& rc, const char* name, Vector4f* value) = 0;
    virtual int getUserAttributeString(const VRayContext& rc, const char* name, const char** value) = 0;
    virtual int getUserAttributeTexture(const VRayContext& rc, const char* name, void** value) = 0;
    virtual int getUserAttributesBlob(const VRayContext& rc, const char** value) = 0;
    virtual int getUserAttributesVersion() = 0;
};

// Shading data of a surface: texture coordinates and the three parts above.
class DefaultShadeData : public PluginBase,
                         public DefaultVRayShadeData,
                         public MappedSurface,
                         public VRaySurfaceUserAttributes {
public:
    DefaultShadeData();
    ~DefaultShadeData() override;

    // Answers the ids of the three parts; everything else is left to the caller's next step.
    PluginInterface* newInterface(InterfaceID id) override;

    // The defaults return zero coordinates and zero out exactly 2 derivative and 3 basis entries
    // of the caller's arrays. The UVW normal falls back to the context's geometric normal.
    virtual Vector4f getUVWcoords(const VRayContext&, int) { return Vector4f(); }
    virtual void getUVWderivs(const VRayContext&, int, Vector4f derivs[2]) { derivs[0] = derivs[1] = Vector4f(); }
    virtual void getUVWbases(const VRayContext&, int, Vector4f bases[3]) { bases[0] = bases[1] = bases[2] = Vector4f(); }
    virtual Vector4f getUVWnormal(const VRayContext& rc, int) { return rc.geomNormal; }
    virtual int getNumMapChannels() = 0;
    virtual int getMapChannelFlags(int channel) = 0;
    virtual int getVelocityFlags() = 0;
    virtual int getShadeDataVersion() = 0;
    virtual int getDefaultMapChannel() { return 1; }
    virtual int isShadeDataValid() = 0;
    virtual int getShadeDataFlags() = 0;
};

class DefaultVRayShadeInstance : public FixedInterface<EXT_DEFAULT_SHADE_INSTANCE, &kDefaultShadeInstanceName> {
public:
    virtual Vector4f getContextPoint(const VRayContext& rc) = 0;
    virtual Vector4f getContextVector1(const VRayContext& rc) = 0;
    virtual Vector4f getContextVector3(const VRayContext& rc) = 0;
    virtual Vector4f getContextVector2(const VRayContext& rc) = 0;
};

class ObjectShadeInstance : public FixedInterface<EXT_OBJECT_SHADE_INSTANCE, &kObjectShadeInstanceName> {
public:
    virtual Vector4f getContextPointObject(const VRayContext& rc) = 0;
    virtual Vector4f worldToObjectVector(const VRayContext& rc, const Vector4f& v) = 0;
    virtual Vector4f worldToObjectPoint(const VRayContext& rc, const Vector4f& p) = 0;
    virtual Vector4f objectToWorldVector(const VRayContext& rc, const Vector4f& v) = 0;
    virtual Vector4f objectToWorldPoint(const VRayContext& rc, const Vector4f& p) = 0;
    virtual Vector4f getZeroVector(const VRayContext& rc) = 0;
    // This has the same signature as DefaultVRayShadeInstance::getContextPoint, so in a class
    // derived from ShadeInstance a single override answers calls through both parts.
    virtual Vector4f getContextPoint(const VRayContext& rc) = 0;
};

class ObjectShadeInstanceTransforms
    : public FixedInterface<EXT_OBJECT_SHADE_INSTANCE_TRANSFORMS, &kObjectShadeInstanceTransformsName> {
public:
    virtual VRayTransform getWorldToObjectTM(const VRayContext& rc) = 0;
    virtual VRayTransform getObjectToWorldTM(const VRayContext& rc) = 0;
};

// The shading-instance side of a render instance: where the shaded point lies in object space.
class ShadeInstance : public PluginBase,
                      public DefaultVRayShadeInstance,
                      public ObjectShadeInstance,
                      public ObjectShadeInstanceTransforms {};

// Something the renderer keeps alive for a render, with one flag bit of its own.
class Resource {
public:
    virtual ~Resource() = default;
    // Only bit 0 changes. With resourceFlags at 6, on makes it 7 and off brings it back to 6; any
    // non-zero argument counts as on.
    virtual void setResourceFlag(int on) { resourceFlags = on ? (resourceFlags | 1u) : (resourceFlags & ~1u); }
    unsigned resourceFlags = 0;
};

// Geometry that the renderer intersects; it fills the intersection record of its hits.
class GeometryGenerator : public Resource {
public:
    virtual int getNumPrimitives() = 0;
    virtual int getPrimitiveType() = 0;
    virtual int isDynamic() = 0;
    virtual int getMemUsage() = 0;
    virtual int getGeneratorType() = 0;
    virtual Vector4f getGeneratorVector() = 0;
    virtual Vector4f getGeneratorVectorAgain() = 0;
    // The ray is read-only here; everything this hit reports goes into the record.
    virtual void setIntersectionData(const VRayRay& ray, IntersectionRecord& record) = 0;
    virtual unsigned getPrimitiveFlags() = 0;
    virtual Shadeable* getShadeable() = 0;
    virtual ShadeInstance* getShadeInstance() = 0;
    virtual DefaultShadeData* getShadeData() = 0;
    virtual void* getVolume() = 0;
    virtual uint64_t getGeometryHandle() = 0;
};

// Surface defaults: an offset and a scale triple.
struct SurfaceInfoDefaults {
    float values[6];
};

class SurfaceInfoInterface : public FixedInterface<EXT_SURFACE_INFO, &kSurfaceInfoName> {
public:
    virtual int getSurfaceInfoFlags() = 0;
    virtual int getSurfaceInfoKind() = 0;
    virtual int getSurfaceInfoVersion() = 0;
    virtual SurfaceInfoDefaults getSurfaceInfoDefaults() = 0;
    virtual int getSurfaceInfoExtra() = 0;
};

} // namespace VUtils
