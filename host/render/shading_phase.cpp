#include "render/shading_phase.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vrayshade.h>

#include "render/gated_threads.h"

namespace {

const VUtils::InterfaceID kShadingIds[] = {
    VUtils::EXT_SURFACE_INFO,           VUtils::EXT_DEFAULT_SHADE_DATA,    VUtils::EXT_MAPPED_SURFACE,
    VUtils::EXT_SURFACE_USER_ATTRIBUTES, VUtils::EXT_DEFAULT_SHADE_INSTANCE, VUtils::EXT_OBJECT_SHADE_INSTANCE,
    VUtils::EXT_OBJECT_SHADE_INSTANCE_TRANSFORMS};
const float kRoundTripTolerance = 1e-3f;
// Set to N, the Nth shading thread of each frame is refused as the system refuses one it cannot give, so that
// tests reach that failure on any machine.
const char* const kRefuseShadingThreadVariable = "VERDIGO_REFUSE_SHADING_THREAD";

// The shading thread of each frame to refuse, counted from 1; 0 to refuse none.
int ShadingThreadToRefuse()
{
    const char* value = std::getenv(kRefuseShadingThreadVariable);
    if (!value) return 0;
    const char* end = value + std::strlen(value);
    int number = 0;
    const std::from_chars_result read = std::from_chars(value, end, number);
    if (read.ec != std::errc() || read.ptr != end || number < 1) {
        throw std::runtime_error(std::string(kRefuseShadingThreadVariable) + " is \"" + value +
                                 "\": expected a whole number from 1");
    }
    return number;
}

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
    GatedThreads workers(ShadingThreadToRefuse());
    try {
        for (int k = 0; k < threadCount; ++k) {
            workers.Start([k, &perThread, &renderInstances] {
                VUtils::ThreadIndexSource::setCurrentThreadIndex(static_cast<unsigned>(k));
                ShadingSummary& mine = perThread[static_cast<size_t>(k)];
                for (VUtils::VRenderInstance* ri : renderInstances) QueryInstance(ri, mine);
            });
        }
    } catch (const std::system_error& error) {
        // A thread the system refuses must not end the process: the render fails, once the threads already started
        // have run and been joined on the way out.
        throw std::runtime_error("the system refused shading thread " + std::to_string(workers.Started() + 1) + " of " +
                                 std::to_string(threadCount) + ": " + error.what());
    }
    workers.OpenAndJoin();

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
