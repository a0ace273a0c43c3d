#pragma once
// Geometry that enters the scene is finite: an inf or NaN corner spreads to bounds, pictures and exported files.
#include <max.h>
#include <cmath>
#include <string>

namespace verdigo::host {

inline bool IsFinitePoint(const Point3& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// How a command that refuses to write such a value names it: "instance N of OBJECT has VALUE beyond the float range".
inline std::string InstanceBeyondTheFloatRange(int instance, const std::string& object, const std::string& value)
{
    return "instance " + std::to_string(instance) + " of " + object + " has " + value + " beyond the float range";
}

} // namespace verdigo::host
