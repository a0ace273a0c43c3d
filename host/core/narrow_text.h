#pragma once

#include <max.h>

#include <string>

namespace verdigo::host {

// Narrow text of a wide string, for printing and reports: ASCII as it is, anything else as '?'.
inline std::string Narrow(const MCHAR* text)
{
    std::string narrow;
    for (const MCHAR* c = text; c && *c; ++c) narrow.push_back(*c < 128 ? static_cast<char>(*c) : '?');
    return narrow;
}

} // namespace verdigo::host
