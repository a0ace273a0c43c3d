// The scatter object's Load over arbitrary chunk bytes through the host's ILoad, then the post-load callback as the
// host runs it. Every instance it keeps has a finite transform, and what the object then saves must load back to
// exactly the same object: a second Load and callback followed by Save gives the same bytes.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/host_core.h"
#include "io/chunk_stream.h"
#include "object/verdigo_tool_object.h"
#include "plugin/class_desc.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Nodes with the small handles that the seed scenes use, so that some loaded handles resolve and others do not.
const int kSceneNodes = 6;

Bytes LoadThenSave(HostCore& core, Bytes bytes)
{
    auto* object = static_cast<VerdigoToolObject*>(mpainterClassDesc.Create(TRUE));
    core.AddNode(L"Loaded", object);
    verdigo::host::ChunkReader reader(std::move(bytes));
    object->Load(&reader);
    for (PostLoadCallback* callback : reader.TakeCallbacks()) callback->proc(&reader);
    for (const InstanceRecord& record : object->instances) {
        for (int row = 0; row < 4; ++row) {
            const Point3 p = record.tm.GetRow(row);
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) std::abort();
        }
    }
    verdigo::host::ChunkWriter writer;
    object->Save(&writer);
    return writer.TakeBytes();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    HostCore core;
    for (int k = 0; k < kSceneNodes; ++k) core.AddNode(L"Node", nullptr);
    const Bytes kept = LoadThenSave(core, Bytes(data, data + size));
    if (LoadThenSave(core, kept) != kept) std::abort();
    return 0;
}
