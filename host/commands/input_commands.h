#pragma once
#include "script/command_registry.h"
#include "session/session.h"

namespace verdigo::host {

// Viewport and keyboard input through the UI thread's input queue and message loop (mouse-*, wheel, key-*,
// focus, activate-viewport) and expectations on what it did (expect-prompt, expect-mode, expect-hooks,
// expect-window-messages).
void RegisterInputCommands(script::CommandRegistry& registry, Session* session);

} // namespace verdigo::host
