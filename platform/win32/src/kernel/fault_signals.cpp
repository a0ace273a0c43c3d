// Hardware faults reach the vectored handlers through POSIX signal handlers. The fault is
// described as Windows describes it; a handler's EXCEPTION_CONTINUE_EXECUTION resumes the
// thread at the (possibly changed) CONTEXT. When every handler continues the search, the
// disposition that was installed before ours takes over, so a sanitizer still reports the
// fault, a host handler still sees it, and otherwise the process dies of the signal.
#include <errno.h>
#include <signal.h>

#include <mutex>

#include "machine_context.h"
#include "vectored_handlers.h"

namespace {

constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE};
constexpr int kFaultSignalCount = sizeof(kFaultSignals) / sizeof(kFaultSignals[0]);
struct sigaction previousActions[kFaultSignalCount];

constexpr greg_t kPageFaultTrap = 14;
constexpr greg_t kPageFaultWrite = 0x2;
constexpr greg_t kPageFaultInstructionFetch = 0x10;
constexpr ULONG_PTR kAccessRead = 0;
constexpr ULONG_PTR kAccessWrite = 1;
constexpr ULONG_PTR kAccessExecute = 8;
// A general protection fault (for example a non-canonical address) reports no address.
constexpr ULONG_PTR kUnknownAddress = ~ULONG_PTR{0};

int IndexOfSignal(int signalNumber) {
  for (int index = 0; index < kFaultSignalCount; ++index) {
    if (kFaultSignals[index] == signalNumber) return index;
  }
  return -1;
}

ULONG_PTR AccessKind(const mcontext_t& machine) {
  if (machine.gregs[REG_TRAPNO] != kPageFaultTrap) return kAccessRead;
  const greg_t error = machine.gregs[REG_ERR];
  if (error & kPageFaultInstructionFetch) return kAccessExecute;
  return (error & kPageFaultWrite) ? kAccessWrite : kAccessRead;
}

void DescribeMemoryFault(DWORD code, const siginfo_t& info, const mcontext_t& machine, EXCEPTION_RECORD* record) {
  const bool addressKnown = info.si_code > 0 && info.si_code != SI_KERNEL;
  record->ExceptionCode = code;
  record->NumberParameters = 2;
  record->ExceptionInformation[0] = AccessKind(machine);
  record->ExceptionInformation[1] = addressKnown ? reinterpret_cast<ULONG_PTR>(info.si_addr) : kUnknownAddress;
}

DWORD FloatingPointCode(int signalCode) {
  switch (signalCode) {
    case FPE_INTDIV: return EXCEPTION_INT_DIVIDE_BY_ZERO;
    case FPE_INTOVF: return EXCEPTION_INT_OVERFLOW;
    case FPE_FLTDIV: return EXCEPTION_FLT_DIVIDE_BY_ZERO;
    case FPE_FLTOVF: return EXCEPTION_FLT_OVERFLOW;
    case FPE_FLTUND: return EXCEPTION_FLT_UNDERFLOW;
    case FPE_FLTRES: return EXCEPTION_FLT_INEXACT_RESULT;
    case FPE_FLTSUB: return EXCEPTION_ARRAY_BOUNDS_EXCEEDED;
    default: return EXCEPTION_FLT_INVALID_OPERATION;
  }
}

void DescribeFault(int signalNumber, const siginfo_t& info, const mcontext_t& machine, EXCEPTION_RECORD* record) {
  *record = EXCEPTION_RECORD{};
  record->ExceptionAddress = reinterpret_cast<PVOID>(machine.gregs[REG_RIP]);
  switch (signalNumber) {
    case SIGSEGV:
      DescribeMemoryFault(EXCEPTION_ACCESS_VIOLATION, info, machine, record);
      break;
    case SIGBUS:
      if (info.si_code == BUS_ADRALN) {
        record->ExceptionCode = EXCEPTION_DATATYPE_MISALIGNMENT;
      } else {
        DescribeMemoryFault(EXCEPTION_IN_PAGE_ERROR, info, machine, record);
      }
      break;
    case SIGILL:
      record->ExceptionCode = (info.si_code == ILL_PRVOPC || info.si_code == ILL_PRVREG) ? EXCEPTION_PRIV_INSTRUCTION
                                                                                        : EXCEPTION_ILLEGAL_INSTRUCTION;
      break;
    default:
      record->ExceptionCode = FloatingPointCode(info.si_code);
      break;
  }
}

void PassToPreviousDisposition(int signalNumber, siginfo_t* info, void* machineContext) {
  const struct sigaction& previous = previousActions[IndexOfSignal(signalNumber)];
  if (previous.sa_flags & SA_SIGINFO) {
    previous.sa_sigaction(signalNumber, info, machineContext);
    return;
  }
  if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
    previous.sa_handler(signalNumber);
    return;
  }
  // Default or ignore: put it back. A fault recurs as soon as the instruction runs again
  // and then takes that course; a signal sent by kill() is sent once more.
  sigaction(signalNumber, &previous, nullptr);
  if (info->si_code <= 0) raise(signalNumber);
}

void OnFaultSignal(int signalNumber, siginfo_t* info, void* machineContext) {
  const int savedErrno = errno;
  auto* interrupted = static_cast<ucontext_t*>(machineContext);
  EXCEPTION_RECORD record;
  DescribeFault(signalNumber, *info, interrupted->uc_mcontext, &record);
  CONTEXT context;
  win32::ContextFromMachine(interrupted->uc_mcontext, &context);
  EXCEPTION_POINTERS pointers{&record, &context};
  if (win32::CallVectoredHandlers(&pointers) == EXCEPTION_CONTINUE_EXECUTION) {
    win32::MachineFromContext(context, &interrupted->uc_mcontext);
  } else {
    PassToPreviousDisposition(signalNumber, info, machineContext);
  }
  errno = savedErrno;
}

void InstallFaultSignalHandlers() {
  struct sigaction action {};
  action.sa_sigaction = OnFaultSignal;
  // SA_NODEFER: a fault inside a handler goes through the chain again, as a nested
  // exception does on Windows. SA_ONSTACK: use the thread's alternate stack where one
  // is set up (sanitizers set one), so that a stack overflow can still be reported.
  action.sa_flags = SA_SIGINFO | SA_NODEFER | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (int index = 0; index < kFaultSignalCount; ++index) {
    sigaction(kFaultSignals[index], &action, &previousActions[index]);
  }
}

}  // namespace

namespace win32 {

void RouteFaultSignalsToHandlers() {
  static std::once_flag installed;
  std::call_once(installed, InstallFaultSignalHandlers);
}

}  // namespace win32
