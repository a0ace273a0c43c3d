#include "commands/instance_batch.h"

#include <utility>

namespace verdigo::host {

ScatterData& InstanceBatch::DataOf(Object& object)
{
    if (object_ == &object) return data_;
    Flush();
    data_ = ReadScatterData(object);
    object_ = &object;
    return data_;
}

void InstanceBatch::Flush()
{
    if (!object_) return;
    WriteScatterData(*std::exchange(object_, nullptr), data_);
    data_ = ScatterData();
}

} // namespace verdigo::host
