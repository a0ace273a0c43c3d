#include "verdigo_tool_object.h"

#include <climits>
#include <cstdint>

namespace {

// One source slot's mesh for the length of one build; empty when the slot's source is not usable.
struct SourceMeshEntry {
    Mesh* mesh = nullptr;
    TriObject* ownedObject = nullptr;
    int numVerts = 0;
    int numFaces = 0;
    int numTVerts = 0;
    uint8_t hasMap = 0;
};

// Clears a flag when the build leaves, however it leaves.
class BuildGuard {
public:
    explicit BuildGuard(bool& flag) : flag_(flag) { flag_ = true; }
    ~BuildGuard() { flag_ = false; }

private:
    bool& flag_;
};

Mesh* EmptyMesh(Mesh* mesh)
{
    mesh->setNumVerts(0, FALSE, TRUE);
    mesh->setNumFaces(0, FALSE, TRUE);
    return mesh;
}

SourceMeshEntry EvaluateSource(Interface* core, ULONG handle, TimeValue t)
{
    SourceMeshEntry entry;
    INode* node = core ? core->GetINodeByHandle(handle) : nullptr;
    if (!node) return entry;
    Object* object = node->EvalWorldState(t, TRUE).obj;
    if (!object || !object->CanConvertToType(triObjectClassID)) return entry;
    auto* tri = static_cast<TriObject*>(object->ConvertToType(t, triObjectClassID));
    if (!tri) return entry;
    tri->GetMesh().buildNormals();
    entry.mesh = &tri->GetMesh();
    entry.ownedObject = tri != object ? tri : nullptr;
    entry.numVerts = entry.mesh->getNumVerts();
    entry.numFaces = entry.mesh->getNumFaces();
    entry.numTVerts = entry.mesh->getNumTVerts();
    // Texture faces are copied one per face: a mesh whose texture faces do not cover its faces counts as unmapped.
    entry.hasMap = entry.numTVerts > 0 && entry.mesh->getNumTVFaces() > 0 &&
                   entry.mesh->getNumTVFaces() >= entry.numFaces;
    return entry;
}

void ReleaseEntries(std::vector<SourceMeshEntry>& entries)
{
    for (SourceMeshEntry& entry : entries) {
        if (entry.ownedObject) entry.ownedObject->DeleteThis();
        entry.ownedObject = nullptr;
    }
}

// The entry an instance copies, or null when it contributes nothing.
const SourceMeshEntry* EntryOf(const InstanceRecord& record, const std::vector<SourceMeshEntry>& entries)
{
    const int s = record.sourceIndex;
    if (s < 0 || s >= static_cast<int>(entries.size())) return nullptr;
    const SourceMeshEntry& entry = entries[static_cast<size_t>(s)];
    return entry.mesh ? &entry : nullptr;
}

void CopyInstance(Mesh& out, const SourceMeshEntry& e, const Matrix3& m, bool anyMap, int vOff, int fOff, int& tvOff)
{
    const Mesh& src = *e.mesh;
    for (int k = 0; k < e.numVerts; ++k) out.verts[vOff + k] = src.verts[k] * m;
    for (int j = 0; j < e.numFaces; ++j) {
        const Face& from = src.faces[j];
        Face& to = out.faces[fOff + j];
        to.setVerts(from.v[0] + vOff, from.v[1] + vOff, from.v[2] + vOff);
        to.setEdgeVisFlags(from.flags & EDGE_A, from.flags & EDGE_B, from.flags & EDGE_C);
        to.setSmGroup(from.smGroup);
        to.setMatID(from.getMatID());
    }
    if (!anyMap) return;
    if (e.hasMap) {
        for (int k = 0; k < e.numTVerts; ++k) out.tVerts[tvOff + k] = src.tVerts[k];
        for (int j = 0; j < e.numFaces; ++j) {
            const TVFace& from = src.tvFace[j];
            out.tvFace[fOff + j].setTVerts(from.t[0] + tvOff, from.t[1] + tvOff, from.t[2] + tvOff);
        }
        tvOff += e.numTVerts;
    } else {
        for (int j = 0; j < e.numFaces; ++j) out.tvFace[fOff + j].setTVerts(0, 0, 0);
    }
}

} // namespace

