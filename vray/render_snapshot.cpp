/*
 * Fills and empties the per-render snapshot; assign clears first, so a rejected call leaves it
 * invalid instead of holding the previous render's data.
 */
#include "render_snapshot.h"

void RenderSnapshot::clear()
{
    instances.clear();
    sources.clear();
    time = 0;
    valid = false;
    renderInstanceCreated = false;
}

bool RenderSnapshot::assign(const InstanceRecord* records, int count, INode* const* nodes, int nodeCount, TimeValue t,
                            VUtils::VRayCore* vray)
{
    clear();
    // The vray pointer is only checked for null here, never stored.
    if (!records || count < 1 || !nodes || nodeCount < 1 || !vray) return false;
    instances.assign(records, records + count);
    sources.assign(nodes, nodes + nodeCount);
    time = t;
    valid = true;
    renderInstanceCreated = false;
    return true;
}
