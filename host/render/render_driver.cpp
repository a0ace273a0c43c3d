/*
 * Drives one render over a list of frames: it collects the objects that offer a render object,
 * begins each, creates one render instance per node, then for each frame calls frameBegin,
 * compileGeometry, DescribeFrame and frameEnd. EndRender ends and deletes the instances and then
 * ends their objects, both after the last frame and when a frame fails. The report records each
 * frame's instances and shading, and how many render instances and host mesh objects are still
 * alive that were not alive before.
 */
#include "render/render_driver.h"

#include <exception>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>

#include "core/narrow_text.h"
#include "render/mesh_render_object.h"
#include "scene/finite_point.h"
#include "viewport/host_viewport.h"

namespace {

// One render object with the nodes that show it and the render instances created for those nodes.
struct Participant {
    VUtils::VRenderObject* renderObject = nullptr;
    std::vector<INode*> nodes;
    std::vector<VUtils::VRenderInstance*> instances;
};

// Every object that offers a render object, with the nodes that show it, in node-handle order.
std::vector<Participant> CollectParticipants(HostCore& core)
{
    std::vector<Participant> participants;
    // Maps each render object to its slot, so nodes that share one object share one participant;
    // for example, nodes 3 and 5 with one object give a single participant with two nodes.
    std::map<VUtils::VRenderObject*, size_t> index;
    for (const auto& [handle, node] : core.Nodes()) {
        Object* object = node->GetObjectRef();
        void* answer = object ? object->GetInterface(VUtils::VRENDER_OBJECT_ID) : nullptr;
        if (!answer) continue;
        auto* renderObject = static_cast<VUtils::VRenderObject*>(answer);
        auto found = index.find(renderObject);
        if (found == index.end()) {
            found = index.emplace(renderObject, participants.size()).first;
            participants.push_back(Participant{renderObject, {}, {}});
        }
        participants[found->second].nodes.push_back(node.get());
    }
    return participants;
}

// The active viewport's world-to-camera transform: its camera mapping is affine, so the images of the origin
// and the unit points give its rows.
Matrix3 ActiveWorldToCamera(HostCore& core)
{
    const verdigo::host::HostViewport* viewport = core.Viewports().Active();
    // With no active viewport, the camera is the identity.
    if (!viewport) return Matrix3(1);
    const verdigo::host::ViewProjection view(viewport->GetCamera());
    const Point3 origin = view.ToCamera(Point3(0.0f, 0.0f, 0.0f));
    Matrix3 worldToCamera(1);
    const Point3 units[3] = {Point3(1.0f, 0.0f, 0.0f), Point3(0.0f, 1.0f, 0.0f), Point3(0.0f, 0.0f, 1.0f)};
    // For example, if the origin maps to o and (1,0,0) maps to a, row 0 is a minus o.
    for (int i = 0; i < 3; ++i) worldToCamera.SetRow(i, view.ToCamera(units[i]) - origin);
    worldToCamera.SetRow(3, origin);
    return worldToCamera;
}

// The failure of an instance whose transform no float holds, named by the object whose render instance made it.
std::string TransformBeyondTheFloatRange(const VUtils::VRenderInstance& ri, const HostMeshRenderInstance& sub,
                                         size_t frameIndex)
{
    return "frame " + std::to_string(frameIndex) + ": " +
           verdigo::host::InstanceBeyondTheFloatRange(
               sub.instanceID, ri.node ? verdigo::host::Narrow(ri.node->GetName()) : std::string(), "a transform");
}

void EndRender(std::vector<Participant>& participants, VUtils::VRayCore* vray)
{
    // Each participant's instances are ended and deleted before its render object's renderEnd.
    for (Participant& p : participants) {
        for (VUtils::VRenderInstance* ri : p.instances) {
            ri->renderEnd(vray);
            p.renderObject->deleteRenderInstance(ri);
        }
        p.renderObject->renderEnd(vray);
    }
}

} // namespace

RenderDriver::RenderDriver(HostCore& core, RenderSetup& setup, const MaterialLibrary& materials,
                           size_t reportLimitBytes)
    : core_(core), setup_(setup), materials_(materials), reportLimitBytes_(reportLimitBytes)
{
}

