#include "render/shading_phase.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vrayshade.h>

namespace {

const VUtils::InterfaceID kShadingIds[] = {
    VUtils::EXT_SURFACE_INFO,           VUtils::EXT_DEFAULT_SHADE_DATA,    VUtils::EXT_MAPPED_SURFACE,
    VUtils::EXT_SURFACE_USER_ATTRIBUTES, VUtils::EXT_DEFAULT_SHADE_INSTANCE, VUtils::EXT_OBJECT_SHADE_INSTANCE,
    VUtils::EXT_OBJECT_SHADE_INSTANCE_TRANSFORMS};
const float kRoundTripTolerance = 1e-3f;

bool Near(const VUtils::Vector4f& a, const VUtils::Vector4f& b)
{
    const float scale = 1.0f + std::fabs(a.x) + std::fabs(a.y) + std::fabs(a.z);
    return std::fabs(a.x - b.x) <= kRoundTripTolerance * scale && std::fabs(a.y - b.y) <= kRoundTripTolerance * scale &&
           std::fabs(a.z - b.z) <= kRoundTripTolerance * scale;
}

void QueryInstance(VUtils::VRenderInstance* ri, ShadingSummary& summary)
{
    auto* plugin = static_cast<VUtils::PluginBase*>(ri);
    for (VUtils::InterfaceID id : kShadingIds) {
        ++summary.queries;
        if (!plugin->newInterface(id)) ++summary.unanswered;
    }
    // The id names the part's type, as the renderer relies on.
    auto* objectShade = static_cast<VUtils::ObjectShadeInstance*>(plugin->newInterface(VUtils::EXT_OBJECT_SHADE_INSTANCE));
    // The camera matrices of the frame are inverse to each other.
    const Point3 objectPoint(1.0f, -2.0f, 3.0f);
    const Point3 back = (objectPoint * ri->objToCam) * ri->camToObj;
    const VUtils::Vector4f expected{objectPoint.x, objectPoint.y, objectPoint.z, 0.0f};
    if (!Near(VUtils::Vector4f{back.x, back.y, back.z, 0.0f}, expected)) ++summary.roundTripMismatches;
    const int count = ri->getNumSubInstances();
    for (int i = 0; i < count; ++i) {
        VUtils::VRenderInstance* sub = ri->getSubInstance(i);
        ++summary.subInstancesSeen;
        if (!sub || sub->renderID != ri->getSubInstanceRenderID(i)) ++summary.subInstanceMismatches;
        if (!objectShade || !sub) continue;
        VUtils::VRayContext rc;
        rc.worldPoint = VUtils::Vector4f{static_cast<float>(i), 2.0f * static_cast<float>(i), -1.0f, -1.0f};
        const VUtils::Vector4f local = objectShade->getContextPointObject(rc);
        if (!Near(objectShade->objectToWorldPoint(rc, local), rc.worldPoint)) ++summary.roundTripMismatches;
    }
}

} // namespace

ShadingSummary RunShadingPhase(const std::vector<VUtils::VRenderInstance*>& renderInstances, int threads)
{
    const int threadCount = threads < 1 ? 1 : threads;
    std::vector<ShadingSummary> perThread(static_cast<size_t>(threadCount));
    std::vector<std::thread> workers;
    try {
        for (int k = 0; k < threadCount; ++k) {
            workers.emplace_back([k, &perThread, &renderInstances] {
                VUtils::ThreadIndexSource::setCurrentThreadIndex(static_cast<unsigned>(k));
                ShadingSummary& mine = perThread[static_cast<size_t>(k)];
                for (VUtils::VRenderInstance* ri : renderInstances) QueryInstance(ri, mine);
            });
        }
    } catch (const std::system_error& error) {
        // A thread the system refuses must not end the process: the ones running finish first.
        for (std::thread& worker : workers) worker.join();
        throw std::runtime_error("the system refused shading thread " + std::to_string(workers.size() + 1) + " of " +
                                 std::to_string(threadCount) + ": " + error.what());
    }
    for (std::thread& worker : workers) worker.join();

    ShadingSummary total;
    total.threads = threadCount;
    for (const ShadingSummary& part : perThread) {
        total.queries += part.queries;
        total.unanswered += part.unanswered;
        total.roundTripMismatches += part.roundTripMismatches;
        total.subInstancesSeen += part.subInstancesSeen;
        total.subInstanceMismatches += part.subInstanceMismatches;
    }
    return total;
}
