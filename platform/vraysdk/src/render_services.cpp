/*
 * Holds render-wide services. The current thread's index lives in thread-local storage and reads
 * as NO_THREAD_INDEX until that same thread calls setCurrentThreadIndex. Render ids come from an
 * atomic counter. A node's render object is found through its object's interface. Global contexts
 * sit in a two-slot table indexed by server type.
 */
#include <vraygeom.h>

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
    // fetch_add returns the value before the increment, so the first call yields next_'s starting
    // value.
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
    // Written before the null checks, so even a failed lookup reports the object as shared.
    if (shared) *shared = 1;
    if (!os || !os->obj) return nullptr;
    return static_cast<VRenderObject*>(os->obj->GetInterface(VRENDER_OBJECT_ID));
}

VRayRenderGlobalContext* getRenderGlobalContext2(int serverType)
{
    // Server types outside 0..1 give nullptr, and the setter below ignores them.
    return serverType >= 0 && serverType < kServerTypes ? globalContexts[serverType] : nullptr;
}

void setRenderGlobalContext2(int serverType, VRayRenderGlobalContext* context)
{
    if (serverType >= 0 && serverType < kServerTypes) globalContexts[serverType] = context;
}

} // namespace VUtils
