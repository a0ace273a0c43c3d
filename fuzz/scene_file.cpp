// The host's scene file reader as a whole, with the host's object classes and the scatter object's: a file either
// loads (and its post-load callbacks run) or is refused with SceneFileError.
#include "core/host_core.h"
#include "io/scene_file.h"
#include "plugin/class_desc.h"
#include "scene/object_classes.h"
#include "support/input_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    HostCore core;
    const std::string path = verdigo::fuzz::InputFile(data, size, ".vsc");
    try {
        verdigo::host::LoadScene(core, path, verdigo::host::SceneObjectFactory(&mpainterClassDesc));
    } catch (const verdigo::host::SceneFileError&) {
    }
    return 0;
}
