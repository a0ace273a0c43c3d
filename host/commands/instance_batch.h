#pragma once
// Consecutive add-source, add-surface and add-instance lines for one object. The host has no call that appends a
// source, a surface or an instance to an object: it hands the object its whole data, as a scene load does (see
// scatter_data.h). So the lines of a run append to one copy of the data, which goes to the object once, before any
// other line runs and when the run ends: a script of n such lines then costs the object one load, not n.
#include <max.h>

#include "commands/scatter_data.h"

namespace verdigo::host {

class InstanceBatch {
public:
    // The data of `object` to append to: read from the object when a batch for it starts, after any batch for
    // another object has gone to its own. `core` resolves the source handles the data holds.
    ScatterData& DataOf(Object& object, Interface& core);
    // Hands the data to the object, if a batch is open, and closes the batch.
    void Flush();

private:
    Object* object_ = nullptr;
    ScatterData data_;
    // The data read holds sources of deleted nodes. The object drops them, and their instances, as it loads: the line
    // after the one that read them must see the sources as that load leaves them, as it would if each line went to
    // the object alone. (A line reads no surfaces, so a deleted one may wait for the batch's own load.)
    bool dropsPending_ = false;
};

} // namespace verdigo::host
