#pragma once
// The scatter object: holds the painted instances of chosen source objects on surface meshes.
#include <max.h>
#include <gfx.h>
#include <triobj.h>
#include <viewexp.h>
#include <IParticleObjectExt.h>
#include <iparamb2.h>
#include <random>
#include <vector>

#include "instance_record.h"
#include "spatial_grid.h"
#include "paint/surface_snapshot.h"

class MPaintCommandMode;
class MPVRayGeometry;


// The numeric interface id through which the renderer asks an object for its render object.
#define VRENDER_OBJECT_INTERFACE_ID 0x20122002

class VerdigoToolObject : public GeomObject, public IParticleObjectExt {
public:
    // Both bases bring the host heap operators; the object is allocated through one of them.
    using GeomObject::operator new;
    using GeomObject::operator delete;

    explicit VerdigoToolObject(bool loading);
    ~VerdigoToolObject() override;

    // Identity and plumbing.
    BaseInterface* GetInterface(Interface_ID id) override;
    void DeleteThis() override;
    void GetClassName(MSTR& name) override;
    SClass_ID SuperClassID() override;
    Class_ID ClassID() override;
    void* GetInterface(ULONG id) override;
    int NumSubs() override { return 1; }
    Animatable* SubAnim(int i) override;
    MSTR SubAnimName(int i) override;
    int NumParamBlocks() override { return 1; }
    IParamBlock2* GetParamBlock(int i) override;
    IParamBlock2* GetParamBlockByID(BlockID id) override;
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int i) override;
    void SetReference(int i, RefTargetHandle target) override;
    RefTargetHandle Clone(RemapDir& remap) override;
    const MCHAR* GetObjectName() override;
    void InitNodeName(MSTR& name) override;
    ObjectState Eval(TimeValue t) override;
    Interval ObjectValidity(TimeValue t) override;

    // Typed parameter getters with the fallbacks used when the block is missing.
    float GetBrushRadius(TimeValue t);
    float GetSpacing(TimeValue t);
    float GetDotSize(TimeValue t);
    float GetHelperSize(TimeValue t);
    float GetPressure(TimeValue t);

    // Instance store.
    void NotifyAndRedraw(bool geometryChanged);
    void AddInstance(InstanceRecord record);
    void EraseInstancesNear(Point3 centre, float radius);
    void RemoveSource(int slot);
    bool ReplaceSource(int slot, INode* node);
    void RebuildSpatialGrid();
    void ReapplyScaleRange(TimeValue t);
    void ResetSourceBounds(int slot);
    Box3 GetSourceBounds(int slot, TimeValue t);

    // Surface snapshots, ray casting and the placement of one instance (paint/).
    void UpdateSurfaceSnapshots(TimeValue t);
    bool RaycastSurfaces(const Ray& ray, Point3& outPos, Point3& outNormal, TimeValue t);
    bool PlaceInstance(const Point3& pos, const Point3& normal, TimeValue t, bool checkSpacing);
    // scaleMin and scaleMax at t as factors, ordered, the lower one at least the smallest scale.
    void GetScaleBounds(TimeValue t, float& lo, float& hi);

    // Paint modes (paint/paint_modes.cpp): enter a mode from off, or switch the running one in place; leave it.
    enum class PaintMode { Brush, Single, Erase };
    void StartPaint();
    void StartSingle();
    void StartErase();
    void StopPaint();

    // The rollup (paint/rollup_open_close.cpp): makes this object the rollup's and has the host build the rollup;
    // closing stops painting, removes the input hooks, ends this rollup's pick mode and closes the rollup.
    void BeginEditParams(IObjParam* ip, ULONG flags, Animatable* prev) override;
    void EndEditParams(IObjParam* ip, ULONG flags, Animatable* next) override;

    // Scene persistence and interactive creation.
    IOResult Save(ISave* isave) override;
    IOResult Load(ILoad* iload) override;
    CreateMouseCallBack* GetCreateMouseCallBack() override;
    friend class MPPostLoadCB;

    // Viewport display, hit testing and bounds. Instances are drawn in world space; only the icon follows the node.
    int Display(TimeValue t, INode* inode, ViewExp* vpt, int flags) override;
    int HitTest(TimeValue t, INode* inode, int type, int crossing, int flags, IPoint2* p, ViewExp* vpt) override;
    void GetWorldBoundBox(TimeValue t, INode* inode, ViewExp* vpt, Box3& box) override;
    void GetLocalBoundBox(TimeValue t, INode* inode, ViewExp* vpt, Box3& box) override;
    void DrawHelperIcon(GraphicsWindow* gw, float iconSize);
    void DrawInstanceBoxes(GraphicsWindow* gw, bool wireOnly, bool selected);
    void DrawBrushCursor(GraphicsWindow* gw, float radius);
    void DrawSingleCursor(GraphicsWindow* gw, TimeValue t);
    void DrawLineAnchor(GraphicsWindow* gw, const Point3& anchor, TimeValue t);

    // Combined mesh of every instance, and conversion to a triangle-mesh object. A mesh whose arrays cannot be made
    // (the memory ran out) is no mesh: the conversion and the render mesh are then null, not an empty mesh that would
    // pass for the object's.
    int CanConvertToType(Class_ID obtype) override;
    Object* ConvertToType(TimeValue t, Class_ID obtype) override;
    Mesh* GetRenderMesh(TimeValue t, INode* inode, View& view, BOOL& needDelete) override;
    // A new mesh in the node's object space (world space without a node), which the caller deletes; null when it
    // cannot be made.
    Mesh* BuildInstanceMesh(TimeValue t, INode* node, BOOL& needDelete);
    // Fills the empty `mesh` as BuildInstanceMesh builds its own; false, leaving it empty, when it cannot be made.
    bool FillInstanceMesh(TimeValue t, INode* node, Mesh& mesh);
    INode* FindOwnerNode();
    // Set while BuildInstanceMesh runs: a source chain that leads back here contributes nothing.
    bool buildingInstanceMesh = false;

    // Particle-data interface: one particle per instance, always alive.
    FPInterfaceDesc* GetDescByID(Interface_ID id) override;
    bool UpdateParticles(INode* node, TimeValue t) override;
    TimeValue GetUpdateTime() override;
    void GetUpdateInterval(TimeValue& start, TimeValue& finish) override;
    int NumParticles() override;
    int GetParticleBornIndex(int i) override;
    bool HasParticleBornIndex(int bornIndex, int& index) override;
    INode* GetParticleGroup(int i) override;
    int GetParticleIndex(int bornIndex) override { return GetParticleBornIndex(bornIndex); }
    TimeValue GetParticleAgeByBornIndex(int id) override { return GetParticleAgeByIndex(id); }
    Point3* GetParticlePositionByIndex(int i) override;
    Point3* GetParticleSpeedByIndex(int i) override;
    Point3* GetParticleOrientationByIndex(int i) override;
    float GetParticleScaleByIndex(int i) override;
    float GetParticleScale(INode* node, int i) override;
    Point3* GetParticleScaleXYZByIndex(int i) override;
    Matrix3* GetParticleTMByIndex(int i) override;
    bool GetParticleSelectedByIndex(int i) override;

    // Members, in the order the scene data and the render side rely on.
    Point3 brushPos{0.0f, 0.0f, 0.0f};
    Point3 brushNormal{0.0f, 0.0f, 1.0f};
    bool onSurf = false;
    bool brushVisible = false;
    bool eraseMode = false;
    IParamBlock2* pblock = nullptr;
    IObjParam* ip = nullptr;
    std::vector<ULONG> sourceHandles;
    std::vector<ULONG> surfaceHandles;
    std::vector<InstanceRecord> instances;
    SpatialGrid grid;
    Box3 instanceBounds;
    bool boundsDirty = true;
    bool gridDirty = false;
    std::vector<SurfaceSnapshot> surfaceSnapshots;
    TimeValue snapshotTime = TIME_NegInfinity;
    bool snapshotsDirty = true;
    std::vector<SourceBoundsEntry> sourceBounds;
    bool loading;
    bool painting = false;
    bool singleMode = false;
    std::mt19937 rng;
    bool reapplyingScale = false;
    float cachedScaleMin = 80.0f;
    float cachedScaleMax = 120.0f;
    MPVRayGeometry* vrayGeom = nullptr;
    ULONG ownerHandle = 0;
    TimeValue particleUpdateTime = 0;
    MPaintCommandMode* paintCommandMode = nullptr;
    Mesh emptyMesh_;

protected:
    RefResult NotifyRefChanged(const Interval& changeInt, RefTargetHandle target, PartID& partId,
                               RefMessage message, BOOL propagate) override;

private:
    void StartPaintMode(PaintMode mode);
    // The tail of every add and erase while painting: the render copy is stale and dependents re-evaluate.
    void NotifyInstancesEdited();
    void DropRenderSnapshot();
    void UpdateCountLabel();
    float ReadFloat(ParamID id, TimeValue t, float fallback);
};

// Length of the largest extent of an instance's source box, widened for display; the scale is not applied.
float InstanceRadius(const InstanceRecord& record);

// The host's current time, or 0 without a host.
TimeValue CurrentTime();

// The smallest uniform scale an instance gets.
const float kSmallestScale = 0.001f;

// One generator output as a float in [0, 1) with 24 random bits.
float UnitFromDraw(uint32_t draw);
