#pragma once
#include "script/command_registry.h"
#include "session/session.h"

namespace verdigo::host {

// add-box, add-sphere, add-cylinder, add-plane, add-point, save, load, reset-scene, expect-node.
void RegisterSceneCommands(script::CommandRegistry& registry, Session* session);

// A new node named by the command's first argument, holding `object` (which goes when the name is taken or no
// handle is left), placed by at=X,Y,Z and coloured by color=RRGGBB.
void AddSceneNode(Session& session, const script::Command& command, Object* object);
// The named size, which must be above 0 as a float; the fallback when the command does not name it.
float PositiveNamed(const script::Command& command, const char* key, double fallback);
// The command's color=RRGGBB as the host's wire colour 0x00BBGGRR; mid grey without one.
DWORD WireColorOf(const script::Command& command);

} // namespace verdigo::host
