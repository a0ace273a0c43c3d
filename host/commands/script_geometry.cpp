#include "commands/script_geometry.h"

#include <optional>

#include "script/script_error.h"
#include "script/value_parsing.h"

namespace verdigo::host {

IPoint2 WindowPoint(const script::Command& c, const std::string& text)
{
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

} // namespace verdigo::host
