#pragma once
// A scene object holding a triangle mesh: what the host's primitives and imported OBJ files evaluate to.
#include <triobj.h>

#define HOST_MESH_OBJECT_CLASS_ID Class_ID(0x7E5A0001, 0x00000001)

class HostMeshObject : public GeomObject {
public:
    HostMeshObject() = default;
    explicit HostMeshObject(Mesh mesh) : mesh_(std::move(mesh)) {}
    Class_ID ClassID() override { return HOST_MESH_OBJECT_CLASS_ID; }
    const MCHAR* GetObjectName() override { return _M("Mesh"); }
    void GetLocalBoundBox(TimeValue t, INode* node, ViewExp* vpt, Box3& box) override;
    // Every triangle's outline in the node's wire colour (white while selected).
    int Display(TimeValue t, INode* node, ViewExp* vpt, int flags) override;
    int CanConvertToType(Class_ID type) override { return type == triObjectClassID; }
    // A new TriObject with a copy of the mesh: the caller deletes it.
    Object* ConvertToType(TimeValue t, Class_ID type) override;
    // An edit of the mesh is announced to the nodes (NotifyDependents with REFMSG_CHANGE): viewports keep the
    // picture of host objects until their nodes hear of a change.
    Mesh& GetMesh() { return mesh_; }
    // Vertices and faces; a face naming a vertex the mesh does not end with, or a vertex that is not finite, fails
    // the load.
    IOResult Save(ISave* isave) override;
    IOResult Load(ILoad* iload) override;

private:
    Mesh mesh_;
};

// An object with no geometry: it converts to no mesh (a light, a helper, a camera in the real host).
#define HOST_HELPER_OBJECT_CLASS_ID Class_ID(0x7E5A0002, 0x00000001)

class HostHelperObject : public Object {
public:
    SClass_ID SuperClassID() override { return HELPER_CLASS_ID; }
    Class_ID ClassID() override { return HOST_HELPER_OBJECT_CLASS_ID; }
    const MCHAR* GetObjectName() override { return _M("Point"); }
};

// Whether the object is of the host's own classes, whose picture follows from its node and from the changes it
// announces alone; an object of any other class (a plug-in's) may show differently on every redraw.
bool IsHostObject(Object* object);
