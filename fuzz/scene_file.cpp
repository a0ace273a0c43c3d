// The host's scene file reader as a whole, with the host's object classes and the scatter object's: a file either
// loads (and its post-load callbacks run) or is refused with SceneFileError. What loads, with one node added, saves;
// that save loads, and saving it again gives the same bytes.
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "core/host_core.h"
#include "io/scene_file.h"
#include "plugin/class_desc.h"
#include "scene/object_classes.h"
#include "support/input_file.h"

namespace {

std::string FileText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = verdigo::fuzz::InputFile(data, size, ".vsc");
    const verdigo::host::ObjectFactory factory = verdigo::host::SceneObjectFactory(&mpainterClassDesc);
    const std::string saved = path + ".saved.vsc";
    const std::string again = path + ".again.vsc";
    {
        HostCore core;
        try {
            verdigo::host::LoadScene(core, path, factory);
        } catch (const verdigo::host::SceneFileError&) {
            return 0;
        }
        try {
            core.AddNode(L"Added", nullptr);
        } catch (const NodeHandlesExhausted&) {
            // A scene holding the last handle takes no node more; it still saves.
        }
        verdigo::host::SaveSceneFile(core, saved);
    }
    {
        HostCore core;
        try {
            verdigo::host::LoadScene(core, saved, factory);
        } catch (const verdigo::host::SceneFileError&) {
            std::abort();   // the host saved a file it cannot load
        }
        verdigo::host::SaveSceneFile(core, again);
    }
    if (FileText(saved) != FileText(again)) std::abort();
    std::remove(saved.c_str());
    std::remove(again.c_str());
    return 0;
}
