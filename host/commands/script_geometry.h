#pragma once
// Script values as host geometry.
#include <max.h>

#include "script/command.h"

namespace verdigo::host {

inline Point3 ToPoint3(const script::ScriptPoint& p)
{
    return Point3(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z));
}

} // namespace verdigo::host
