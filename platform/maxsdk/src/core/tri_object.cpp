/*
 * Bounds a triangle object's mesh vertices locally and creates new triangle objects.
 */
#include "triobj.h"

void TriObject::GetLocalBoundBox(TimeValue, INode*, ViewExp*, Box3& box)
{
    box.Init();
    for (int v = 0; v < mesh.getNumVerts(); ++v) box += mesh.verts[v];
}

TriObject* CreateNewTriObject()
{
    return new TriObject();
}
