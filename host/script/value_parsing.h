#pragma once

#include <limits>
#include <optional>
#include <string>

#include "script/command.h"

namespace verdigo::script {

// Strict conversions of argument text: the whole text must be the value, or the result is empty.
// Numbers are decimal as a person writes them ("12", "-0.5", "1e3") within the float range; no hex, no inf or nan.
std::optional<double> ParseFloat(const std::string& text);
// The largest number ParseFloat takes, of either sign: every number ends up in a float somewhere, and beyond the
// largest float it would turn into infinity.
constexpr double kLargestNumber = std::numeric_limits<float>::max();
// [+-] digits [. digits] [e [+-] digits], or [+-] . digits [...]: the forms a person writes, whatever their size.
bool LooksLikeDecimal(const std::string& text);
// [+-] digits: an integer as a person writes it, whatever its size.
bool LooksLikeInteger(const std::string& text);
std::optional<int> ParseInt(const std::string& text);
// The same, for the wider range of long long (node handles run past the int range).
std::optional<long long> ParseLongInt(const std::string& text);
// true/false, on/off, yes/no, 1/0.
std::optional<bool> ParseBool(const std::string& text);
// Three numbers joined by commas without spaces: "10,0,5".
std::optional<ScriptPoint> ParsePoint(const std::string& text);

} // namespace verdigo::script
