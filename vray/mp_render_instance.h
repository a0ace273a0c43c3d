/*
 * Declares the render instance as one class that is also its own shadeable, shade data, shade
 * instance, geometry generator and surface info, so every such pointer the renderer asks for is
 * this object. newInterface routes each interface ID to the matching base. The lifecycle methods
 * and the private helpers, defined across several source files, share three vectors: the painted
 * instances, one record per source node, and the render instances made for the current frame.
 * DeleteInstancesCb ends and deletes one created record per call.
 */
#pragma once
// The scatter node's render instance for one render. Its own mesh is empty: at every frame begin it has
// each painted instance rendered as a render instance of its source's render object, and deletes those at
// frame end. Its shading parts answer the renderer's queries with neutral values.
#include <max.h>
#include <vector>
#include <vrayshade.h>

#include "instancer_parent_tm.h"
#include "object/instance_record.h"
#include "render_records.h"

// MaxHeapOperators puts new and delete on the host heap, matching the nothrow new in the geometry
// and the plain delete in its deleteRenderInstance.
class MPRenderInstance : public VUtils::VRenderInstance,
                         public VUtils::Shadeable,
                         public VUtils::DefaultShadeData,
                         public VUtils::ShadeInstance,
                         public VUtils::GeometryGenerator,
                         public VUtils::SurfaceInfoInterface,
                         public MaxHeapOperators {
public:
    using MaxHeapOperators::operator new;
    using MaxHeapOperators::operator delete;

    // Acquires no render objects itself; they come from acquireSourceObjects, which the geometry
    // calls right after construction and frameBegin calls on later frames.
    MPRenderInstance(VUtils::VRenderObject* renderObject, INode* node, VUtils::VRayCore* vray, int renderID,
                     const std::vector<InstanceRecord>& records, const std::vector<INode*>& sourceNodes);
    ~MPRenderInstance() override;

    // Render and frame lifecycle.
    void renderBegin(TimeValue t, VUtils::VRayCore* vray) override;
    // Per frame, frameBegin builds the created instances, compileGeometry forwards to them and
    // frameEnd deletes them.
    void frameBegin(TimeValue t, VUtils::VRayCore* vray) override;
    void compileGeometry(VUtils::VRayCore* vray) override;
    void frameEnd(VUtils::VRayCore* vray) override;
    void renderEnd(VUtils::VRayCore* vray) override;
    // Asks the render context for every source's render object at time t.
    void acquireSourceObjects(TimeValue t, VUtils::VRayRenderGlobalContext* context);

    // Interface lookup shared by all of this instance's plug-in bases.
    VUtils::PluginInterface* newInterface(VUtils::InterfaceID id) override;
    // Every interface part belongs to the Shadeable base.
    VUtils::PluginBase* getPlugin() override;

    // Shadeable.
    void shade(VUtils::VRayContext& rc) override { fullShade(rc, 0); }
    // Nothing to finish after shading, and the instancer reports no shade flags, transparency or
    // secondary rays.
    void shadeDone(VUtils::VRayContext&) override {}
    int getShadeFlags() override { return 0; }
    int isTransparent(const VUtils::VRayContext&) override { return 0; }
    int needsSecondaryRays() override { return 0; }

    // DefaultShadeData.
    int getNumMapChannels() override { return 0; }
    // No map channels or velocity; the shade data always reports itself valid.
    int getMapChannelFlags(int) override { return 0; }
    int getVelocityFlags() override { return 0; }
    int getShadeDataVersion() override { return kShadeDataVersion; }
    int isShadeDataValid() override { return 1; }
    int getShadeDataFlags() override { return 0; }

    // DefaultVRayShadeData.
    int getShadeDataRenderID(const VUtils::VRayContext&) override { return renderID; }
    // The instancer surface reports itself as visible to primary rays, and values A and B carry
    // the inherited object ID and light-link ID.
    int isPrimaryVisible(const VUtils::VRayContext&) override { return 1; }
    int getShadeDataValueA(const VUtils::VRayContext&) override { return objectID; }
    int getShadeDataValueB(const VUtils::VRayContext&) override { return lightLinkID; }
    int getShadeDataUserFlags(const VUtils::VRayContext&) override { return 0; }

    // VRaySurfaceUserAttributes: the instancer's own surface has no attributes.
    int getNumUserAttributes(const VUtils::VRayContext&) override { return 0; }
    const char* getUserAttributeName(const VUtils::VRayContext&, int) override { return nullptr; }
    int getUserAttributeType(const VUtils::VRayContext&, int) override { return 0; }
    // Every attribute lookup returns 0 and leaves its output argument untouched.
    int getUserAttributeInt(const VUtils::VRayContext&, const char*, int*) override { return 0; }
    int getUserAttributeFloat(const VUtils::VRayContext&, const char*, float*) override { return 0; }
    int getUserAttributeColor(const VUtils::VRayContext&, const char*, VUtils::Vector4f*) override { return 0; }
    int getUserAttributeVector(const VUtils::VRayContext&, const char*, VUtils::Vector4f*) override { return 0; }
    int getUserAttributeString(const VUtils::VRayContext&, const char*, const char**) override { return 0; }
    int getUserAttributeTexture(const VUtils::VRayContext&, const char*, void**) override { return 0; }
    int getUserAttributesBlob(const VUtils::VRayContext&, const char**) override { return 0; }
    int getUserAttributesVersion() override { return 0; }

    // DefaultVRayShadeInstance and ObjectShadeInstance.
    VUtils::Vector4f getContextPoint(const VUtils::VRayContext& rc) override { return rc.worldPoint; }
    VUtils::Vector4f getContextVector1(const VUtils::VRayContext& rc) override { return rc.worldNormal; }
    VUtils::Vector4f getContextVector2(const VUtils::VRayContext& rc) override { return rc.geomNormal; }
    VUtils::Vector4f getContextVector3(const VUtils::VRayContext& rc) override { return rc.viewDir; }
    // The object-space queries use the row transforms that updateFrameTransforms refreshes each
    // frame.
    VUtils::Vector4f getContextPointObject(const VUtils::VRayContext& rc) override;
    VUtils::Vector4f worldToObjectVector(const VUtils::VRayContext&, const VUtils::Vector4f& v) override;
    VUtils::Vector4f worldToObjectPoint(const VUtils::VRayContext&, const VUtils::Vector4f& p) override;
    VUtils::Vector4f objectToWorldVector(const VUtils::VRayContext&, const VUtils::Vector4f& v) override;
    VUtils::Vector4f objectToWorldPoint(const VUtils::VRayContext&, const VUtils::Vector4f& p) override;
    VUtils::Vector4f getZeroVector(const VUtils::VRayContext&) override { return VUtils::Vector4f(); }

    // ObjectShadeInstanceTransforms.
    VUtils::VRayTransform getWorldToObjectTM(const VUtils::VRayContext&) override { return worldToObjRows; }
    VUtils::VRayTransform getObjectToWorldTM(const VUtils::VRayContext&) override { return objToWorldRows; }

    // GeometryGenerator: no geometry of its own.
    int getNumPrimitives() override { return 0; }
    int getPrimitiveType() override { return 0; }
    int isDynamic() override { return 0; }
    int getMemUsage() override { return 0; }
    int getGeneratorType() override { return 0; }
    VUtils::Vector4f getGeneratorVector() override { return VUtils::Vector4f(); }
    VUtils::Vector4f getGeneratorVectorAgain() override;
    void setIntersectionData(const VUtils::VRayRay& ray, VUtils::IntersectionRecord& record) override;
    unsigned getPrimitiveFlags() override { return 0xFFFFFFFFu; }
    // These three hand back this same object through the base that each query asks for, as
    // setIntersectionData also does.
    VUtils::Shadeable* getShadeable() override { return this; }
    VUtils::ShadeInstance* getShadeInstance() override { return this; }
    VUtils::DefaultShadeData* getShadeData() override { return this; }
    void* getVolume() override { return nullptr; }
    uint64_t getGeometryHandle() override { return geometryHandle; }

    // SurfaceInfoInterface.
    int getSurfaceInfoFlags() override { return 0; }
    int getSurfaceInfoKind() override { return 0; }
    int getSurfaceInfoVersion() override { return kSurfaceInfoVersion; }
    VUtils::SurfaceInfoDefaults getSurfaceInfoDefaults() override;
    int getSurfaceInfoExtra() override { return 0; }

    // RenderInstance: an empty mesh; the sub-instances are the instances created for this frame.
    Interval MeshValidity() override { return FOREVER; }
    // A fixed +Z for any face number; face vertex normals reuse it.
    Point3 GetFaceNormal(int) override { return Point3(0.0f, 0.0f, 1.0f); }
    Point3 GetFaceVertNormal(int faceNum, int) override { return GetFaceNormal(faceNum); }
    void UpdateViewTM(const Matrix3&) override {}
    Point3 GetCamVert(int) override { return Point3(0.0f, 0.0f, 0.0f); }
    void GetObjMinMaxZ(float&, float&) override {}
    void FreeRenderData() override {}
    int CastsShadowsFrom(INode*) override { return 0; }
    // The sub-instances are exactly this frame's created instances, so the count is 0 before
    // frameBegin and after frameEnd.
    int getNumSubInstances() override { return static_cast<int>(createdInstances.size()); }
    int getSubInstanceRenderID(int i) override;
    void prepareSubInstances() override {}
    VUtils::VRenderInstance* getSubInstance(int i) override;

    // Painted instances copied at construction; each one's sourceIndex selects an entry in
    // sourceRecords, and its tm places it.
    std::vector<InstanceRecord> instanceRecords;
    // One per source node in the given order, so positions must match the painted records'
    // sourceIndex.
    std::vector<SourceRenderRecord> sourceRecords;
    // Filled by createInstances and emptied by deleteInstances; a record is kept only when its
    // render instance was created.
    std::vector<InstanceRenderRecord> createdInstances;
    // Added to the core only while instances are created, so each new instance can read its
    // per-thread entry.
    MPInstancerParentTM parentTM;
    // Row forms of objToWorld and its inverse, returned by the transform queries.
    VUtils::VRayTransform objToWorldRows;
    VUtils::VRayTransform worldToObjRows;
    Mesh emptyRenderMesh;
    // The source render objects were acquired at creation; the first frame begin uses them.
    bool objectsFresh = false;

private:
    static const int kShadeDataVersion = 7;
    static const int kSurfaceInfoVersion = 7;

    // Ends every source object's render, deletes those the renderer does not share, and resets
    // per-frame state.
    void releaseSourceObjects(VUtils::VRayCore* vray);
    void createInstances(TimeValue t, VUtils::VRayCore* vray);
    void deleteInstances(VUtils::VRayCore* vray);
    // Recomputes a source's stretch matrix at most once per time value.
    void updateSourceTransform(SourceRenderRecord& source, TimeValue t);
    void updateFrameTransforms(TimeValue t, VUtils::VRayCore* vray);
};

// Ends and deletes the created instances of a frame, one record per call.
class DeleteInstancesCb : public VUtils::MultiThreadedFor {
public:
    // Keeps a reference to the record vector, so the vector must outlive it and must not be
    // resized while records are processed.
    DeleteInstancesCb(std::vector<InstanceRenderRecord>& records, VUtils::VRayCore* vray)
        : records_(records), vray_(vray)
    {
    }
    // Handles one index; deleteInstances calls it in a plain loop over every record.
    void process(int i) override;

private:
    std::vector<InstanceRenderRecord>& records_;
    VUtils::VRayCore* vray_;
};
