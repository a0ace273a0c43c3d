/*
 * Drives the scatter node's render instance through each render and frame. At frame begin it
 * deletes the previous frame's created instances and reacquires the source render objects, unless
 * the ones acquired at creation are still fresh. It then begins each source object, gives source
 * nodes a render ID if they lack one, recomputes its own transforms and creates one render
 * instance per painted instance. Frame end and render end end the sources, delete the created
 * instances, release the source objects and clear objectsFresh. The anonymous helpers turn host
 * matrices into the renderer's row transforms and pick the render context.
 */
#include "mp_render_instance.h"

namespace {

// The renderer's transform of a default RowMatrix, which is the identity with a zero offset.
VUtils::VRayTransform IdentityRows()
{
    return ToVRayTransform(RowMatrix());
}

// Copies the renderer's three axes into host rows 0-2 and its offset into row 3, dropping the w
// lane.
Matrix3 MatrixFromTransform(const VUtils::VRayTransform& tm)
{
    Matrix3 m;
    for (int i = 0; i < 3; ++i) m.SetRow(i, Point3(tm.axes[i].x, tm.axes[i].y, tm.axes[i].z));
    m.SetRow(3, Point3(tm.offs.x, tm.offs.y, tm.offs.z));
    return m;
}

// objectFromWorld for worldFromObject: the 3x3 inverse by cofactors in double, offset = -offs x inverse.
VUtils::VRayTransform InverseRows(const VUtils::VRayTransform& tm)
{
    double a[3][3];
    for (int i = 0; i < 3; ++i) {
        a[i][0] = tm.axes[i].x;
        a[i][1] = tm.axes[i].y;
        a[i][2] = tm.axes[i].z;
    }
    double inv[3][3];
    // Each inv[i][j] is the cofactor of a[j][i], so inv is the adjugate and dividing by det gives
    // the inverse; a uniform scale of 2 gives diagonal cofactors of 4 and det 8, so rows of 0.5.
    inv[0][0] = a[1][1] * a[2][2] - a[1][2] * a[2][1];
    inv[0][1] = a[0][2] * a[2][1] - a[0][1] * a[2][2];
    inv[0][2] = a[0][1] * a[1][2] - a[0][2] * a[1][1];
    inv[1][0] = a[1][2] * a[2][0] - a[1][0] * a[2][2];
    inv[1][1] = a[0][0] * a[2][2] - a[0][2] * a[2][0];
    inv[1][2] = a[0][2] * a[1][0] - a[0][0] * a[1][2];
    inv[2][0] = a[1][0] * a[2][1] - a[1][1] * a[2][0];
    inv[2][1] = a[0][1] * a[2][0] - a[0][0] * a[2][1];
    inv[2][2] = a[0][0] * a[1][1] - a[0][1] * a[1][0];
    // Determinant expanded along row 0, reusing the cofactors already stored in column 0 of inv.
    const double det = a[0][0] * inv[0][0] + a[0][1] * inv[1][0] + a[0][2] * inv[2][0];
    Point3 rows[3];
    for (int i = 0; i < 3; ++i) {
        rows[i] = Point3(static_cast<float>(inv[i][0] / det), static_cast<float>(inv[i][1] / det),
                         static_cast<float>(inv[i][2] / det));
    }
    const Point3 offs(tm.offs.x, tm.offs.y, tm.offs.z);
    // The offset is pushed through the inverse with points as row vectors and then negated, so
    // p*M*inverse gives p back; offset (3,0,0) under the scale of 2 gives an inverse offset of
    // (-1.5,0,0).
    const Point3 back = rows[0] * offs.x + rows[1] * offs.y + rows[2] * offs.z;
    VUtils::VRayTransform result;
    for (int i = 0; i < 3; ++i) result.axes[i] = ToVector4(rows[i]);
    result.offs = ToVector4(-back);
    return result;
}

// Tries the material editor's context (1) first when the core's sequence is a material-editor
// render, and the production one (0) otherwise, then falls back to 0 and then 1; returns null only
// when neither exists.
VUtils::VRayRenderGlobalContext* FrameRenderContext(VUtils::VRayCore* vray)
{
    const int preferred = vray && VUtils::isMaterialEditorRender(vray->sequenceData) ? 1 : 0;
    VUtils::VRayRenderGlobalContext* context = VUtils::getRenderGlobalContext2(preferred);
    if (!context) context = VUtils::getRenderGlobalContext2(0);
    if (!context) context = VUtils::getRenderGlobalContext2(1);
    return context;
}

} // namespace