RenderReport RenderDriver::Render(const std::vector<TimeValue>& frames, const FrameDone& frameDone)
{
    RenderReport report;
    ReportBudget budget(reportLimitBytes_, frames.size());
    VUtils::VRayCore* vray = &setup_.core;
    // With no frames, the render begins at the core's current time and the frame loop does
    // nothing.
    const TimeValue start = frames.empty() ? core_.GetTime() : frames.front();
    setup_.context.time = start;
    setup_.SetCamera(ActiveWorldToCamera(core_));
    const int instancesBefore = VUtils::VRenderInstance::liveCount();
    // Objects the context keeps are subtracted, here and at the end, so they are not counted as
    // left over.
    const int objectsBefore = HostMeshRenderObject::LiveCount() - setup_.context.KeptCount();

    std::vector<Participant> participants = CollectParticipants(core_);
    std::vector<VUtils::VRenderInstance*> all;
    // Every object begins before any instance is created.
    for (Participant& p : participants) p.renderObject->renderBegin(start, vray);
    for (Participant& p : participants) {
        for (INode* node : p.nodes) {
            VUtils::VRenderInstance* ri = p.renderObject->newRenderInstance(node, vray, node->GetRenderID());
            // A null instance is skipped, so it is never begun or ended.
            if (!ri) continue;
            ri->renderBegin(start, vray);
            p.instances.push_back(ri);
            all.push_back(ri);
        }
    }

    for (TimeValue t : frames) {
        setup_.context.time = t;
        for (Participant& p : participants) p.renderObject->frameBegin(t, vray);
        for (VUtils::VRenderInstance* ri : all) ri->frameBegin(t, vray);
        for (VUtils::VRenderInstance* ri : all) ri->compileGeometry(vray);
        // A frame whose shading fails (the system refused its threads) still ends, and so does the render, so that
        // the objects keep no render state.
        std::exception_ptr failure;
        try {
            report.frames.push_back(DescribeFrame(t, report.frames.size(), all, budget));
            // The budget is given the number of frames described so far.
            budget.Project(report.frames.size());
        } catch (...) {
            failure = std::current_exception();
        }
        // Frame ends run whether or not the description failed.
        for (VUtils::VRenderInstance* ri : all) ri->frameEnd(vray);
        for (Participant& p : participants) p.renderObject->frameEnd(vray);
        if (failure) {
            EndRender(participants, vray);
            std::rethrow_exception(failure);
        }
        // Called only for frames that were described successfully.
        if (frameDone) frameDone(report.frames.size(), frames.size());
    }
    EndRender(participants, vray);
    report.renderInstancesLeft = VUtils::VRenderInstance::liveCount() - instancesBefore;
    report.renderObjectsLeft = HostMeshRenderObject::LiveCount() - setup_.context.KeptCount() - objectsBefore;
    return report;
}

FrameReport RenderDriver::DescribeFrame(TimeValue t, size_t frameIndex,
                                        const std::vector<VUtils::VRenderInstance*>& renderInstances,
                                        ReportBudget& budget)
{
    FrameReport frame;
    frame.time = t;
    size_t entries = 0;
    // Sub-instances are counted first, so the budget is charged and the vector reserved once,
    // before any entry is built.
    for (VUtils::VRenderInstance* ri : renderInstances) entries += static_cast<size_t>(ri->getNumSubInstances());
    budget.Take(entries * sizeof(RenderedInstance));
    frame.instances.reserve(entries);
    for (VUtils::VRenderInstance* ri : renderInstances) {
        for (int i = 0; i < ri->getNumSubInstances(); ++i) {
            auto* sub = dynamic_cast<HostMeshRenderInstance*>(ri->getSubInstance(i));
            // Sub-instances that are not host mesh instances are skipped, though they still count
            // towards the reserved entries.
            if (!sub) continue;
            RenderedInstance rendered;
            rendered.id = sub->instanceID;
            rendered.source = sub->node ? verdigo::host::Narrow(sub->node->GetName()) : std::string();
            rendered.sourceHandle = sub->node ? sub->node->GetHandle() : 0;
            // An instancer handle is recorded only when the sub-instance came from an instancer
            // and the top instance has a node.
            rendered.instancerHandle = sub->fromInstancer && ri->node ? ri->node->GetHandle() : 0;
            rendered.material = materials_.NameOf(sub->material);
            rendered.fromInstancer = sub->fromInstancer;
            const VUtils::Vector4f* rows[4] = {&sub->transform.axes[0], &sub->transform.axes[1],
                                               &sub->transform.axes[2], &sub->transform.offs};
            for (int r = 0; r < 4; ++r) {
                rendered.transform[r][0] = rows[r]->x;
                rendered.transform[r][1] = rows[r]->y;
                rendered.transform[r][2] = rows[r]->z;
                // A row with a non-finite component stops the frame; Render catches the error,
                // ends the frame and the render, then rethrows it.
                if (!verdigo::host::IsFinitePoint(Point3(rows[r]->x, rows[r]->y, rows[r]->z))) {
                    throw std::runtime_error(TransformBeyondTheFloatRange(*ri, *sub, frameIndex));
                }
            }
            budget.Take(ReportBudget::NameBytes(rendered));
            frame.instances.push_back(std::move(rendered));
        }
    }
    // Shading runs only after every instance entry has been built.
    frame.shading = RunShadingPhase(renderInstances, setup_.sequence.numThreads);
    return frame;
}
