/*
 * Turns script text of the form "X,Y" into window points in pixels, raising a ScriptError that
 * names the command when the text does not parse. The index overloads fetch the command's argument
 * text and then delegate to the text overloads. The mouse variants also check that each coordinate
 * fits the 16 signed bits a mouse message carries.
 */
#include "commands/script_geometry.h"

#include <optional>
#include <string>

#include "script/script_error.h"
#include "script/value_parsing.h"

namespace verdigo::host {

IPoint2 WindowPoint(const script::Command& c, const std::string& text)
{
    // Only the first comma splits the text; without a comma both halves stay empty and the error
    // below fires. For example, "10,-4" gives x=10, y=-4.
    const size_t comma = text.find(',');
    const std::optional<int> x = comma == std::string::npos ? std::nullopt : script::ParseInt(text.substr(0, comma));
    const std::optional<int> y = comma == std::string::npos ? std::nullopt : script::ParseInt(text.substr(comma + 1));
    if (!x || !y) throw script::ScriptError(c.name + ": expected a window point X,Y, got \"" + text + "\"");
    return IPoint2(*x, *y);
}

IPoint2 WindowPoint(const script::Command& c, size_t index)
{
    return WindowPoint(c, c.Text(index, "window point"));
}

IPoint2 MouseWindowPoint(const script::Command& c, long long x, long long y)
{
    // The range is -32768 to 32767, so a point such as 40000,5 is rejected here rather than
    // truncated.
    const auto fits = [](long long v) { return v >= kSmallestMouseValue && v <= kLargestMouseValue; };
    if (!fits(x) || !fits(y)) {
        throw script::ScriptError(c.name + ": the window point " + std::to_string(x) + "," + std::to_string(y) +
                                  " lies beyond what a mouse message carries (" +
                                  std::to_string(kSmallestMouseValue) + " to " + std::to_string(kLargestMouseValue) +
                                  ")");
    }
    // The range check above keeps both narrowing casts within int.
    return IPoint2(static_cast<int>(x), static_cast<int>(y));
}

IPoint2 MouseWindowPoint(const script::Command& c, size_t index)
{
    const IPoint2 window = WindowPoint(c, index);
    return MouseWindowPoint(c, window.x, window.y);
}

} // namespace verdigo::host
