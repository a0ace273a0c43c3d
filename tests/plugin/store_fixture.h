#pragma once
// A scatter object on its own node, with helpers to make instance records and count what the node was told.
#include "plugin_test_support.h"
#include "scene/mesh_object.h"
#include "scene/primitives.h"

namespace verdigo::test {

class StoreTest : public PluginTest {
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        object = CreateObject();
        node = AddNode(L"Verdigo001", object);
    }

    static InstanceRecord InstanceAt(const Point3& position, int sourceIndex = 0)
    {
        InstanceRecord record;
        record.tm.SetTrans(position);
        record.sourceIndex = sourceIndex;
        record.bounds = Box3(Point3(-1, -1, -1), Point3(1, 1, 1));
        return record;
    }

    // A node holding a 2 x 4 x 3 box mesh, appended to the object's source list.
    HostNode* AddSource(const std::wstring& name, DWORD wireColor = 0x00808080)
    {
        HostNode* source = AddNode(name, new HostMeshObject(host::MakeBoxMesh(2.0f, 4.0f, 3.0f)));
        source->SetWireColor(wireColor);
        object->sourceHandles.push_back(source->GetHandle());
        return source;
    }

    size_t ChangeNotifications() const
    {
        size_t count = 0;
        for (const RecordedNotification& n : node->Notifications()) {
            if (n.message == REFMSG_CHANGE && n.partId == PART_ALL) ++count;
        }
        return count;
    }

    VerdigoToolObject* object = nullptr;
    HostNode* node = nullptr;
};

} // namespace verdigo::test
