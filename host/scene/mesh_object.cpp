#include "scene/mesh_object.h"

void HostMeshObject::GetLocalBoundBox(TimeValue, INode*, ViewExp*, Box3& box)
{
    box.Init();
    for (int v = 0; v < mesh_.getNumVerts(); ++v) box += mesh_.verts[v];
}

Object* HostMeshObject::ConvertToType(TimeValue, Class_ID type)
{
    if (!(type == triObjectClassID)) return nullptr;
    TriObject* tri = CreateNewTriObject();
    tri->mesh = mesh_;
    return tri;
}
