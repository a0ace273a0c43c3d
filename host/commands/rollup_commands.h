#pragma once
#include "script/command_registry.h"
#include "script/script_runner.h"
#include "session/session.h"

namespace verdigo::host {

// The open rollup through the UI thread's input queue and message loop, as a user works it: clicks on its
// buttons, typing into its edit boxes, spinner presses and drags, list rows; answers to message boxes; and
// expectations on its controls. Every command afterwards fails on a message box that no answer was queued for.
void RegisterRollupCommands(script::CommandRegistry& registry, script::ScriptRunner& runner, Session* session);

} // namespace verdigo::host
