#pragma once

// Session-script language (full description with examples in LANGUAGE.md beside this file).
//
//   # a comment: '#' outside quotes ends the line
//   add-box Rock size=14,14,10 color=E04A2A  # command, positional and named arguments
//   echo "Painting \"Rock\" now"             # quoted text; \" and \\ are the only escapes
//   add-sphere Bush radius=8.5               # numbers as written: 40, -0.5, 1e3
//   echo C:\temp\VerdigoTool_debug.log       # unquoted words take backslashes literally
//   include "common/setup.vds"               # relative to the including file
//
// - One command per line; blank lines and comment lines are ignored; tokens are separated by
//   spaces or tabs.
// - The first token is the command name: letters, digits, '_', '-', '.', starting with a letter
//   or '_'. Names are case-sensitive.
// - A token `key=value` (with `=` outside quotes) is a named argument; the key follows the rules
//   of command names; the value may be quoted (`name="My Box"`); a key may appear once per line.
// - Every other token is a positional argument. A quoted string is a whole token.
// - Values are text until a handler reads them: as a number ("12", "-0.5", "1e3"; no hex, inf or
//   nan), an integer, a switch (on/off, true/false, yes/no, 1/0) or a point "x,y,z" written as
//   one token without spaces.
// - A file is parsed whole before its first command runs (see ScriptRunner for what else is checked
//   up front).

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "script/command.h"

namespace verdigo::script {

// One line; nothing for a blank or comment line. Throws ScriptError (the reason only).
std::optional<Command> ParseLine(std::string_view text, const std::string& file, int line);

using CommandVisitor = std::function<void(const Command&)>;

// A whole script, line by line: each command goes to `visit` as soon as its line is parsed and is gone after, so a
// script costs its text and one line's command, however many lines it has. Throws LocatedError ("FILE:LINE:
// reason") at the first bad line, after visiting the lines before it.
void ForEachCommand(std::string_view text, const std::string& file, const CommandVisitor& visit);

} // namespace verdigo::script
