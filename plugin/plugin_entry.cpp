// The module's entry point and the six exports through which the host discovers the plug-in.
#include <windows.h>
#include <languagepack.h>

#include "class_desc.h"
#include "crash_handler.h"
#include "debug_log.h"

namespace {
const ULONG kFirstInChain = 1;
const ULONG kMaxSdkVersion = 0x59D83900; // release 23000, API 57, SDK revision 0
// Kept so that the handler leaves the chain before this module's code is unmapped.
PVOID crashHandlerHandle = nullptr;
}

extern "C" BOOL WINAPI DllMain(HINSTANCE hinstDLL, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        hInstance = hinstDLL;
        DebugLog("=== VerdigoTool DLL_PROCESS_ATTACH hInst=%p ===", static_cast<void*>(hinstDLL));
        crashHandlerHandle = AddVectoredExceptionHandler(kFirstInChain, CrashHandler);
        DebugLog("=== Vectored exception handler installed ===");
        MaxSDK::Util::UseLanguagePackLocale(hinstDLL);
        DisableThreadLibraryCalls(hinstDLL);
    } else if (reason == DLL_PROCESS_DETACH && crashHandlerHandle) {
        RemoveVectoredExceptionHandler(crashHandlerHandle);
        crashHandlerHandle = nullptr;
    }
    return TRUE;
}

extern "C" {

const MCHAR* LibDescription()
{
    return _M("Verdigo Tool - Scatter Painting Geometry Object");
}

int LibNumberClasses()
{
    return 1;
}

ClassDesc* LibClassDesc(int index)
{
    return index == 0 ? &mpainterClassDesc : nullptr;
}

ULONG LibVersion()
{
    return kMaxSdkVersion;
}

int LibInitialize()
{
    return TRUE;
}

int LibShutdown()
{
    return TRUE;
}

} // extern "C"
