/*
 * Implements the paint fixture's helpers: SetUp builds a top-down viewport, a flat 4 by 4 segment
 * terrain, a small box as source and a scatter object wired to both, and TearDown stops any paint
 * mode and lifts every key and button. Mouse and key helpers inject into the platform's input
 * queue and then pump the host's message loop, so the plug-in's hooks handle them as real input;
 * QueueMouse leaves out the pump. Proc skips the queue and calls the mouse state machine directly.
 * The log and notification helpers read what the object and its node recorded.
 */
#include "paint_test_support.h"

#include <win32_host.h>
#include <algorithm>

#include "plugin/param_block.h"
#include "scene/mesh_object.h"
#include "scene/primitives.h"
#include "scene/terrain.h"
#include "ui/host_windows.h"

namespace verdigo::test {

namespace {

// Leaves no button or modifier down for the next test; the point lies under no window.
void ReleaseEverything()
{
    // Both sides of Shift, Control and Alt go up, whichever one a test pressed.
    for (UINT key : {VK_LSHIFT, VK_RSHIFT, VK_LCONTROL, VK_RCONTROL, VK_LMENU, VK_RMENU}) {
        Win32InjectKey(WM_KEYUP, key);
    }
    for (UINT release : {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP}) {
        Win32InjectMouse(release, POINT{-100000, -100000}, 0);
    }
    SetFocus(nullptr);
    // Pumping lets the releases take effect before the caller goes on.
    host::PumpMessages();
}

} // namespace

void PaintTest::SetUp()
{
    PluginTest::SetUp();
    // Runs before the scene is built, so input left over from an earlier test can't reach the new
    // object.
    ReleaseEverything();
    viewport = &core.Viewports().Add("Top", host::TopDownCamera(640));
    host::TerrainShape shape;
    shape.width = kTerrainSize;
    shape.length = kTerrainSize;
    shape.widthSegments = 4;
    shape.lengthSegments = 4;
    terrain = AddNode(L"Ground", new HostMeshObject(host::BuildTerrainMesh(shape)));
    HostNode* source = AddNode(L"Source", new HostMeshObject(host::MakeBoxMesh(2, 2, 2)));
    object = CreateObject();
    objectNode = AddNode(L"Verdigo001", object);
    object->sourceHandles = {source->GetHandle()};
    object->surfaceHandles = {terrain->GetHandle()};
    object->snapshotsDirty = true;
    object->ip = &core;
    painterDlgProc.hPanel = nullptr;
}

void PaintTest::TearDown()
{
    // A test that deletes the object's node sets object to null, and StopPaint is then skipped.
    if (object) object->StopPaint();
    RemoveKeyboardHook();
    painterDlgProc.hPanel = nullptr;
    ReleaseEverything();
}

void PaintTest::Set(ParamID id, float value)
{
    object->pblock->SetValue(id, 0, value);
}

float PaintTest::Get(ParamID id)
{
    // The value starts at 0 and GetValue's result isn't checked.
    float value = 0.0f;
    Interval valid = FOREVER;
    object->pblock->GetValue(id, 0, value, valid);
    return value;
}

IPoint2 PaintTest::WindowOf(const Point3& world, host::HostViewport* view)
{
    IPoint2 window;
    (view ? view : viewport)->MapWorldToScreen(world, window);
    return window;
}

void PaintTest::Mouse(UINT message, IPoint2 window, short wheelDelta, host::HostViewport* view)
{
    QueueMouse(message, window, wheelDelta, view);
    host::PumpMessages();
}

void PaintTest::QueueMouse(UINT message, IPoint2 window, short wheelDelta, host::HostViewport* view)
{
    POINT screen{window.x, window.y};
    // Window points are client coordinates of the chosen viewport; injection takes screen
    // coordinates.
    ClientToScreen((view ? view : viewport)->Window(), &screen);
    Win32InjectMouse(message, screen, wheelDelta);
}

void PaintTest::Key(UINT message, UINT virtualKey)
{
    Win32InjectKey(message, virtualKey);
    host::PumpMessages();
}

void PaintTest::PlaceCursor(IPoint2 window)
{
    POINT screen{window.x, window.y};
    ClientToScreen(viewport->Window(), &screen);
    SetCursorPos(screen.x, screen.y);
}

int PaintTest::Proc(int msg, int flags, IPoint2 window)
{
    // The cursor goes onto the same point first, so the cursor position agrees with the point
    // handed to the state machine.
    PlaceCursor(window);
    return MouseProc().proc(viewport->Window(), msg, 0, flags, window);
}

int PaintTest::DisplayNotifications() const
{
    const std::vector<RecordedNotification>& all = objectNode->Notifications();
    return static_cast<int>(std::count_if(all.begin(), all.end(), [](const RecordedNotification& n) {
        // Only display changes count; other notifications on the node are ignored.
        return n.partId == PART_DISPLAY && n.message == REFMSG_CHANGE;
    }));
}

bool PaintTest::HasLogLine(long mark, const std::string& line)
{
    const std::vector<std::string> lines = LogLinesSince(mark);
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

bool PaintTest::ViewportReceived(UINT message, host::HostViewport* view)
{
    const std::vector<UINT>& received = (view ? view : viewport)->ReceivedMessages();
    return std::find(received.begin(), received.end(), message) != received.end();
}

} // namespace verdigo::test
