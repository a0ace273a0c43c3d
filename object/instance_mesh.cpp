#include "verdigo_tool_object.h"

#include <climits>
#include <cstdint>
#include <memory>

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

void EmptyMesh(Mesh& mesh)
{
    mesh.setNumVerts(0, FALSE, TRUE);
    mesh.setNumFaces(0, FALSE, TRUE);
    mesh.setNumTVerts(0, FALSE);
    mesh.setNumTVFaces(0, FALSE, 0);
}

// False when the source offers a mesh and its conversion gives none: it could not make its mesh (out of memory), and
// a mesh built without it would pass for a whole one.
bool EvaluateSource(Interface* core, ULONG handle, TimeValue t, SourceMeshEntry& entry)
{
    INode* node = core ? core->GetINodeByHandle(handle) : nullptr;
    if (!node) return true;
    Object* object = node->EvalWorldState(t, TRUE).obj;
    if (!object || !object->CanConvertToType(triObjectClassID)) return true;
    auto* tri = static_cast<TriObject*>(object->ConvertToType(t, triObjectClassID));
    if (!tri) return false;
    entry.mesh = &tri->GetMesh();
    entry.ownedObject = tri != object ? tri : nullptr;
    entry.mesh->buildNormals();
    entry.numVerts = entry.mesh->getNumVerts();
    entry.numFaces = entry.mesh->getNumFaces();
    entry.numTVerts = entry.mesh->getNumTVerts();
    // Texture faces are copied one per face: a mesh whose texture faces do not cover its faces counts as unmapped.
    entry.hasMap = entry.numTVerts > 0 && entry.mesh->getNumTVFaces() > 0 &&
                   entry.mesh->getNumTVFaces() >= entry.numFaces;
    return true;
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
    std::unique_ptr<Mesh> mesh(new Mesh());
    return FillInstanceMesh(t, node, *mesh) ? mesh.release() : nullptr;
}

bool VerdigoToolObject::FillInstanceMesh(TimeValue t, INode* node, Mesh& mesh)
{
    // A source chain that leads back to this object (directly or through another scatter object) would
    // otherwise recurse without end; the nested build contributes nothing.
    if (buildingInstanceMesh || instances.empty() || sourceHandles.empty()) return true;
    BuildGuard guard(buildingInstanceMesh);

    Matrix3 toLocal(1);
    if (node) toLocal = Inverse(node->GetObjTMAfterWSM(t));

    Interface* core = GetCOREInterface();
    // The sources' conversions go however the build leaves, also when an allocation throws.
    std::vector<SourceMeshEntry> entries;
    struct Release {
        std::vector<SourceMeshEntry>& entries;
        ~Release() { ReleaseEntries(entries); }
    } release{entries};
    entries.reserve(sourceHandles.size());
    for (ULONG handle : sourceHandles) {
        entries.emplace_back();
        if (!EvaluateSource(core, handle, t, entries.back())) return false;
    }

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
    if (!countable || totalVerts == 0 || totalFaces == 0) return true;
    const bool sized = mesh.setNumVerts(static_cast<int>(totalVerts), FALSE, TRUE) &&
                       mesh.setNumFaces(static_cast<int>(totalFaces), FALSE, TRUE) &&
                       (!anyMap || (mesh.setNumTVerts(static_cast<int>(totalTVerts), FALSE) &&
                                    mesh.setNumTVFaces(static_cast<int>(totalFaces), FALSE, 0)));
    if (!sized) {
        EmptyMesh(mesh);
        return false;
    }

    int vOff = 0, fOff = 0, tvOff = 0;
    for (const InstanceRecord& record : instances) {
        const SourceMeshEntry* e = EntryOf(record, entries);
        if (!e) continue;
        CopyInstance(mesh, *e, record.tm * toLocal, anyMap, vOff, fOff, tvOff);
        vOff += e->numVerts;
        fOff += e->numFaces;
    }
    mesh.buildNormals();
    mesh.InvalidateGeomCache();
    return true;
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
    // Built in place: a copy would hold the whole mesh twice.
    TriObject* tri = CreateNewTriObject();
    bool made = false;
    try {
        made = FillInstanceMesh(t, node, tri->GetMesh());
    } catch (...) {
        tri->DeleteThis();
        throw;
    }
    if (made) return tri;
    tri->DeleteThis();
    return nullptr;
}
