#include <vraygeom.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace VUtils {

namespace {
thread_local unsigned currentThreadIndex = NO_THREAD_INDEX;
const int kServerTypes = 2;
VRayRenderGlobalContext* globalContexts[kServerTypes] = {nullptr, nullptr};
} // namespace

unsigned ThreadIndexSource::getThreadIndex() const
{
    return currentThreadIndex;
}

void ThreadIndexSource::setCurrentThreadIndex(unsigned index)
{
    currentThreadIndex = index;
}

int RenderIDSource::getNewRenderID()
{
    return next_.fetch_add(1);
}

int isMaterialEditorRender(const VRaySequenceData* sequence)
{
    return sequence ? sequence->materialEditorRender : 0;
}

VRenderObject::VRenderObject() = default;
VRenderObject::~VRenderObject() = default;

VRenderObject* VRayRenderGlobalContext::getRenderObject(ObjectState* os, INode*, int* shared)
{
    if (shared) *shared = 1;
    if (!os || !os->obj) return nullptr;
    return static_cast<VRenderObject*>(os->obj->GetInterface(VRENDER_OBJECT_ID));
}

VRayRenderGlobalContext* getRenderGlobalContext2(int serverType)
{
    return serverType >= 0 && serverType < kServerTypes ? globalContexts[serverType] : nullptr;
}

void setRenderGlobalContext2(int serverType, VRayRenderGlobalContext* context)
{
    if (serverType >= 0 && serverType < kServerTypes) globalContexts[serverType] = context;
}

void MultiThreadedFor::run(int count, int numThreads)
{
    std::atomic<int> next{0};
    auto worker = [this, &next, count] {
        for (int i = next.fetch_add(1); i < count; i = next.fetch_add(1)) process(i);
    };
    std::vector<std::thread> threads;
    for (int k = 1; k < std::max(numThreads, 1); ++k) threads.emplace_back(worker);
    worker();
    for (std::thread& thread : threads) thread.join();
}

} // namespace VUtils
