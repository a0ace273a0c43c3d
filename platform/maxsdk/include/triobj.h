#pragma once
// The host's triangle-mesh object: what other objects convert to when a consumer needs a mesh.
#include "object.h"

class TriObject : public GeomObject {
public:
    Class_ID ClassID() override { return triObjectClassID; }
    int CanConvertToType(Class_ID type) override { return type == triObjectClassID; }
    Object* ConvertToType(TimeValue, Class_ID type) override { return type == triObjectClassID ? this : nullptr; }
    void GetLocalBoundBox(TimeValue, INode*, ViewExp*, Box3& box) override;
    Mesh& GetMesh() { return mesh; }

    Mesh mesh;
};

// A new, empty triangle object owned by the caller (released with DeleteThis).
TriObject* CreateNewTriObject();
