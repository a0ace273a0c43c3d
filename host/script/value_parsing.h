#pragma once

#include <optional>
#include <string>

#include "script/command.h"

namespace verdigo::script {

// Strict conversions of argument text: the whole text must be the value, or the result is empty.
// Numbers are decimal as a person writes them ("12", "-0.5", "1e3") within the float range (about 3.4e38); no hex,
// no inf or nan.
std::optional<double> ParseFloat(const std::string& text);
// [+-] digits [. digits] [e [+-] digits], or [+-] . digits [...]: the forms a person writes, whatever their size.
bool LooksLikeDecimal(const std::string& text);
std::optional<int> ParseInt(const std::string& text);
// true/false, on/off, yes/no, 1/0.
std::optional<bool> ParseBool(const std::string& text);
// Three numbers joined by commas without spaces: "10,0,5".
std::optional<ScriptPoint> ParsePoint(const std::string& text);

} // namespace verdigo::script
