/*
 * Gives a triangle-mesh scene object its bounds, its wireframe drawing, its conversion to a
 * TriObject and its storage. Storage is two chunks, one of vertices and one of faces, each opening
 * with a 32-bit count. Load takes chunks in whatever order they come and keeps the last of each
 * kind. It rejects non-finite vertices and counts larger than the chunk can hold. Only after all
 * chunks does it check each face against the final vertex count, so a mesh it accepts never
 * indexes past its vertex array.
 */
#include "scene/mesh_object.h"

#include <gfx.h>
#include <ioapi.h>
#include <viewexp.h>

#include "core/wire_color.h"
#include "scene/finite_point.h"
#include "scene/mesh_room.h"

void HostMeshObject::GetLocalBoundBox(TimeValue, INode*, ViewExp*, Box3& box)
{
    // Init leaves the box empty, so a mesh with no vertices reports an empty box.
    box.Init();
    for (int v = 0; v < mesh_.getNumVerts(); ++v) box += mesh_.verts[v];
}

int HostMeshObject::Display(TimeValue t, INode* node, ViewExp* vpt, int)
{
    // Without a node, a viewport or a live viewport, nothing is drawn and 0 is returned.
    GraphicsWindow* gw = node && vpt && vpt->IsAlive() ? vpt->getGW() : nullptr;
    if (!gw) return 0;
    const Point3 color = node->Selected() ? Point3(1.0f, 1.0f, 1.0f) : WireColorToRgb(node->GetWireColor());
    gw->setTransform(node->GetObjectTM(t));
    gw->setColor(LINE_COLOR, color);
    for (int f = 0; f < mesh_.getNumFaces(); ++f) {
        Point3 corners[3];
        for (int k = 0; k < 3; ++k) {
            const DWORD v = mesh_.faces[f].v[k];
            // A corner naming a vertex past the end is drawn at the origin instead of reading
            // outside verts.
            corners[k] = v < static_cast<DWORD>(mesh_.getNumVerts()) ? mesh_.verts[v] : Point3();
        }
        gw->polyline(3, corners, nullptr, TRUE, nullptr);
    }
    return 0;
}

bool IsHostObject(Object* object)
{
    // A null object is not a host object, and only the mesh and helper classes count.
    if (!object) return false;
    const Class_ID id = object->ClassID();
    return id == HOST_MESH_OBJECT_CLASS_ID || id == HOST_HELPER_OBJECT_CLASS_ID;
}

Object* HostMeshObject::ConvertToType(TimeValue, Class_ID type)
{
    // Only TriObject conversion is offered, matching CanConvertToType; any other class gets null.
    if (!(type == triObjectClassID)) return nullptr;
    TriObject* tri = CreateNewTriObject();
    tri->mesh = mesh_;
    return tri;
}

namespace {

const WORD kVertsChunk = 0x0100;
const WORD kFacesChunk = 0x0110;

void WriteCount(ISave* isave, int count)
{
    // The count is stored as 32 bits whatever the width of int, the form ReadCount reads back.
    const uint32_t stored = static_cast<uint32_t>(count);
    ULONG written = 0;
    isave->Write(&stored, sizeof stored, &written);
}

// The stored count, or -1 when it is unreadable or more than the chunk's bytes can hold.
int ReadCount(ILoad* iload, size_t entryBytes)
{
    uint32_t count = 0;
    ULONG read = 0;
    if (iload->Read(&count, sizeof count, &read) != IO_OK) return -1;
    // The room is how many entries fit after the count: a 40-byte vertex chunk of 12-byte points
    // holds (40-4)/12 = 3, so a stored count of 4 fails.
    const ULONGLONG room = (iload->CurChunkLength() - sizeof count) / entryBytes;
    return count <= room ? static_cast<int>(count) : -1;
}

} // namespace

IOResult HostMeshObject::Save(ISave* isave)
{
    ULONG written = 0;
    isave->BeginChunk(kVertsChunk);
    WriteCount(isave, mesh_.getNumVerts());
    // Each vertex is written as its raw Point3 bytes, the size Load reads back.
    for (int v = 0; v < mesh_.getNumVerts(); ++v) isave->Write(&mesh_.verts[v], sizeof(Point3), &written);
    isave->EndChunk();
    isave->BeginChunk(kFacesChunk);
    WriteCount(isave, mesh_.getNumFaces());
    for (int f = 0; f < mesh_.getNumFaces(); ++f) isave->Write(mesh_.faces[f].v, 3 * sizeof(DWORD), &written);
    isave->EndChunk();
    return IO_OK;
}

IOResult HostMeshObject::Load(ILoad* iload)
{
    ULONG read = 0;
    while (iload->OpenChunk() == IO_OK) {
        if (iload->CurChunkID() == kVertsChunk) {
            const int count = ReadCount(iload, sizeof(Point3));
            // A bad count stops the load before any room is made, so a header cannot ask for more
            // entries than its chunk's bytes hold.
            if (count < 0) return IO_ERROR;
            verdigo::host::RequireMeshRoom(mesh_.setNumVerts(count));
            for (int v = 0; v < count; ++v) {
                iload->Read(&mesh_.verts[v], sizeof(Point3), &read);
                // The first non-finite coordinate fails the whole load.
                if (!verdigo::host::IsFinitePoint(mesh_.verts[v])) return IO_ERROR;
            }
        } else if (iload->CurChunkID() == kFacesChunk) {
            const int count = ReadCount(iload, 3 * sizeof(DWORD));
            if (count < 0) return IO_ERROR;
            verdigo::host::RequireMeshRoom(mesh_.setNumFaces(count));
            for (int f = 0; f < count; ++f) {
                DWORD v[3] = {};
                iload->Read(v, sizeof v, &read);
                mesh_.faces[f].setVerts(v[0], v[1], v[2]);
            }
        }
        // Chunks with other ids are closed unread, so unknown data is skipped.
        iload->CloseChunk();
    }
    // Checked against the vertices the mesh ends with: a vertex chunk may come again after the faces.
    const auto vertexCount = static_cast<DWORD>(mesh_.getNumVerts());
    for (int f = 0; f < mesh_.getNumFaces(); ++f) {
        const DWORD* v = mesh_.faces[f].v;
        if (v[0] >= vertexCount || v[1] >= vertexCount || v[2] >= vertexCount) return IO_ERROR;
    }
    // The cached geometry is dropped so nothing derived from the earlier vertices is reused.
    mesh_.InvalidateGeomCache();
    return IO_OK;
}
