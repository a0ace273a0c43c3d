/*
 * Manages the source nodes' render objects. acquireSourceObjects asks the render context for one
 * object per source node at a given time. releaseSourceObjects ends them and deletes those the
 * renderer does not share. updateSourceTransform derives each source's scale and shear without
 * rotation or position, cached per time value.
 */
#include "decompose_matrix.h"
#include "mp_render_instance.h"

namespace {

// Clears what createInstances builds per frame; a tmTime of negative infinity forces the next
// updateSourceTransform to recompute.
void ResetPerFrameState(SourceRenderRecord& source)
{
    source.firstInstance = nullptr;
    source.stretchTM = RowMatrix();
    source.extraTM = RowMatrix();
    source.tmTime = TIME_NegInfinity;
}

} // namespace

void MPRenderInstance::acquireSourceObjects(TimeValue t, VUtils::VRayRenderGlobalContext* context)
{
    if (!context) return;
    for (SourceRenderRecord& source : sourceRecords) {
        ResetPerFrameState(source);
        if (!source.node) continue;
        ObjectState state = source.node->EvalWorldState(t, TRUE);
        // Both are reset before the lookup, so the shared flag reads 0 unless the context writes
        // it.
        source.renderObject = nullptr;
        source.renderObjectShared = 0;
        source.renderObject = context->getRenderObject(&state, source.node, &source.renderObjectShared);
    }
}

void MPRenderInstance::releaseSourceObjects(VUtils::VRayCore* core)
{
    for (SourceRenderRecord& source : sourceRecords) {
        if (source.renderObject) {
            source.renderObject->renderEnd(core);
            if (source.renderObjectShared == 0) delete source.renderObject;
            source.renderObject = nullptr;
        }
        ResetPerFrameState(source);
    }
}

void MPRenderInstance::updateSourceTransform(SourceRenderRecord& source, TimeValue t)
{
    if (!source.node) {
        source.stretchTM = RowMatrix();
        source.extraTM = RowMatrix();
        return;
    }
    // Same time as the last computation: the cached stretch stands.
    if (source.tmTime == t) return;

    const Matrix3 nodeTM = source.node->GetNodeTM(t);
    float rows[9];
    for (int i = 0; i < 3; ++i) {
        const Point3 row = nodeTM.GetRow(i);
        rows[3 * i] = row.x;
        rows[3 * i + 1] = row.y;
        rows[3 * i + 2] = row.z;
    }
    float rotation[3], scale[3], shear[3];
    decomposeMatrix(rows, rotation, scale, shear);
    const float hxy = shear[0], hxz = shear[1], hyz = shear[2];

    RowMatrix stretch;
    // Lower triangular: row 1 is scale y times (shear xy, 1, 0) and row 2 is scale z times (shear
    // xz, shear yz, 1), with a zero translation row; scale (2,3,4) and no shear give diagonal 2,
    // 3, 4.
    const float stretchRows[3][3] = {{scale[0], 0.0f, 0.0f},
                                     {scale[1] * hxy, scale[1], 0.0f},
                                     {scale[2] * hxz, scale[2] * hyz, scale[2]}};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) stretch.m[i][j] = stretchRows[i][j];
    }
    source.stretchTM = stretch;
    source.tmTime = t;
    source.extraTM = RowMatrix();
}
