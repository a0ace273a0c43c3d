#pragma once

#include "script/command_registry.h"
#include "session/session.h"

namespace verdigo::host {

// tally, summary.
void RegisterSummaryCommands(script::CommandRegistry& registry, Session* session);

// The count taken under LABEL by an earlier step; fails the line when none was.
long long CountNamed(Session& session, const std::string& label);

} // namespace verdigo::host
