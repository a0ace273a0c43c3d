// The crash handler in a real process: a hardware fault with known registers gets one report block; codes that
// are not crashes get none. A handler of the test, behind the module's, steps over each fault so the run goes on.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "log_file.h"
#include "smoke_check.h"
#include "smoke_checks.h"

// The faulting load and the instruction after it, placed by FaultWithKnownRegisters.
extern "C" char smoke_fault_site[];
extern "C" char smoke_fault_resume[];

namespace {

const ULONG kLastInChain = 0;
const char* const kBorder = "!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!";

// Recognisable values for the registers the report prints; RAX holds the null pointer that is read.
struct KnownRegisters {
    uint64_t rbx = 0x1111111111111111;
    uint64_t rcx = 0x2222222222222222;
    uint64_t rdx = 0x3333333333333333;
    uint64_t rsi = 0x4444444444444444;
    uint64_t rdi = 0x5555555555555555;
    uint64_t r8 = 0x6666666666666666;
    uint64_t r9 = 0x7777777777777777;
};
const KnownRegisters kRegisters;

struct QuietCode {
    DWORD code;
    const char* name;
};
const QuietCode kQuietCodes[] = {
    {EXCEPTION_BREAKPOINT, "breakpoint"},
    {EXCEPTION_SINGLE_STEP, "single step"},
    {0xE06D7363, "C++ throw"},
    {0x60000001, "informational code"},
};

// What the stepping handler saw, for the checks to compare with the report.
bool faultStepped = false;
CONTEXT faultContext;
DWORD raisedCodeToContinue = 0;
bool raisedCodeSeen = false;

LONG CALLBACK StepOverExpectedFaults(EXCEPTION_POINTERS* info)
{
    const EXCEPTION_RECORD& record = *info->ExceptionRecord;
    if (record.ExceptionCode == EXCEPTION_ACCESS_VIOLATION && record.ExceptionAddress == smoke_fault_site) {
        faultStepped = true;
        faultContext = *info->ContextRecord;
        info->ContextRecord->Rip = reinterpret_cast<DWORD64>(smoke_fault_resume);
        return EXCEPTION_CONTINUE_EXECUTION;
    }
    if (raisedCodeToContinue && record.ExceptionCode == raisedCodeToContinue) {
        raisedCodeSeen = true;
        return EXCEPTION_CONTINUE_EXECUTION;
    }
    return EXCEPTION_CONTINUE_SEARCH;
}

// Reads through a null pointer with the known values in the other registers. The labels let the stepping
// handler recognise the fault and resume after it; noinline and noclone keep them unique.
__attribute__((noinline, noclone)) void FaultWithKnownRegisters()
{
    uint64_t pointer = 0;
    register uint64_t r8 asm("r8") = kRegisters.r8;
    register uint64_t r9 asm("r9") = kRegisters.r9;
    asm volatile(".globl smoke_fault_site\n"
                 "smoke_fault_site:\n\t"
                 "movl (%%rax), %%eax\n"
                 ".globl smoke_fault_resume\n"
                 "smoke_fault_resume:\n"
                 : "+a"(pointer)
                 : "b"(kRegisters.rbx), "c"(kRegisters.rcx), "d"(kRegisters.rdx), "S"(kRegisters.rsi),
                   "D"(kRegisters.rdi), "r"(r8), "r"(r9)
                 : "memory");
}

void* AsPointer(uint64_t value)
{
    return reinterpret_cast<void*>(value);
}

std::vector<std::string> LinesAfter(size_t count)
{
    std::vector<std::string> lines = ReadLogLines();
    lines.erase(lines.begin(), lines.begin() + std::min(count, lines.size()));
    return lines;
}

std::vector<std::string> ExpectedAccessViolationReport()
{
    char programPath[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, programPath, MAX_PATH);
    HMODULE program = GetModuleHandleW(nullptr);
    const auto offset = reinterpret_cast<uintptr_t>(smoke_fault_site) - reinterpret_cast<uintptr_t>(program);
    const CONTEXT& c = faultContext;
    return {
        kBorder,
        Format("!!! CRASH: code=0xC0000005 addr=%p", static_cast<void*>(smoke_fault_site)),
        Format("!!! Module: %s", programPath),
        Format("!!! Offset: 0x%llX (base=%p)", static_cast<unsigned long long>(offset), static_cast<void*>(program)),
        "!!! Access Violation: reading address 0x0",
        Format("!!! RIP=%p RSP=%p RBP=%p", static_cast<void*>(smoke_fault_site), AsPointer(c.Rsp),
               AsPointer(c.Rbp)),
        Format("!!! RAX=%p RBX=%p RCX=%p RDX=%p", AsPointer(0), AsPointer(kRegisters.rbx), AsPointer(kRegisters.rcx),
               AsPointer(kRegisters.rdx)),
        Format("!!! RSI=%p RDI=%p R8=%p R9=%p", AsPointer(kRegisters.rsi), AsPointer(kRegisters.rdi),
               AsPointer(kRegisters.r8), AsPointer(kRegisters.r9)),
        kBorder,
    };
}

void CheckAccessViolationReport()
{
    const size_t before = ReadLogLines().size();
    faultStepped = false;
    FaultWithKnownRegisters();
    Check(faultStepped, "an access violation passes the module's handler on to the next handler");
    if (!faultStepped) return;

    const std::vector<std::string> report = LinesAfter(before);
    const std::vector<std::string> expected = ExpectedAccessViolationReport();
    Check(report.size() == expected.size(), "an access violation writes one nine-line report",
          Format("%u lines", unsigned(report.size())));
    for (size_t i = 0; i < expected.size(); ++i) {
        const std::string actual = i < report.size() ? report[i] : "(missing)";
        Check(actual == expected[i], Format("report line %u is \"%s\"", unsigned(i + 1), expected[i].c_str()),
              "found \"" + actual + "\"");
    }
}

// Raises the code and reports whether the log stayed as it was.
bool RaisingLeavesLogUnchanged(DWORD code)
{
    const size_t before = ReadLogLines().size();
    raisedCodeToContinue = code;
    raisedCodeSeen = false;
    RaiseException(code, 0, 0, nullptr);
    raisedCodeToContinue = 0;
    return raisedCodeSeen && ReadLogLines().size() == before;
}

void CheckQuietCodes()
{
    for (const QuietCode& quiet : kQuietCodes) {
        Check(RaisingLeavesLogUnchanged(quiet.code),
              Format("a raised %s (0x%08lX) writes nothing", quiet.name, quiet.code));
    }
}

} // namespace

void CheckCrashReports()
{
    PVOID stepper = AddVectoredExceptionHandler(kLastInChain, StepOverExpectedFaults);
    CheckAccessViolationReport();
    CheckQuietCodes();
    RemoveVectoredExceptionHandler(stepper);
}

void CheckUnload(HMODULE module)
{
    PVOID stepper = AddVectoredExceptionHandler(kLastInChain, StepOverExpectedFaults);
    Check(FreeLibrary(module) != FALSE, "FreeLibrary unloads the module");
    Check(GetModuleHandleW(L"VerdigoTool.dlo") == nullptr, "the module is gone after FreeLibrary");
    faultStepped = false;
    FaultWithKnownRegisters();
    Check(faultStepped, "after unloading, an access violation reaches the next handler without calling into "
                        "the unloaded module");
    RemoveVectoredExceptionHandler(stepper);
}
