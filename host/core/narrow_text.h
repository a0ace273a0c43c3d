#pragma once

#include <max.h>
#include <win32_host.h>

#include <string>

namespace verdigo::host {

// The host speaks UTF-8 (scripts, file names, printed text and reports) and the plug-in wide text: names cross
// between them through the platform's one conversion, so a node named in a script is the node the plug-in shows.
inline std::string Narrow(const MCHAR* text)
{
    return text ? Win32Utf8FromWide(text) : std::string();
}

inline std::wstring Wide(const std::string& text)
{
    return Win32WideFromUtf8(text);
}

} // namespace verdigo::host
