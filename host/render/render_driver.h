#pragma once
// Renders the host scene as the renderer does: every object that offers a render object takes part; the
// render object makes one render instance per node that shows it, and each frame runs begin, compile,
// threaded shading queries and end.
#include <functional>
#include <string>
#include <vector>

#include "core/host_core.h"
#include "render/material_library.h"
#include "render/render_setup.h"
#include "render/report_budget.h"
#include "render/shading_phase.h"

struct RenderedInstance {
    int id = -1;
    std::string source;
    ULONG sourceHandle = 0;
    // The node of the object whose instancer made it; 0 for a node rendered as itself.
    ULONG instancerHandle = 0;
    std::string material;
    bool fromInstancer = false;
    float transform[4][3] = {};
};

struct FrameReport {
    TimeValue time = 0;
    std::vector<RenderedInstance> instances;
    ShadingSummary shading;
};

struct RenderReport {
    std::vector<FrameReport> frames;
    // Render instances and source render objects made during the render and not deleted by its end.
    int renderInstancesLeft = 0;
    int renderObjectsLeft = 0;
};

// Renders through the active viewport's camera, as a render of the active view does (the identity camera when
// there is no viewport).
class RenderDriver {
public:
    // The report of one render holds at most `reportLimitBytes`; a render that would exceed them throws
    // std::runtime_error with the reason, after ending what it began.
    RenderDriver(HostCore& core, RenderSetup& setup, const MaterialLibrary& materials,
                 size_t reportLimitBytes = kRenderReportLimitBytes);
    // Called after each frame with the number of frames done and the number asked for.
    using FrameDone = std::function<void(size_t done, size_t total)>;
    RenderReport Render(const std::vector<TimeValue>& frames, const FrameDone& frameDone = {});

private:
    // Throws std::runtime_error for an instance whose transform is not finite: the report never holds one.
    FrameReport DescribeFrame(TimeValue t, size_t frameIndex,
                              const std::vector<VUtils::VRenderInstance*>& renderInstances, ReportBudget& budget);

    HostCore& core_;
    RenderSetup& setup_;
    const MaterialLibrary& materials_;
    size_t reportLimitBytes_;
};
