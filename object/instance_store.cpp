/*
 * Keeps the painted instance list and everything derived from it. That covers the spatial grid,
 * the union box instanceBounds with its boundsDirty flag, a per-slot cache of source bounds, the
 * count label and the render snapshot. AddInstance updates the grid and widens the bounds in
 * place. Erasing, removing or replacing a source and rescaling only mark the bounds dirty, and the
 * grid is either rebuilt or marked dirty. Each edit ends by notifying dependents, and the
 * source-slot edits also redraw the views. sourceIndex in every record must stay aligned with
 * sourceHandles.
 */
#include "verdigo_tool_object.h"

#include <algorithm>
#include <cmath>
#include <triobj.h>

#include "paint/mpainter_dlg_proc.h"
#include "plugin/param_block.h"
#include "vray/mp_vray_geometry.h"

namespace {

const uint32_t kScaleSeed = 0x4D503031;
const float kDefaultSpacing = 40.0f;
// Floor on the grid cell size, so a zero or negative spacing still gives a usable grid.
const float kSmallestGridCell = 0.01f;
const float kDefaultInstanceRadius = 10.0f;
const float kSmallestInstanceRadius = 0.1f;
// Instance radius is 0.6 of the box's largest extent: extents 10, 20 and 4 give 12.
const float kRadiusPerExtent = 0.6f;
// Rows shorter than this are left unnormalised rather than divided by near zero.
const float kShortestNormalisedRow = 1e-7f;
const float kThinnestSourceExtent = 0.001f;
const float kFallbackSourceHalfSize = 5.0f;

// Box of all mesh vertices; it stays empty for a mesh without vertices.
Box3 MeshVertexBox(const Mesh& mesh)
{
    Box3 box;
    for (int v = 0; v < mesh.getNumVerts(); ++v) box += mesh.verts[v];
    return box;
}

// Fails only when all three extents are at most 0.001, a point-sized box, which sends
// GetSourceBounds on to the mesh vertices.
bool HasThickness(const Box3& box)
{
    const Point3 extent = box.pmax - box.pmin;
    return extent.x > kThinnestSourceExtent || extent.y > kThinnestSourceExtent || extent.z > kThinnestSourceExtent;
}

} // namespace

// The top 24 bits of the draw, scaled by 2^-24 into [0, 1); the largest draw gives just under 1.
float UnitFromDraw(uint32_t draw)
{
    return static_cast<float>(draw >> 8) * (1.0f / 16777216.0f);
}

Point3 WireColorToPoint3(DWORD wireColor)
{
    return Point3(static_cast<float>(wireColor & 0xFF) / 255.0f, static_cast<float>((wireColor >> 8) & 0xFF) / 255.0f,
                  static_cast<float>((wireColor >> 16) & 0xFF) / 255.0f);
}

float InstanceRadius(const InstanceRecord& record)
{
    if (record.bounds.IsEmpty()) return kDefaultInstanceRadius;
    const Point3 extent = record.bounds.pmax - record.bounds.pmin;
    float largest = extent.y > extent.x ? extent.y : extent.x;
    if (extent.z > largest) largest = extent.z;
    const float radius = kRadiusPerExtent * largest;
    // Empty, non-finite or sub-0.1 radii all fall back to 10.
    return std::isfinite(radius) && radius >= kSmallestInstanceRadius ? radius : kDefaultInstanceRadius;
}

void VerdigoToolObject::DropRenderSnapshot()
{
    if (vrayGeom) vrayGeom->clearSnapshot();
}

void VerdigoToolObject::UpdateCountLabel()
{
    painterDlgProc.UpdateInstanceCount();
}

void VerdigoToolObject::NotifyInstancesEdited()
{
    DropRenderSnapshot();
    NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE, NOTIFY_ALL, TRUE);
}

// The argument is ignored; this also invalidates emptyMesh_'s cache and redraws the views at the
// current time.
void VerdigoToolObject::NotifyAndRedraw(bool)
{
    DropRenderSnapshot();
    emptyMesh_.InvalidateGeomCache();
    NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE, NOTIFY_ALL, TRUE);
    if (Interface* core = GetCOREInterface()) core->RedrawViews(core->GetTime(), REDRAW_NORMAL);
}

