#pragma once

#include <ostream>

#include "script/command_registry.h"
#include "script/script_runner.h"

namespace verdigo::script {

// The commands of the language itself:
//   echo TEXT...          prints its arguments, separated by single spaces, to `out`
//   include FILE          runs FILE (relative to the including script) at this point
void RegisterBuiltinCommands(CommandRegistry& registry, ScriptRunner& runner, std::ostream& out);

} // namespace verdigo::script
