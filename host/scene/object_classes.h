#pragma once
// The object classes a scene file may hold: the host's own and the loaded module's.
#include "io/scene_file.h"

namespace verdigo::host {

// Host mesh and helper objects, and objects of `pluginClass` (created for loading).
ObjectFactory SceneObjectFactory(ClassDesc* pluginClass);

} // namespace verdigo::host
