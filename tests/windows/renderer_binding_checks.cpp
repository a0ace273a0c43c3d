// The renderer's module is bound on first use: the plug-in creates, draws and saves its object in a process where
// the renderer is not loaded (or not installed at all), and the renderer's first request for the object's render
// object is what brings its module in.
#include <windows.h>
#include <gfx.h>
#include <inode.h>
#include <ioapi.h>
#include <object.h>
#include <plugapi.h>
#include <viewexp.h>
#include <vraygeom.h>

#include "smoke_check.h"
#include "smoke_checks.h"

namespace {

const wchar_t* const kRendererModule = L"vrender2027.dlr";
const ULONG kRenderObjectInterface = 0x20122002;
// The object's three scene chunks: sources, surfaces, instances.
const int kSceneChunks = 3;

using LibClassDescFn = ClassDesc* (*)(int);

// A viewport that counts what is drawn into it.
class CountingWindow : public GraphicsWindow {
public:
    HWND getHWnd() override { return nullptr; }
    DWORD getRndLimits() override { return limits; }
    void setRndLimits(DWORD value) override { limits = value; }
    void setTransform(const Matrix3&) override {}
    void setColor(ColorType, float, float, float) override {}
    void polyline(int, Point3*, Point3*, int, int*) override { ++drawCalls; }
    void marker(Point3*, MarkerType) override { ++drawCalls; }
    void polygonN(int, Point3*, Point3*, Point3*, int) override { ++drawCalls; }
    DWORD wTransPoint(const Point3*, IPoint3* out) override
    {
        *out = IPoint3(0, 0, 0);
        return 0;
    }
    void wPolyline(int, IPoint3*, Point3*, int, int*) override { ++drawCalls; }
    void wMarker(IPoint3*, MarkerType) override { ++drawCalls; }
    void setHitRegion(HitRegion*) override {}
    void clearHitCode() override {}
    BOOL checkHitCode() override { return FALSE; }

    DWORD limits = GW_Z_BUFFER;
    int drawCalls = 0;
};

class Viewport : public ViewExp {
public:
    bool IsAlive() const override { return true; }
    GraphicsWindow* getGW() override { return &window; }
    Point3 SnapPoint(const IPoint2& in, IPoint2& out, Matrix3*, DWORD) override
    {
        out = in;
        return Point3(0.0f, 0.0f, 0.0f);
    }
    void MapScreenToWorldRay(float, float, Ray& ray) override { ray = Ray(); }
    INode* GetClosestHit() override { return nullptr; }

    CountingWindow window;
};

// The node that holds the object, at the world origin.
class PlainNode : public INode {
public:
    explicit PlainNode(Object* held) : object(held), state(held) {}
    ULONG GetHandle() override { return 1; }
    const MCHAR* GetName() override { return _M("Verdigo Tool001"); }
    Object* GetObjectRef() override { return object; }
    const ObjectState& EvalWorldState(TimeValue, BOOL) override { return state; }
    Matrix3 GetObjectTM(TimeValue, Interval*) override { return Matrix3(1); }
    Matrix3 GetObjTMAfterWSM(TimeValue, Interval*) override { return Matrix3(1); }
    Matrix3 GetNodeTM(TimeValue, Interval*) override { return Matrix3(1); }
    DWORD GetWireColor() override { return 0x0000FF00; }
    int Selected() override { return 0; }
    int NumberOfChildren() override { return 0; }
    INode* GetChildNode(int) override { return nullptr; }
    Mtl* GetMtl() override { return nullptr; }
    WORD GetRenderID() override { return 0; }
    void SetRenderID(WORD) override {}

private:
    Object* object;
    ObjectState state;
};

// A scene file that keeps only the shape of what is written.
class CountingSave : public ISave {
public:
    void BeginChunk(WORD) override
    {
        ++depth;
        if (depth == 1) ++topChunks;
    }
    void EndChunk() override { --depth; }
    IOResult Write(const void*, ULONG bytes, ULONG* written) override
    {
        *written = bytes;
        return IO_OK;
    }

    int depth = 0;
    int topChunks = 0;
};

bool RendererLoaded()
{
    return GetModuleHandleW(kRendererModule) != nullptr;
}

void CheckWorkWithoutRenderer(Object* object)
{
    PlainNode node(object);
    Viewport viewport;
    object->Display(0, &node, &viewport, 0);
    Check(viewport.window.drawCalls > 0, "the object draws into a viewport",
          Format("%d draw calls", viewport.window.drawCalls));
    CountingSave save;
    const IOResult saved = object->Save(&save);
    Check(saved == IO_OK && save.topChunks == kSceneChunks && save.depth == 0, "the object saves its chunks",
          Format("result %d, %d chunks, depth %d", int(saved), save.topChunks, save.depth));
    Check(!RendererLoaded(), "creating, drawing and saving leave the renderer's module unbound");
}

// What the renderer does first with a scene object: asks for its render object and runs it through a render,
// which for an object without instances makes no render instance.
void CheckFirstRenderBindsRenderer(Object* object)
{
    auto* renderObject = static_cast<VUtils::VRenderObject*>(object->GetInterface(kRenderObjectInterface));
    Check(renderObject != nullptr, "interface 0x20122002 gives the render object");
    Check(RendererLoaded(), "the renderer's first request binds vrender2027.dlr");
    if (!renderObject) return;
    PlainNode node(object);
    renderObject->renderBegin(0, nullptr);
    VUtils::VRenderInstance* instance = renderObject->newRenderInstance(&node, nullptr, 1);
    renderObject->renderEnd(nullptr);
    Check(instance == nullptr, "a render of the empty object makes no render instance");
}

} // namespace

void CheckRendererBinding(HMODULE module, bool rendererInstalled)
{
    Check(!RendererLoaded(), "loading the module leaves vrender2027.dlr unbound");
    if (!rendererInstalled) {
        HMODULE renderer = LoadLibraryW(kRendererModule);
        Check(renderer == nullptr, "vrender2027.dlr is not installed beside the program");
        if (renderer) FreeLibrary(renderer);
    }
    auto classDesc = reinterpret_cast<LibClassDescFn>(reinterpret_cast<void*>(GetProcAddress(module, "LibClassDesc")));
    ClassDesc* desc = classDesc ? classDesc(0) : nullptr;
    Object* object = desc ? static_cast<Object*>(desc->Create(FALSE)) : nullptr;
    Check(object != nullptr, "the class descriptor creates an object");
    if (!object) return;
    CheckWorkWithoutRenderer(object);
    if (rendererInstalled) CheckFirstRenderBindsRenderer(object);
    object->DeleteThis();
}
