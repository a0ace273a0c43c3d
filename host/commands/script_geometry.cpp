#include "commands/script_geometry.h"

#include <stdexcept>

#include "script/script_error.h"

namespace verdigo::host {

IPoint2 WindowPoint(const script::Command& c, size_t index)
{
    const std::string text = c.Text(index, "window point");
    const size_t comma = text.find(',');
    try {
        if (comma == std::string::npos) throw std::invalid_argument(text);
        return IPoint2(std::stoi(text.substr(0, comma)), std::stoi(text.substr(comma + 1)));
    } catch (const std::exception&) {
        throw script::ScriptError(c.name + ": expected a window point X,Y, got \"" + text + "\"");
    }
}

} // namespace verdigo::host
