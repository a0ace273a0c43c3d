/*
 * Script commands that define named viewports and drive one interactive creation of a scatter
 * object through them. create-start builds a CreationMode in a named viewport. create-move,
 * create-click and create-abort pass window points or an abort to it while it is active.
 * expect-creation checks its state and the node it made.
 */
#include "commands/creation_commands.h"

#include <memory>
#include <stdexcept>

#include "commands/script_geometry.h"
#include "script/expect.h"
#include "script/script_error.h"
#include "viewport/creation_mode.h"

namespace verdigo::host {

namespace {

using script::Command;

// Per side: a picture and its depth of at most 128 MiB.
const int kMostViewportPixels = 4096;

// The creation that runs, if any.
struct CreationState {
    // Empty until the first create-start; each create-start replaces it and discards the previous
    // creation.
    std::unique_ptr<CreationMode> creation;
};

void AddViewport(Session& session, const Command& c)
{
    c.RequireArgCount(1);
    c.RejectUnknownNamed({"eye", "target", "up", "fov", "ortho", "width", "height"});
    Camera camera;
    // Options left out take these defaults: an eye at 0,-200,200 looking at the origin with Z up,
    // 45 degrees of view, and 640 by 480 pixels.
    camera.position = ToPoint3(c.NamedPoint("eye", {0, -200, 200}));
    camera.target = ToPoint3(c.NamedPoint("target", {0, 0, 0}));
    camera.up = ToPoint3(c.NamedPoint("up", {0, 0, 1}));
    camera.fovDegrees = static_cast<float>(c.NamedFloat("fov", 45));
    camera.orthoWidth = static_cast<float>(c.NamedFloat("ortho", 0));
    camera.width = c.NamedInt("width", 640, {1, kMostViewportPixels});
    camera.height = c.NamedInt("height", 480, {1, kMostViewportPixels});
    // The cross product vanishes when up runs along the view direction. For example, eye 0,0,200,
    // target 0,0,0 and up 0,0,1 leave no way to orient the camera.
    if (Length(Normalize(camera.target - camera.position) ^ camera.up) < 1e-6f) {
        throw script::ScriptError("viewport: the view direction needs an up vector across it");
    }
    // Add reports a rejected viewport through std::invalid_argument, which becomes a script error
    // naming the command.
    try {
        session.Core().Viewports().Add(c.Text(0, "name"), camera);
    } catch (const std::invalid_argument& error) {
        throw script::ScriptError(std::string("viewport: ") + error.what());
    }
}

CreationMode& Running(CreationState& state, const Command& c)
{
    // A creation that finished or was aborted counts as not running, so move, click and abort
    // after it fail.
    if (!state.creation || state.creation->GetState() != CreationMode::State::Active) {
        throw script::ScriptError(c.name + ": no creation is running (use create-start)");
    }
    return *state.creation;
}

void StartCreation(Session& session, CreationState& state, const Command& c)
{
    c.RequireArgCount(1);
    HostViewport* viewport = session.Core().Viewports().Find(c.Text(0, "viewport"));
    if (!viewport) throw script::ScriptError("create-start: no viewport named " + c.Text(0));
    try {
        state.creation = std::make_unique<CreationMode>(session.Core(), session.ScatterClass(), *viewport);
    } catch (const std::runtime_error& error) {
        throw script::ScriptError(std::string("create-start: ") + error.what());
    }
}

void ExpectCreation(CreationState& state, const Command& c)
{
    c.RequireArgCount(1, 2);
    const char* names[] = {"active", "done", "aborted"};
    // Indexes by the state's numeric value, so the array has to follow the order of
    // CreationMode::State; no creation at all reads as none.
    const std::string actual = state.creation ? names[static_cast<int>(state.creation->GetState())] : "none";
    script::ExpectEqual(actual, c.Text(0, "state"), "creation state");
    if (c.ArgCount() == 2) {
        HostNode* node = state.creation ? state.creation->Node() : nullptr;
        // With no creation, or no node made yet, the expected node is compared with an empty name.
        script::ExpectEqual(node ? Narrow(node->GetName()) : std::string(), c.Name(1, "node"), "created node");
    }
}

} // namespace

void RegisterCreationCommands(script::CommandRegistry& registry, Session* session)
{
    // One state per registry, captured by every creation handler. The session pointer may be null
    // for help and is dereferenced only when a handler runs.
    auto state = std::make_shared<CreationState>();
    registry.Register("viewport",
                      "viewport NAME [eye=X,Y,Z] [target=X,Y,Z] [up=X,Y,Z] [fov=DEGREES | ortho=WIDTH] [width=W] [height=H]",
                      [session](const Command& c) { AddViewport(*session, c); });
    registry.Register("create-start", "create-start VIEWPORT  (creation mode for a new scatter object)",
                      [session, state](const Command& c) { StartCreation(*session, *state, c); });
    registry.Register("create-move", "create-move X,Y  (cursor move in the creation's viewport)",
                      [state](const Command& c) {
                          c.RequireArgCount(1);
                          const IPoint2 point = MouseWindowPoint(c, 0);
                          Running(*state, c).Move(point);
                      });
    registry.Register("create-click", "create-click X,Y  (left click in the creation's viewport)",
                      [state](const Command& c) {
                          c.RequireArgCount(1);
                          const IPoint2 point = MouseWindowPoint(c, 0);
                          Running(*state, c).Click(point);
                      });
    registry.Register("create-abort", "create-abort  (right click: abandons the creation)", [state](const Command& c) {
        c.RequireArgCount(0);
        Running(*state, c).Abort();
    });
    registry.Register("expect-creation", "expect-creation active|done|aborted|none [NODE]",
                      [state](const Command& c) { ExpectCreation(*state, c); });
}

} // namespace verdigo::host
