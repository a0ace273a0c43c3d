// Structured exceptions as vectored exception handlers see them.
//
// Hardware faults arrive as POSIX signals and are turned into exception records:
//   SIGSEGV -> EXCEPTION_ACCESS_VIOLATION, ExceptionInformation[0] = 0 read, 1 write,
//              8 execute; [1] = the inaccessible address (all ones for a general
//              protection fault, where the processor reports no address, as on Windows)
//   SIGBUS  -> EXCEPTION_IN_PAGE_ERROR (same two parameters) or
//              EXCEPTION_DATATYPE_MISALIGNMENT
//   SIGILL  -> EXCEPTION_ILLEGAL_INSTRUCTION or EXCEPTION_PRIV_INSTRUCTION
//   SIGFPE  -> EXCEPTION_INT_DIVIDE_BY_ZERO, EXCEPTION_INT_OVERFLOW or an EXCEPTION_FLT_* code
// The CONTEXT holds the general registers, Rip and EFlags of the faulting thread.
#pragma once

#include "win32/base_types.h"

#define EXCEPTION_DATATYPE_MISALIGNMENT ((DWORD)0x80000002)
#define EXCEPTION_BREAKPOINT ((DWORD)0x80000003)
#define EXCEPTION_SINGLE_STEP ((DWORD)0x80000004)
#define EXCEPTION_ACCESS_VIOLATION ((DWORD)0xC0000005)
#define EXCEPTION_IN_PAGE_ERROR ((DWORD)0xC0000006)
#define EXCEPTION_ILLEGAL_INSTRUCTION ((DWORD)0xC000001D)
#define EXCEPTION_NONCONTINUABLE_EXCEPTION ((DWORD)0xC0000025)
#define EXCEPTION_ARRAY_BOUNDS_EXCEEDED ((DWORD)0xC000008C)
#define EXCEPTION_FLT_DENORMAL_OPERAND ((DWORD)0xC000008D)
#define EXCEPTION_FLT_DIVIDE_BY_ZERO ((DWORD)0xC000008E)
#define EXCEPTION_FLT_INEXACT_RESULT ((DWORD)0xC000008F)
#define EXCEPTION_FLT_INVALID_OPERATION ((DWORD)0xC0000090)
#define EXCEPTION_FLT_OVERFLOW ((DWORD)0xC0000091)
#define EXCEPTION_FLT_STACK_CHECK ((DWORD)0xC0000092)
#define EXCEPTION_FLT_UNDERFLOW ((DWORD)0xC0000093)
#define EXCEPTION_INT_DIVIDE_BY_ZERO ((DWORD)0xC0000094)
#define EXCEPTION_INT_OVERFLOW ((DWORD)0xC0000095)
#define EXCEPTION_PRIV_INSTRUCTION ((DWORD)0xC0000096)
#define EXCEPTION_STACK_OVERFLOW ((DWORD)0xC00000FD)

#define EXCEPTION_NONCONTINUABLE 0x1u
#define EXCEPTION_MAXIMUM_PARAMETERS 15

#define EXCEPTION_CONTINUE_SEARCH 0
#define EXCEPTION_CONTINUE_EXECUTION (-1)

typedef struct _EXCEPTION_RECORD {
  DWORD ExceptionCode;
  DWORD ExceptionFlags;
  struct _EXCEPTION_RECORD* ExceptionRecord;  // the exception this one arose from, or NULL
  PVOID ExceptionAddress;
  DWORD NumberParameters;
  ULONG_PTR ExceptionInformation[EXCEPTION_MAXIMUM_PARAMETERS];
} EXCEPTION_RECORD, *PEXCEPTION_RECORD;

// The x86-64 integer register state. A handler that returns EXCEPTION_CONTINUE_EXECUTION
// for a fault resumes the thread with these values, so it may step over an instruction
// by changing Rip.
typedef struct _CONTEXT {
  DWORD ContextFlags;
  DWORD EFlags;
  DWORD64 Rax;
  DWORD64 Rcx;
  DWORD64 Rdx;
  DWORD64 Rbx;
  DWORD64 Rsp;
  DWORD64 Rbp;
  DWORD64 Rsi;
  DWORD64 Rdi;
  DWORD64 R8;
  DWORD64 R9;
  DWORD64 R10;
  DWORD64 R11;
  DWORD64 R12;
  DWORD64 R13;
  DWORD64 R14;
  DWORD64 R15;
  DWORD64 Rip;
} CONTEXT, *PCONTEXT;

#define CONTEXT_AMD64 0x00100000u
#define CONTEXT_CONTROL (CONTEXT_AMD64 | 0x1u)
#define CONTEXT_INTEGER (CONTEXT_AMD64 | 0x2u)

typedef struct _EXCEPTION_POINTERS {
  PEXCEPTION_RECORD ExceptionRecord;
  PCONTEXT ContextRecord;
} EXCEPTION_POINTERS, *PEXCEPTION_POINTERS;

typedef LONG(CALLBACK* PVECTORED_EXCEPTION_HANDLER)(struct _EXCEPTION_POINTERS* exceptionInfo);

// Registers a handler; first != 0 puts it before every registered handler, else after
// them. Handlers are called first to last until one returns EXCEPTION_CONTINUE_EXECUTION.
// When every handler continues the search, the fault takes the course it would have had
// without them: the signal disposition that was in place before the first registration
// (a sanitizer's report, the host's own handler, or termination by the signal) acts.
// Returns the registration's handle, or NULL when no more handlers can be registered.
WINBASEAPI PVOID WINAPI AddVectoredExceptionHandler(ULONG first, PVECTORED_EXCEPTION_HANDLER handler);
// Returns non-zero when the handle was registered. A handler that another thread is
// running at that moment finishes that call; it is not called again.
WINBASEAPI ULONG WINAPI RemoveVectoredExceptionHandler(PVOID handle);

// Runs the vectored handlers for a software exception. The record's ExceptionAddress and
// the CONTEXT's Rip are the caller's return address (there is no frame-based handling
// here, so this is where the exception appears to come from). At most
// EXCEPTION_MAXIMUM_PARAMETERS arguments are passed on.
// When a handler returns EXCEPTION_CONTINUE_EXECUTION, RaiseException returns (changes a
// handler makes to the CONTEXT are not applied). When a handler tries to continue an
// exception raised with EXCEPTION_NONCONTINUABLE, EXCEPTION_NONCONTINUABLE_EXCEPTION is
// raised in turn. When no handler handles an exception whose code has the error severity
// (top two bits set) or that is non-continuable, it is unhandled and the process aborts,
// as an unhandled exception ends a Windows process; other codes (warnings, information)
// make RaiseException return.
WINBASEAPI void WINAPI RaiseException(DWORD code, DWORD flags, DWORD numberOfArguments,
                                      const ULONG_PTR* arguments);
