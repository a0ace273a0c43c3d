#pragma once
// Script values as host geometry.
#include <max.h>

#include "script/command.h"

namespace verdigo::host {

inline Point3 ToPoint3(const script::ScriptPoint& p)
{
    return Point3(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z));
}

// "X,Y" (two integers) as a window point in pixels, from the text or the command's argument `index`; a
// ScriptError names the command otherwise.
IPoint2 WindowPoint(const script::Command& c, const std::string& text);
IPoint2 WindowPoint(const script::Command& c, size_t index);

// A mouse message carries each client coordinate, and the wheel its delta, in 16 signed bits.
const int kSmallestMouseValue = -32768;
const int kLargestMouseValue = 32767;

// A window point that a mouse message can carry, from coordinates computed in a wider type; a ScriptError names the
// command and the point otherwise.
IPoint2 MouseWindowPoint(const script::Command& c, long long x, long long y);
// Argument `index` (X,Y) as a window point that a mouse message can carry.
IPoint2 MouseWindowPoint(const script::Command& c, size_t index);

} // namespace verdigo::host
