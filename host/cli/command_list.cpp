/*
 * Fills one command registry with every command that session scripts can call. First come the
 * script language's built-ins, which print to standard output, then each group of host commands,
 * all bound to the same session pointer.
 */
#include "cli/command_list.h"

#include <iostream>

#include "commands/creation_commands.h"
#include "commands/display_commands.h"
#include "commands/export_commands.h"
#include "commands/input_commands.h"
#include "commands/instance_commands.h"
#include "commands/object_commands.h"
#include "commands/surface_commands.h"
#include "commands/scene_commands.h"
#include "commands/render_commands.h"
#include "commands/resource_commands.h"
#include "commands/rollup_commands.h"
#include "commands/summary_commands.h"
#include "script/builtin_commands.h"

namespace verdigo::cli {

// Only the built-ins, the instance commands and the rollup commands also receive the runner; every
// other group reaches the host through the session alone.
void RegisterAllCommands(script::CommandRegistry& registry, script::ScriptRunner& runner, host::Session* session)
{
    script::RegisterBuiltinCommands(registry, runner, std::cout);
    host::RegisterObjectCommands(registry, session);
    host::RegisterSurfaceCommands(registry, session);
    host::RegisterSceneCommands(registry, session);
    host::RegisterCreationCommands(registry, session);
    host::RegisterInstanceCommands(registry, runner, session);
    host::RegisterRenderCommands(registry, session);
    host::RegisterInputCommands(registry, session);
    host::RegisterDisplayCommands(registry, session);
    host::RegisterExportCommands(registry, session);
    host::RegisterRollupCommands(registry, runner, session);
    host::RegisterSummaryCommands(registry, session);
    host::RegisterResourceCommands(registry, session);
}

} // namespace verdigo::cli
