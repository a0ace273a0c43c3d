#pragma once
// The paint tools' fixture: a flat terrain seen from straight above in the active viewport, one source object, and
// a scatter object with both lists filled. Input goes through the platform's input queue and the host's message
// loop, so that the plug-in's hooks see it as on Windows.
#include <string>
#include <vector>

#include "plugin_test_support.h"
#include "paint/mpainter_dlg_proc.h"
#include "paint/paint_command_mode.h"
#include "paint/paint_hooks.h"
#include "viewport/host_viewport.h"

namespace verdigo::test {

// The terrain is kTerrainSize wide, centred on the origin in z = 0; one window pixel is one world unit.
constexpr float kTerrainSize = 400.0f;

class PaintTest : public PluginTest {
protected:
    void SetUp() override;
    void TearDown() override;

    void Set(ParamID id, float value);
    float Get(ParamID id);
    // The window pixel of viewport `view` (the active one by default) where the world point shows.
    IPoint2 WindowOf(const Point3& world, host::HostViewport* view = nullptr);
    // A mouse message at a window point of the viewport, then the message loop runs.
    void Mouse(UINT message, IPoint2 window, short wheelDelta = 0, host::HostViewport* view = nullptr);
    // The same message only queued: the buttons and the cursor change, nothing reads it yet.
    void QueueMouse(UINT message, IPoint2 window, short wheelDelta = 0, host::HostViewport* view = nullptr);
    void MouseAt(UINT message, const Point3& world) { Mouse(message, WindowOf(world)); }
    // A key message for the focus window, then the message loop runs.
    void Key(UINT message, UINT virtualKey);
    // Moves the cursor onto the window point of the active viewport without a message.
    void PlaceCursor(IPoint2 window);
    // Calls the state machine directly, as the viewport mouse hook does, with the cursor on the window point.
    int Proc(int msg, int flags, IPoint2 window);
    MPaintMouseProc& MouseProc() { return object->paintCommandMode->mouseProc; }
    int Count() const { return static_cast<int>(object->instances.size()); }
    // The object's display-change notifications since its node's record was last cleared.
    int DisplayNotifications() const;
    bool HasLogLine(long mark, const std::string& line);
    bool ViewportReceived(UINT message, host::HostViewport* view = nullptr);

    host::HostViewport* viewport = nullptr;
    VerdigoToolObject* object = nullptr;
    HostNode* objectNode = nullptr;
    HostNode* terrain = nullptr;
};

} // namespace verdigo::test