Mesh* VerdigoToolObject::BuildInstanceMesh(TimeValue t, INode* node, BOOL& needDelete)
{
    needDelete = TRUE;
    Mesh* mesh = new Mesh();
    // A source chain that leads back to this object (directly or through another scatter object) would
    // otherwise recurse without end; the nested build contributes nothing.
    if (buildingInstanceMesh || instances.empty() || sourceHandles.empty()) return EmptyMesh(mesh);
    BuildGuard guard(buildingInstanceMesh);

    Matrix3 toLocal(1);
    if (node) toLocal = Inverse(node->GetObjTMAfterWSM(t));

    Interface* core = GetCOREInterface();
    std::vector<SourceMeshEntry> entries;
    entries.reserve(sourceHandles.size());
    for (ULONG handle : sourceHandles) entries.push_back(EvaluateSource(core, handle, t));

    // The totals are summed wide: copies beyond what a mesh can count give the empty mesh, not a wrapped size.
    int64_t totalVerts = 0, totalFaces = 0, totalTVerts = 0;
    bool anyMap = false;
    for (const InstanceRecord& record : instances) {
        const SourceMeshEntry* e = EntryOf(record, entries);
        if (!e) continue;
        totalVerts += e->numVerts;
        totalFaces += e->numFaces;
        totalTVerts += e->numTVerts;
        anyMap = anyMap || e->hasMap;
    }
    const bool countable = totalVerts <= INT_MAX && totalFaces <= INT_MAX && totalTVerts <= INT_MAX;
    const bool sized = countable && totalVerts > 0 && totalFaces > 0 &&
                       mesh->setNumVerts(static_cast<int>(totalVerts), FALSE, TRUE) &&
                       mesh->setNumFaces(static_cast<int>(totalFaces), FALSE, TRUE) &&
                       (!anyMap || (mesh->setNumTVerts(static_cast<int>(totalTVerts), FALSE) &&
                                    mesh->setNumTVFaces(static_cast<int>(totalFaces), FALSE, 0)));
    if (!sized) {
        ReleaseEntries(entries);
        mesh->setNumTVerts(0, FALSE);
        mesh->setNumTVFaces(0, FALSE, 0);
        return EmptyMesh(mesh);
    }

    int vOff = 0, fOff = 0, tvOff = 0;
    for (const InstanceRecord& record : instances) {
        const SourceMeshEntry* e = EntryOf(record, entries);
        if (!e) continue;
        CopyInstance(*mesh, *e, record.tm * toLocal, anyMap, vOff, fOff, tvOff);
        vOff += e->numVerts;
        fOff += e->numFaces;
    }
    mesh->buildNormals();
    mesh->InvalidateGeomCache();
    ReleaseEntries(entries);
    return mesh;
}

Mesh* VerdigoToolObject::GetRenderMesh(TimeValue t, INode* inode, View&, BOOL& needDelete)
{
    return BuildInstanceMesh(t, inode, needDelete);
}

int VerdigoToolObject::CanConvertToType(Class_ID obtype)
{
    return obtype == triObjectClassID || obtype == defObjectClassID ? TRUE : FALSE;
}

Object* VerdigoToolObject::ConvertToType(TimeValue t, Class_ID obtype)
{
    if (!(obtype == triObjectClassID || obtype == defObjectClassID)) return nullptr;
    INode* node = FindOwnerNode();
    BOOL needDelete = FALSE;
    Mesh* mesh = BuildInstanceMesh(t, node, needDelete);
    TriObject* tri = CreateNewTriObject();
    // Any mesh with a vertex is handed over whole, down to one vertex under one degenerate face.
    if (mesh && mesh->getNumVerts() >= 1) tri->GetMesh() = *mesh;
    if (needDelete) delete mesh;
    return tri;
}
