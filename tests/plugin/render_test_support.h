#pragma once
// Shared set-up of the render tests: a scatter object on a node, source mesh nodes, and one render's
// renderer-side state with four render threads.
#include <vrayshade.h>

#include "plugin_test_support.h"
#include "render/material_library.h"
#include "render/render_setup.h"
#include "scene/mesh_object.h"
#include "vray/mp_render_instance.h"
#include "vray/mp_vray_geometry.h"

namespace verdigo::test {

class RenderTest : public PluginTest {
protected:
    static const int kThreads = 4;

    void SetUp() override
    {
        PluginTest::SetUp();
        object = CreateObject();
        scatterNode = AddNode(L"Verdigo001", object);
    }

    // A mesh node with the given node transform, added as the scatter object's next source.
    HostNode* AddSource(const std::wstring& name, const Matrix3& nodeTM = Matrix3(1))
    {
        HostNode* node = AddNode(name, new HostMeshObject(Mesh()));
        node->SetNodeTM(nodeTM);
        object->sourceHandles.push_back(node->GetHandle());
        return node;
    }

    void AddPainted(const Point3& position, int source, float scale = 1.0f)
    {
        InstanceRecord record;
        record.tm = ScaleMatrix(Point3(scale, scale, scale)) * TransMatrix(position);
        record.sourceIndex = source;
        object->AddInstance(record);
    }

    MPVRayGeometry* Geometry()
    {
        return static_cast<MPVRayGeometry*>(
            static_cast<VUtils::VRenderObject*>(object->GetInterface(VRENDER_OBJECT_INTERFACE_ID)));
    }

    MPRenderInstance* NewInstance(int renderID = 7)
    {
        return static_cast<MPRenderInstance*>(Geometry()->newRenderInstance(scatterNode, &setup.core, renderID));
    }

    // Ends the render and hands the instance back, as the renderer does.
    void EndRender(MPRenderInstance* ri)
    {
        if (ri) ri->renderEnd(&setup.core);
        Geometry()->deleteRenderInstance(ri);
        Geometry()->renderEnd(&setup.core);
    }

    VerdigoToolObject* object = nullptr;
    HostNode* scatterNode = nullptr;
    RenderSetup setup{kThreads};
    MaterialLibrary materials;
};

inline HostMeshRenderInstance* HostInstance(VUtils::VRenderInstance* ri)
{
    return dynamic_cast<HostMeshRenderInstance*>(ri);
}

} // namespace verdigo::test
