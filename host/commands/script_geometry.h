#pragma once
// Script values as host geometry.
#include <max.h>

#include <stdexcept>
#include <string>

#include "script/command.h"
#include "script/script_error.h"

namespace verdigo::host {

inline Point3 ToPoint3(const script::ScriptPoint& p)
{
    return Point3(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z));
}

// "X,Y" as a window point; fails the command's line otherwise.
inline IPoint2 ParseWindowPoint(const script::Command& c, const std::string& text)
{
    const size_t comma = text.find(',');
    try {
        if (comma == std::string::npos) throw std::invalid_argument(text);
        return IPoint2(std::stoi(text.substr(0, comma)), std::stoi(text.substr(comma + 1)));
    } catch (const std::exception&) {
        throw script::ScriptError(c.name + ": expected a window point X,Y, got \"" + text + "\"");
    }
}

} // namespace verdigo::host
