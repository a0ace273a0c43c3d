#pragma once
#include <windows.h>

namespace MaxSDK { namespace Util {
// Makes the C runtime of `module` follow the host's language pack, so a plug-in formats numbers as the host does.
void UseLanguagePackLocale(HINSTANCE module);
} }
