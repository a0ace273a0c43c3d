#pragma once
// A copy of the scatter object's instances and resolved source nodes, taken once per render.
#include <max.h>
#include <vector>
#include <vrayrenderer.h>

#include "object/instance_record.h"

struct RenderSnapshot {
    std::vector<InstanceRecord> instances;
    // One per source handle, in handle order; null where the handle no longer resolves.
    std::vector<INode*> sources;
    TimeValue time = 0;
    bool valid = false;
    bool renderInstanceCreated = false;

    // Empty and invalid; the storage may stay for the next render.
    void clear();
    // Replaces the contents; an unusable argument leaves the snapshot empty and gives false.
    bool assign(const InstanceRecord* records, int count, INode* const* nodes, int nodeCount, TimeValue t,
                VUtils::VRayCore* vray);
};
