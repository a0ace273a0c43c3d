/*
 * Registers the commands that render the scene over a run of frames and check what the render
 * produced. The registered lambdas share a RenderState. Its material library supplies set-material
 * and every render, and its last report is read by the expect commands and write-render-report.
 * Render computes the frame times and runs a RenderDriver with a progress callback. It fails the
 * line when render instances or objects outlive the render, and it adds a line of per-frame counts
 * to the summary.
 */
#include "commands/render_commands.h"

#include <iostream>
#include <limits>
#include <stdexcept>
#include <memory>

#include "commands/frame_counts.h"
#include "commands/object_commands.h"
#include "commands/output_files.h"
#include "commands/rendered_transforms.h"
#include "commands/scatter_data.h"
#include "render/render_driver.h"
#include "render/render_report.h"
#include "commands/summary_commands.h"
#include "script/expect.h"
#include "script/progress.h"
#include "script/script_error.h"

namespace verdigo::host {

namespace {

using script::Command;

const int kDefaultThreads = 4;
const int kDefaultFrameStep = 160;  // one frame at 30 frames per second
// The frames of one render and its shading threads are bounded (the report's memory is bounded on its own).
const script::IntRange kFrameRange{1, 1000};
const script::IntRange kThreadRange{1, 256};

// What the session's renders leave for later lines: the materials and the last render's report.
struct RenderState {
    MaterialLibrary materials;
    RenderReport lastReport;
};

// The frames' times, each of which must be a time the host can hold.
std::vector<TimeValue> FrameTimes(int start, int step, int frames)
{
    std::vector<TimeValue> times;
    for (int i = 0; i < frames; ++i) {
        // Computed in long long so a large start or step cannot overflow int before the range
        // check; start 0, step 160, frames 3 gives ticks 0, 160, 320.
        const long long time = static_cast<long long>(start) + static_cast<long long>(i) * step;
        if (time < std::numeric_limits<TimeValue>::min() || time > std::numeric_limits<TimeValue>::max()) {
            throw script::ScriptError("render: frame " + std::to_string(i) + " would lie at tick " +
                                      std::to_string(time) + ", beyond the host's time range");
        }
        times.push_back(static_cast<TimeValue>(time));
    }
    return times;
}

void Render(Session& session, RenderState& state, const Command& command)
{
    command.RequireArgCount(0);
    command.RejectUnknownNamed({"frames", "start", "step", "threads"});
    const int frames = command.NamedInt("frames", 1, kFrameRange);
    // Without start=, rendering begins at the core's current time, as set by the time command.
    const int start = command.NamedInt("start", session.Core().GetTime());
    // The step is not range-limited, so 0 renders every frame at one time and a negative step goes
    // backwards; FrameTimes still refuses ticks the host cannot hold.
    const int step = command.NamedInt("step", kDefaultFrameStep);
    const int threads = command.NamedInt("threads", kDefaultThreads, kThreadRange);
    const std::vector<TimeValue> times = FrameTimes(start, step, frames);
    RenderSetup setup(threads);
    RenderDriver driver(session.Core(), setup, state.materials);
    // Reports 0 of the total before the first frame so progress is shown even while that frame
    // renders.
    script::Progress("render", 0, times.size());
    try {
        // The report is replaced only when Render returns; if it throws, the previous render's
        // report stays for later lines.
        state.lastReport =
            driver.Render(times, [](size_t done, size_t total) { script::Progress("render", done, total); });
    } catch (const std::runtime_error& error) {
        throw script::ScriptError(std::string("render: ") + error.what());
    }
    const RenderReport& report = state.lastReport;
    // Checked after the report is stored, so a render that fails this check can still be written
    // out with write-render-report.
    if (report.renderInstancesLeft != 0 || report.renderObjectsLeft != 0) {
        throw script::ScriptError("render: " + std::to_string(report.renderInstancesLeft) + " render instances and " +
                                  std::to_string(report.renderObjectsLeft) + " render objects still alive at render end");
    }
    std::vector<std::size_t> counts;
    for (const FrameReport& frame : report.frames) counts.push_back(frame.instances.size());
    const std::string line = DescribeFrameCounts(counts);
    session.Summary().AddLine("rendered", line);
    std::cout << "rendered " << line << "\n";
}

// The frame's rendered instances: COUNT, or the count taken earlier under same-as=LABEL.
void ExpectRendered(Session& session, RenderState& state, const Command& command)
{
    command.RequireArgCount(1, 2);
    command.RejectUnknownNamed({"same-as"});
    // The equality is true when both are given or neither is, and either case is refused.
    if ((command.ArgCount() == 2) == command.HasNamed("same-as")) {
        throw script::ScriptError("expect-rendered: give either COUNT or same-as=LABEL");
    }
    const int frame = command.Int(0, "frame");
    const std::vector<FrameReport>& frames = state.lastReport.frames;
    if (frame < 0 || frame >= static_cast<int>(frames.size())) {
        throw script::ScriptError("the last render has no frame " + std::to_string(frame));
    }
    const FrameReport& report = frames[static_cast<size_t>(frame)];
    const long long expected = command.ArgCount() == 2 ? command.Int(1, "count")
                                                       : CountNamed(session, command.NamedText("same-as", ""));
    script::ExpectEqual(static_cast<long long>(report.instances.size()), expected,
                        "rendered instances of frame " + std::to_string(frame));
    // Checked after the count, so a count mismatch is reported first.
    if (report.shading.unanswered || report.shading.roundTripMismatches || report.shading.subInstanceMismatches) {
        throw script::ScriptError("the shading threads found wrong answers in frame " + std::to_string(frame));
    }
}

// Every rendered instance of every frame of the last render against the records of NODE's scatter object.
void ExpectRenderedTransforms(Session& session, const RenderState& state, const Command& command)
{
    command.RequireArgCount(1);
    INode& node = NodeNamed(session, command, 0);
    Object* object = node.GetObjectRef();
    if (!object) throw script::ScriptError(command.name + ": the node has no object");
    if (state.lastReport.frames.empty()) throw script::ScriptError(command.name + ": there is no render to check");
    // The records are read now, so changes made to the object after the render are compared
    // against that render.
    const ScatterData data = ReadScatterData(*object);
    // Stops at the first frame with problems and reports its first problem and how many instances
    // were wrong.
    for (size_t f = 0; f < state.lastReport.frames.size(); ++f) {
        const std::vector<std::string> problems =
            RenderedTransformProblems(state.lastReport.frames[f], node.GetHandle(), data, session.Core());
        if (!problems.empty()) {
            throw script::ScriptError(command.name + ": frame " + std::to_string(f) + ", " + problems.front() + " (" +
                                      std::to_string(problems.size()) + " instances wrong)");
        }
    }
}

} // namespace

void RegisterRenderCommands(script::CommandRegistry& registry, Session* session)
{
    auto state = std::make_shared<RenderState>();
    registry.Register("render", "render [frames=N] [start=TICKS] [step=TICKS] [threads=N]  (renders the scene)",
                      [session, state](const Command& c) { Render(*session, *state, c); });
    registry.Register("expect-rendered",
                      "expect-rendered FRAME COUNT | same-as=LABEL  (instances created in that frame)",
                      [session, state](const Command& c) { ExpectRendered(*session, *state, c); });
    registry.Register("expect-rendered-transforms",
                      "expect-rendered-transforms NODE  (every rendered instance is its record under its source's stretch)",
                      [session, state](const Command& c) { ExpectRenderedTransforms(*session, *state, c); });
    registry.Register("set-material", "set-material NODE MATERIAL", [session, state](const Command& c) {
        c.RequireArgCount(2);
        // The node is resolved before the material is fetched from the library.
        NodeNamed(*session, c, 0).SetMtl(state->materials.Material(c.Text(1, "material")));
    });
    registry.Register("write-render-report", "write-render-report FILE  (JSON, in the output folder)",
                      [session, state](const Command& c) {
                          c.RequireArgCount(1);
                          // The callback runs inside WriteOutputFile, so capturing by reference is
                          // enough, and it writes whatever report the last render left.
                          WriteOutputFile(*session, c, 0, [&](std::ostream& out) {
                              WriteRenderReport(state->lastReport, out);
                          });
                      });
}

} // namespace verdigo::host