void VerdigoToolObject::AddInstance(InstanceRecord record)
{
    const size_t index = instances.size();
    instances.push_back(record);
    const Point3 position = record.tm.GetTrans();
    // grid.positions is grown to cover the new index, which is the record's position in instances.
    if (grid.positions.size() < index + 1) grid.positions.resize(index + 1);
    grid.positions[index] = position;
    grid.Insert(position, static_cast<int>(index));

    // Widening is only sound when the bounds are up to date. If they are dirty and this is the
    // first instance, the box is restarted empty and becomes valid again. Otherwise it stays dirty
    // for a later full recompute.
    bool widen = !boundsDirty;
    if (boundsDirty && index == 0) {
        instanceBounds.Init();
        boundsDirty = false;
        widen = true;
    }
    if (widen) {
        const float r = InstanceRadius(record);
        // Adds a cube of half-size r around the position.
        instanceBounds += position + Point3(r, r, r);
        instanceBounds += position - Point3(r, r, r);
    }
    UpdateCountLabel();
    NotifyInstancesEdited();
}

void VerdigoToolObject::EraseInstancesNear(Point3 centre, float radius)
{
    const float radiusSquared = radius * radius;
    const auto erased = std::remove_if(instances.begin(), instances.end(), [&](const InstanceRecord& record) {
        const Point3 d = record.tm.GetTrans() - centre;
        // Squared distances with a strict comparison: an instance exactly at the radius is kept.
        return d.x * d.x + d.y * d.y + d.z * d.z < radiusSquared;
    });
    // Nothing within the radius means no flags, label update or notification.
    if (erased == instances.end()) return;
    instances.erase(erased, instances.end());
    boundsDirty = true;
    gridDirty = true;
    UpdateCountLabel();
    NotifyInstancesEdited();
}

void VerdigoToolObject::RemoveSource(int slot)
{
    if (slot < 0 || slot >= static_cast<int>(sourceHandles.size())) return;
    instances.erase(std::remove_if(instances.begin(), instances.end(),
                                   [slot](const InstanceRecord& record) { return record.sourceIndex == slot; }),
                    instances.end());
    // Records of higher slots move down one, so that after removing slot 1 of three, slot 2
    // becomes slot 1 and still matches sourceHandles.
    for (InstanceRecord& record : instances) {
        if (record.sourceIndex > slot) --record.sourceIndex;
    }
    sourceHandles.erase(sourceHandles.begin() + slot);
    if (static_cast<int>(sourceBounds.size()) > slot) {
        sourceBounds.erase(sourceBounds.begin() + slot);
    } else {
        sourceBounds.clear();
    }
    boundsDirty = true;
    RebuildSpatialGrid();
    UpdateCountLabel();
    NotifyAndRedraw(true);
}

bool VerdigoToolObject::ReplaceSource(int slot, INode* node)
{
    if (slot < 0 || slot >= static_cast<int>(sourceHandles.size()) || !node) return false;
    // Refuses a node that holds this object, and a handle already used by another slot;
    // reassigning the same slot's own handle is allowed.
    if (node->GetObjectRef() == this) return false;
    const ULONG handle = node->GetHandle();
    for (size_t j = 0; j < sourceHandles.size(); ++j) {
        if (static_cast<int>(j) != slot && sourceHandles[j] == handle) return false;
    }
    sourceHandles[static_cast<size_t>(slot)] = handle;
    // The slot's cache is reset first, so GetSourceBounds measures the new node instead of
    // returning the old box.
    ResetSourceBounds(slot);
    const Box3 box = GetSourceBounds(slot, CurrentTime());
    const Point3 color = WireColorToPoint3(node->GetWireColor());
    for (InstanceRecord& record : instances) {
        if (record.sourceIndex != slot) continue;
        record.bounds = box;
        record.color = color;
    }
    boundsDirty = true;
    RebuildSpatialGrid();
    NotifyAndRedraw(true);
    return true;
}

void VerdigoToolObject::RebuildSpatialGrid()
{
    const float spacing = ReadFloat(pb_spacing, CurrentTime(), kDefaultSpacing);
    grid.Rebuild(instances, spacing > kSmallestGridCell ? spacing : kSmallestGridCell);
}

