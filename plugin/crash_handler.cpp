/*
 * Writes a report to the diagnostic log for each serious exception. IsReportable filters out
 * debugger events and language exceptions, the faulting module and the offset into it are found
 * from the exception address, and access details and x64 registers are added when present. The
 * handler only observes, since every path returns EXCEPTION_CONTINUE_SEARCH.
 */
#include "crash_handler.h"

#include "debug_log.h"

namespace {

const DWORD kBreakpoint = 0x80000003;
const DWORD kSingleStep = 0x80000004;
const DWORD kLanguageException = 0xE06D7363;
const DWORD kAccessViolation = 0xC0000005;
const char* const kBorder = "!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!";

// Debugger events, language exceptions and anything below the error range are not crashes.
bool IsReportable(DWORD code)
{
    // Requires the top severity bit, so 0xC0000005 is reported while informational codes are not;
    // the breakpoint and single-step codes carry that bit and are left out by name.
    return (code & 0x80000000u) && code != kBreakpoint && code != kSingleStep && code != kLanguageException;
}

const char* AccessKind(ULONG_PTR flag)
{
    // The first information entry of an access violation gives its kind, and any value other than
    // 0 or 1 is reported as executing.
    if (flag == 0) return "reading";
    if (flag == 1) return "writing";
    return "executing";
}

} // namespace

LONG CALLBACK CrashHandler(EXCEPTION_POINTERS* info)
{
    if (!info || !info->ExceptionRecord) return EXCEPTION_CONTINUE_SEARCH;
    const EXCEPTION_RECORD& record = *info->ExceptionRecord;
    if (!IsReportable(record.ExceptionCode)) return EXCEPTION_CONTINUE_SEARCH;

    HMODULE module = nullptr;
    char modulePath[MAX_PATH] = "<unknown>";
    // The lookup leaves the module's reference count alone: a report must not keep the faulting module loaded.
    if (GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           static_cast<LPCSTR>(record.ExceptionAddress), &module)) {
        GetModuleFileNameA(module, modulePath, MAX_PATH);
    } else {
        // With no module found, the base is 0 and the logged offset equals the absolute address.
        module = nullptr;
    }
    const auto address = reinterpret_cast<ULONG_PTR>(record.ExceptionAddress);
    const auto base = reinterpret_cast<ULONG_PTR>(module);

    DebugLog("%s", kBorder);
    DebugLog("!!! CRASH: code=0x%08X addr=%p", static_cast<unsigned>(record.ExceptionCode), record.ExceptionAddress);
    DebugLog("!!! Module: %s", modulePath);
    DebugLog("!!! Offset: 0x%llX (base=%p)", static_cast<unsigned long long>(address - base),
             static_cast<void*>(module));
    if (record.ExceptionCode == kAccessViolation) {
        DebugLog("!!! Access Violation: %s address 0x%llX", AccessKind(record.ExceptionInformation[0]),
                 static_cast<unsigned long long>(record.ExceptionInformation[1]));
    }
    // The context may be absent; the registers named are the x64 ones.
    if (const CONTEXT* context = info->ContextRecord) {
        DebugLog("!!! RIP=%p RSP=%p RBP=%p", reinterpret_cast<void*>(context->Rip),
                 reinterpret_cast<void*>(context->Rsp), reinterpret_cast<void*>(context->Rbp));
        DebugLog("!!! RAX=%p RBX=%p RCX=%p RDX=%p", reinterpret_cast<void*>(context->Rax),
                 reinterpret_cast<void*>(context->Rbx), reinterpret_cast<void*>(context->Rcx),
                 reinterpret_cast<void*>(context->Rdx));
        DebugLog("!!! RSI=%p RDI=%p R8=%p R9=%p", reinterpret_cast<void*>(context->Rsi),
                 reinterpret_cast<void*>(context->Rdi), reinterpret_cast<void*>(context->R8),
                 reinterpret_cast<void*>(context->R9));
    }
    DebugLog("%s", kBorder);
    // Handing the exception on lets other handlers and the default handling proceed as if no
    // report were made.
    return EXCEPTION_CONTINUE_SEARCH;
}