// Copies the painted records and gives each source node a record with no render object;
// objectsFresh stays false until the geometry acquires objects right after construction.
MPRenderInstance::MPRenderInstance(VUtils::VRenderObject* owner, INode* instanceNode, VUtils::VRayCore* core,
                                   int id, const std::vector<InstanceRecord>& records,
                                   const std::vector<INode*>& sourceNodes)
    : instanceRecords(records)
{
    init(owner, instanceNode, core, id);
    sourceRecords.resize(sourceNodes.size());
    for (size_t i = 0; i < sourceNodes.size(); ++i) sourceRecords[i].node = sourceNodes[i];
    // Zero verts and faces: the instancer adds no triangles of its own, and frameBegin points mesh
    // at this empty mesh.
    emptyRenderMesh.setNumVerts(0, FALSE, TRUE);
    emptyRenderMesh.setNumFaces(0, FALSE, TRUE);
    objToWorldRows = IdentityRows();
    worldToObjRows = IdentityRows();
}

// Created instances and source render objects are gone by render end; nothing is left to hand back here.
MPRenderInstance::~MPRenderInstance() = default;

// Only the base render begin runs here; sources and created instances are begun per frame in
// frameBegin.
void MPRenderInstance::renderBegin(TimeValue t, VUtils::VRayCore* core)
{
    VUtils::VRenderInstance::renderBegin(t, core);
}

void MPRenderInstance::frameBegin(TimeValue t, VUtils::VRayCore* core)
{
    instanceFlags |= VUtils::RI_FRAME_ACTIVE;
    VUtils::VRenderInstance::frameBegin(t, core);
    // Last frame's created instances are ended and deleted before the source objects that made
    // them are released.
    deleteInstances(core);
    // Objects acquired at creation are kept for the first frame; otherwise last frame's objects
    // are dropped before reacquiring.
    if (!objectsFresh) releaseSourceObjects(core);
    mesh = &emptyRenderMesh;
    // Transforms are refreshed before instances are created, so the transform queries see this
    // frame's object matrices.
    updateFrameTransforms(t, core);

    VUtils::VRayRenderGlobalContext* context = FrameRenderContext(core);
    // objectsFresh is used up once: only the first frame after creation skips acquisition.
    if (objectsFresh) {
        objectsFresh = false;
    } else {
        acquireSourceObjects(t, context);
    }

    VUtils::VRaySequenceData* sequence = core ? core->sequenceData : nullptr;
    for (SourceRenderRecord& source : sourceRecords) {
        if (source.renderObject) {
            source.renderObject->renderBegin(t, core);
            source.renderObject->frameBegin(t, core);
        }
        // A source node whose render ID is 0 gets a new ID from the sequence, because the created
        // instances take the node's render ID.
        if (source.node && source.node->GetRenderID() == 0 && sequence && sequence->renderIDs) {
            source.node->SetRenderID(static_cast<WORD>(sequence->renderIDs->getNewRenderID()));
        }
    }
    // Runs last because it needs the source objects begun above and the node render IDs already
    // set.
    createInstances(t, core);
}

// Without a node, object-to-world is the identity; camToObj and objToCam change only when the core
// has a camera, and otherwise keep their last values.
void MPRenderInstance::updateFrameTransforms(TimeValue t, VUtils::VRayCore* core)
{
    objToWorld = node ? node->GetObjTMAfterWSM(t) : Matrix3(1);
    objToWorldRows = ToVRayTransform(ToRowMatrix(objToWorld));
    // Recomputed every frame in double precision; it serves getWorldToObjectTM and the
    // world-to-object queries.
    worldToObjRows = InverseRows(objToWorldRows);

    if (!core || !core->camera) return;
    const Matrix3 worldToCamera = MatrixFromTransform(core->camera->worldToCamera);
    const Matrix3 cameraToWorld = MatrixFromTransform(core->camera->cameraToWorld);
    camToObj = cameraToWorld * Inverse(objToWorld);
    objToCam = objToWorld * worldToCamera;
}

// Only the created instances compile; the instancer itself has no primitives.
void MPRenderInstance::compileGeometry(VUtils::VRayCore* core)
{
    for (InstanceRenderRecord& record : createdInstances) {
        if (record.renderInstance) record.renderInstance->compileGeometry(core);
    }
}

// Sources end their frame first, then the created instances are deleted, then the sources end
// their render and are released, so the next frame reacquires them.
void MPRenderInstance::frameEnd(VUtils::VRayCore* core)
{
    VUtils::VRenderInstance::frameEnd(core);
    for (SourceRenderRecord& source : sourceRecords) {
        if (source.renderObject) source.renderObject->frameEnd(core);
    }
    deleteInstances(core);
    releaseSourceObjects(core);
    objectsFresh = false;
}

// Repeats the frame-end cleanup so a render that stops mid-frame still frees everything; on state
// that is already empty both calls only reset the source records.
void MPRenderInstance::renderEnd(VUtils::VRayCore* core)
{
    VUtils::VRenderInstance::renderEnd(core);
    deleteInstances(core);
    releaseSourceObjects(core);
    objectsFresh = false;
}