void VerdigoToolObject::ReapplyScaleRange(TimeValue t)
{
    if (instances.empty() || !pblock) return;
    float lo = 0.0f;
    float hi = 0.0f;
    GetScaleBounds(t, lo, hi);

    // A fixed seed gives instance k the k-th draw on every call, so a range change keeps relative sizes.
    std::mt19937 scaleRng(kScaleSeed);
    for (InstanceRecord& record : instances) {
        Point3 axes[3];
        // Each axis row is brought to unit length, stripping the old scale while keeping the
        // rotation.
        for (int row = 0; row < 3; ++row) {
            axes[row] = record.tm.GetRow(row);
            const float length = Length(axes[row]);
            if (length > kShortestNormalisedRow) {
                const float inverse = 1.0f / length;
                axes[row] = Point3(axes[row].x * inverse, axes[row].y * inverse, axes[row].z * inverse);
            }
        }
        // New scale lies between lo and hi from the k-th draw, and is never below kSmallestScale.
        float scale = lo + UnitFromDraw(scaleRng()) * (hi - lo);
        if (scale < kSmallestScale) scale = kSmallestScale;
        Matrix3 tm;
        tm.SetRow(0, axes[0] * scale);
        tm.SetRow(1, axes[1] * scale);
        tm.SetRow(2, axes[2] * scale);
        tm.SetRow(3, record.tm.GetTrans());
        tm.ClearIdentFlag(MAT_IDENT);
        record.tm = tm;
    }
    // Positions are unchanged, so only the bounds are marked dirty and the grid is left as it is.
    boundsDirty = true;
    NotifyAndRedraw(true);
}

void VerdigoToolObject::ResetSourceBounds(int slot)
{
    // A negative slot clears the cache for all slots.
    if (slot < 0) {
        sourceBounds.clear();
        return;
    }
    if (static_cast<int>(sourceBounds.size()) < slot + 1) sourceBounds.resize(static_cast<size_t>(slot) + 1);
    sourceBounds[static_cast<size_t>(slot)] = SourceBoundsEntry();
}

Box3 VerdigoToolObject::GetSourceBounds(int slot, TimeValue t)
{
    INode* node = nullptr;
    Interface* core = GetCOREInterface();
    if (slot >= 0 && slot < static_cast<int>(sourceHandles.size()) && core) {
        node = core->GetINodeByHandle(sourceHandles[static_cast<size_t>(slot)]);
    }
    if (node) {
        if (static_cast<int>(sourceBounds.size()) < slot + 1) sourceBounds.resize(static_cast<size_t>(slot) + 1);
        SourceBoundsEntry& entry = sourceBounds[static_cast<size_t>(slot)];
        // Cache hit only when the entry is valid, for the same node, and non-empty.
        if (entry.valid && entry.node == node && !entry.bounds.IsEmpty()) return entry.bounds;
        if (Object* object = node->EvalWorldState(t, TRUE).obj) {
            Box3 box;
            object->GetLocalBoundBox(t, node, nullptr, box);
            // The object's local bound box is used when it is non-empty and has thickness.
            // Otherwise the box of its converted mesh's vertices is used, and the converted copy
            // is deleted when it is a separate object.
            if (!box.IsEmpty() && HasThickness(box)) {
                entry = SourceBoundsEntry{node, box, true};
                return box;
            }
            if (object->CanConvertToType(triObjectClassID)) {
                if (Object* converted = object->ConvertToType(t, triObjectClassID)) {
                    const Box3 vertexBox = MeshVertexBox(static_cast<TriObject*>(converted)->GetMesh());
                    if (converted != object) converted->DeleteThis();
                    if (!vertexBox.IsEmpty()) {
                        entry = SourceBoundsEntry{node, vertexBox, true};
                        return vertexBox;
                    }
                }
            }
        }
    }
    // Fallback cube of half-size 5. It is cached as valid, so for the same node later calls keep
    // returning it until ResetSourceBounds clears the slot.
    const Box3 fallback(Point3(-kFallbackSourceHalfSize, -kFallbackSourceHalfSize, -kFallbackSourceHalfSize),
                        Point3(kFallbackSourceHalfSize, kFallbackSourceHalfSize, kFallbackSourceHalfSize));
    if (slot >= 0) {
        if (static_cast<int>(sourceBounds.size()) < slot + 1) sourceBounds.resize(static_cast<size_t>(slot) + 1);
        sourceBounds[static_cast<size_t>(slot)] = SourceBoundsEntry{node, fallback, true};
    }
    return fallback;
}
