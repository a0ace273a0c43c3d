#pragma once
// Geometry that enters the scene is finite: an inf or NaN corner spreads to bounds, pictures and exported files.
#include <max.h>
#include <cmath>

namespace verdigo::host {

inline bool IsFinitePoint(const Point3& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

} // namespace verdigo::host
