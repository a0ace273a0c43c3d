#include "maxsdk_host.h"
#include "languagepack.h"

#include <clocale>

namespace {
Interface* coreInterface = nullptr;
}

Interface* GetCOREInterface()
{
    return coreInterface;
}

void SetCOREInterface(Interface* core)
{
    coreInterface = core;
}

FPInterfaceDesc FPInterface::nullInterface;

namespace MaxSDK { namespace Util {
void UseLanguagePackLocale(HINSTANCE)
{
    // The headless host runs in the C locale only: numbers in logs and files stay in one format.
    std::setlocale(LC_NUMERIC, "C");
}
} }
