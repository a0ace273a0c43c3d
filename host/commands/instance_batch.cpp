/*
 * Holds one object's scatter data across a run of lines: it is read once and written back once. It
 * is read again when the object changes, or when the last read held sources of deleted nodes.
 */
#include "commands/instance_batch.h"

#include <algorithm>
#include <utility>

namespace verdigo::host {

namespace {

bool HoldsDeletedNodes(const std::vector<uint32_t>& handles, Interface& core)
{
    return std::any_of(handles.begin(), handles.end(),
                       [&core](uint32_t handle) { return core.GetINodeByHandle(handle) == nullptr; });
}

} // namespace

ScatterData& InstanceBatch::DataOf(Object& object, Interface& core)
{
    if (object_ == &object && !dropsPending_) return data_;
    Flush();
    data_ = ReadScatterData(object);
    object_ = &object;
    dropsPending_ = HoldsDeletedNodes(data_.sources, core);
    return data_;
}

void InstanceBatch::Flush()
{
    if (!object_) return;
    // std::exchange clears object_ before the write, so a second Flush does nothing.
    WriteScatterData(*std::exchange(object_, nullptr), data_);
    data_ = ScatterData();
    dropsPending_ = false;
}

} // namespace verdigo::host
