/*
 * Supplies the factory that turns a stored superclass and class ID into a new object, trying the
 * host's mesh and helper classes by class ID alone.
 */
#include "scene/object_classes.h"

#include "scene/mesh_object.h"

namespace verdigo::host {

ObjectFactory SceneObjectFactory(ClassDesc* pluginClass)
{
    return [pluginClass](SClass_ID superClass, Class_ID classId) -> Object* {
        if (classId == HOST_MESH_OBJECT_CLASS_ID) return new HostMeshObject();
        if (classId == HOST_HELPER_OBJECT_CLASS_ID) return new HostHelperObject();
        // The module's class must match both IDs; a null pluginClass matches nothing, so any other
        // class yields null.
        if (pluginClass && pluginClass->ClassID() == classId && pluginClass->SuperClassID() == superClass) {
            return static_cast<Object*>(pluginClass->Create(TRUE));
        }
        return nullptr;
    };
}

} // namespace verdigo::host
