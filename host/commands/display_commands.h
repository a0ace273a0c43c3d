#pragma once
#include "script/command_registry.h"
#include "session/session.h"

namespace verdigo::host {

// select, redraw, snapshot, expect-pixels, hit-test, bounds, expect-bounds.
void RegisterDisplayCommands(script::CommandRegistry& registry, Session* session);

} // namespace verdigo::host
