#pragma once

#include <string>

#include "script/command_registry.h"

namespace verdigo::cli {

// Where a user reads the session-script language in full; every help text ends by naming it.
constexpr const char* kLanguageGuide = "host/script/LANGUAGE.md";

// What `verdigo-host help [TOPIC]` prints: the usage and every session-script command, or for a TOPIC the usage of
// that command (of the command line or of `registry`) and its arguments. Throws UsageError for an unknown TOPIC,
// naming the nearest known command.
std::string HelpText(const std::string& topic, const script::CommandRegistry& registry);

} // namespace verdigo::cli
