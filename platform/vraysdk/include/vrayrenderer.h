#pragma once
// The renderer core and the per-render data it hands to plug-ins: the sequence data (thread count,
// thread index, render IDs), the camera and the render global context.
#include <max.h>

#include <atomic>

#include "vrayinterface.h"

namespace VUtils {

class VRenderObject;

// The index a thread started by the renderer reports; other threads report NO_THREAD_INDEX.
constexpr unsigned NO_THREAD_INDEX = 0xFFFFFFFF;

class ThreadIndexSource {
public:
    // The calling thread's index, set by the renderer when it starts the thread.
    unsigned getThreadIndex() const;
    static void setCurrentThreadIndex(unsigned index);
};

class RenderIDSource {
public:
    // A render ID no node of this render carries yet; never 0.
    int getNewRenderID();

private:
    std::atomic<int> next_{1};
};

struct VRaySequenceData {
    unsigned char reserved0[40];
    RenderIDSource* renderIDs;
    unsigned char reserved1[64];
    ThreadIndexSource* threadIndex;
    unsigned char reserved2[72];
    int numThreads;
    int materialEditorRender;
};
static_assert(offsetof(VRaySequenceData, renderIDs) == 40, "render-ID source at byte 40");
static_assert(offsetof(VRaySequenceData, threadIndex) == 112, "thread-index object at byte 112");
static_assert(offsetof(VRaySequenceData, numThreads) == 192, "thread count at byte 192");

// Non-zero when the render is a material-editor preview.
int isMaterialEditorRender(const VRaySequenceData* sequence);

struct VRayCameraBlock {
    unsigned char reserved[48];
    VRayTransform worldToCamera;
    VRayTransform cameraToWorld;
};
static_assert(offsetof(VRayCameraBlock, worldToCamera) == 48, "world-to-camera at bytes 48-111");
static_assert(offsetof(VRayCameraBlock, cameraToWorld) == 112, "camera-to-world at bytes 112-175");

// The renderer itself as plug-ins see it; its interface list is where instancers register providers.
class VRayCore : public PluginBase {
public:
    VRaySequenceData* sequenceData = nullptr;
    VRayCameraBlock* camera = nullptr;
};
VRAY_OFFSET_CHECKS_BEGIN
static_assert(offsetof(VRayCore, sequenceData) == 32, "sequence data at byte 32");
static_assert(offsetof(VRayCore, camera) == 40, "camera block at byte 40");
VRAY_OFFSET_CHECKS_END

class VRayRenderGlobalContext {
public:
    virtual ~VRayRenderGlobalContext() = default;
    // The render object for an evaluated source. *shared becomes non-zero when the renderer keeps
    // ownership; otherwise the caller deletes the object when done. The default asks the object for
    // its own render object, which the object owns.
    virtual VRenderObject* getRenderObject(ObjectState* os, INode* node, int* shared);

    unsigned char reserved[224];
    TimeValue time = 0;
};
VRAY_OFFSET_CHECKS_BEGIN
static_assert(offsetof(VRayRenderGlobalContext, time) == 232, "render time at byte 232");
VRAY_OFFSET_CHECKS_END

// The numeric id through which the renderer asks a scene object for its render object.
constexpr ULONG VRENDER_OBJECT_ID = 0x20122002;

// The context of the running render for a server type (0 production, 1 material editor), or null.
VRayRenderGlobalContext* getRenderGlobalContext2(int serverType);
// The renderer publishes its context for the render's duration and clears it with null afterwards.
void setRenderGlobalContext2(int serverType, VRayRenderGlobalContext* context);

// A loop body the renderer can spread over its threads. The plug-in calls process itself, in order, on its own
// thread, so the renderer's own multi-threaded run is left out here.
class MultiThreadedFor {
public:
    virtual ~MultiThreadedFor() = default;
    virtual void process(int i) = 0;
};

} // namespace VUtils
