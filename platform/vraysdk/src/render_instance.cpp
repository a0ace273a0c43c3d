/*
 * Keeps a process-wide count of live VRenderInstance objects and gives each instance lifecycle
 * hooks that do nothing. init stores the owner object, node, core and render id. fullShade writes
 * the instance and its flags into the shading context. DefaultShadeData answers interface queries
 * by casting itself to the matching base, and MappedSurface's UVW transforms return the identity
 * whatever the context or channel.
 */
#include <atomic>
#include <vrayshade.h>

namespace VUtils {

namespace {
// Atomic, so constructors and destructors running on different threads never lose an increment or
// a decrement.
std::atomic<int> liveRenderInstances{0};
} // namespace

VRenderInstance::VRenderInstance() { ++liveRenderInstances; }
VRenderInstance::~VRenderInstance() { --liveRenderInstances; }
int VRenderInstance::liveCount() { return liveRenderInstances; }

int VRenderInstance::init(VRenderObject* owner, INode* instanceNode, VRayCore* core, int id)
{
    renderObject = owner;
    node = instanceNode;
    vray = core;
    renderID = id;
    // Always reports success; no argument is checked, so null pointers are stored as given.
    return 1;
}

void VRenderInstance::renderBegin(TimeValue, VRayCore*) {}
void VRenderInstance::frameBegin(TimeValue, VRayCore*) {}
void VRenderInstance::compileGeometry(VRayCore*) {}
void VRenderInstance::frameEnd(VRayCore*) {}
void VRenderInstance::renderEnd(VRayCore*) {}

void VRenderInstance::fullShade(VRayContext& rc, int flags)
{
    rc.shadedInstance = this;
    rc.fullShadeFlags = flags;
}

namespace {
// Sets only the diagonal and axes[2].w to 1; every other component keeps what VRayTransform's
// default constructor leaves in it.
VRayTransform IdentityTransform()
{
    VRayTransform tm;
    tm.axes[0].x = 1.0f;
    tm.axes[1].y = 1.0f;
    tm.axes[2].z = 1.0f;
    tm.axes[2].w = 1.0f;
    return tm;
}
} // namespace

VRayTransform MappedSurface::getLocalUVWTransform(const VRayContext&, int)
{
    return IdentityTransform();
}

VRayTransform MappedSurface::getLocalUVWTransformByName(const VRayContext&, const char*)
{
    return IdentityTransform();
}

DefaultShadeData::DefaultShadeData() = default;
DefaultShadeData::~DefaultShadeData() = default;

PluginInterface* DefaultShadeData::newInterface(InterfaceID id)
{
    // Each id hands back this object through a different base class, so the returned pointer can
    // differ from this; unknown ids give nullptr.
    if (id == EXT_DEFAULT_SHADE_DATA) return static_cast<DefaultVRayShadeData*>(this);
    if (id == EXT_MAPPED_SURFACE) return static_cast<MappedSurface*>(this);
    if (id == EXT_SURFACE_USER_ATTRIBUTES) return static_cast<VRaySurfaceUserAttributes*>(this);
    return nullptr;
}

} // namespace VUtils
