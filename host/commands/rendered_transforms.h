#pragma once
// Checks what the renderer was given for each painted instance against the scatter object's own records: the
// record's transform under its source node's scale and shear alone (the node's rotation and position drop out).
#include <string>
#include <vector>

#include "commands/scatter_data.h"
#include "core/host_core.h"
#include "render/render_driver.h"

namespace verdigo::host {

// One line per instance that the instancer of node `instancer` rendered in the frame and that does not match its
// record in `data`; empty when all match.
std::vector<std::string> RenderedTransformProblems(const FrameReport& frame, ULONG instancer, const ScatterData& data,
                                                   HostCore& core);

} // namespace verdigo::host
